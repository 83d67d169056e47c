#pragma once
// Lets a horizontally scrolling strip be dragged with any pointer, the mouse
// included (GTK scrolls by dragging only on touch screens). A press that
// moves past the drag threshold scrolls the strip and no longer counts as a
// click on what it began on; a press that stays put clicks as usual.

#include <gtkmm/gesturedrag.h>
#include <gtkmm/scrolledwindow.h>

namespace zavilo {

class ArrastrarParaDesplazar {
 public:
  explicit ArrastrarParaDesplazar(Gtk::ScrolledWindow& tira);

 private:
  void alMover(double dx, double dy);

  Gtk::ScrolledWindow& tira_;
  Glib::RefPtr<Gtk::GestureDrag> arrastre_;
  double inicio_ = 0;
  bool desplazando_ = false;
};

}  // namespace zavilo
