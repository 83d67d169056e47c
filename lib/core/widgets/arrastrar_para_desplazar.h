#pragma once
// Lets a horizontally scrolling strip be dragged with any pointer, the mouse
// included (GTK scrolls by dragging only on touch screens). A press that
// moves past the drag threshold scrolls the strip and no longer counts as a
// click on what it began on; a press that stays put clicks as usual.

#include <gtkmm/adjustment.h>
#include <gtkmm/gesturedrag.h>

namespace zavilo {

class ArrastrarParaDesplazar {
 public:
  // `horizontal` is the adjustment `tira` scrolls by.
  ArrastrarParaDesplazar(Gtk::Widget& tira, Glib::RefPtr<Gtk::Adjustment> horizontal);

 private:
  void alMover(double dx, double dy);

  Glib::RefPtr<Gtk::Adjustment> horizontal_;
  Glib::RefPtr<Gtk::GestureDrag> arrastre_;
  double inicio_ = 0;
  bool desplazando_ = false;
};

}  // namespace zavilo
