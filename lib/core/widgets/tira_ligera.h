#pragma once
// A strip of one child that scrolls sideways without a scrolled window (the
// chat list's filter chips): a scrolled window makes two scrollbars and
// their windows that a strip never shows. Its child takes the strip's height
// and its own natural width, and the strip scrolls it by its horizontal
// adjustment: a sideways wheel or touchpad swipe, or a vertical one with
// Shift held, moves it by what a scrolled window of its width would; a drag
// is left to whoever holds the strip (`ArrastrarParaDesplazar`).

#include <gtkmm/adjustment.h>
#include <gtkmm/layout.h>

namespace zavilo {

class TiraLigera : public Gtk::Layout {
 public:
  TiraLigera();

  // Puts `hijo` (managed) at the strip's start.
  void poner(Gtk::Widget& hijo);
  const Glib::RefPtr<Gtk::Adjustment>& horizontal() const { return horizontal_; }
  // The pixels a wheel notch moves it.
  double pasoDeRueda() const;

 protected:
  void on_size_allocate(Gtk::Allocation& lugar) override;
  bool on_scroll_event(GdkEventScroll* evento) override;

 private:
  Glib::RefPtr<Gtk::Adjustment> horizontal_ = Gtk::Adjustment::create(0, 0, 0);
  Gtk::Widget* hijo_ = nullptr;
};

}  // namespace zavilo
