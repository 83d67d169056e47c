#pragma once
// Dragging one widget onto another in the boards' tests, as a hand does.

#include <gtkmm/widget.h>

#include "widget_support/arnes.h"

namespace zavilo::testing {

// Presses `desde` at (x, y) of its own and lets go over the middle of `hacia`.
inline void arrastrarAlCentro(Gtk::Widget& desde, Gtk::Widget& hacia, double x = 30, double y = 14) {
  int ax = 0, ay = 0, bx = 0, by = 0;
  desde.translate_coordinates(*desde.get_toplevel(), 0, 0, ax, ay);
  hacia.translate_coordinates(*hacia.get_toplevel(), 0, 0, bx, by);
  arrastrarEn(desde, x, y, bx + hacia.get_allocated_width() / 2.0 - (ax + x),
              by + hacia.get_allocated_height() / 2.0 - (ay + y), 8);
}

}  // namespace zavilo::testing
