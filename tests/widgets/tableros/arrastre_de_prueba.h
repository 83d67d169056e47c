#pragma once
// Dragging one widget onto another in the boards' tests, as a hand does.

#include <utility>

#include <gtkmm/widget.h>

#include "widget_support/arnes.h"

namespace zavilo::testing {

// Presses `desde` at (x, y) of its own, moves over the middle of `hacia` and
// lets go there. A slot that opens on the way moves what lies below it, so
// the hand follows its target until it stands still (a few frames) before
// letting go, as an eye would.
inline void arrastrarAlCentro(Gtk::Widget& desde, Gtk::Widget& hacia, double x = 30, double y = 14) {
  int ax = 0, ay = 0;
  desde.translate_coordinates(*desde.get_toplevel(), 0, 0, ax, ay);
  // The middle of `hacia`, in the coordinates `desde` had when pressed.
  const auto centro = [&] {
    int bx = 0, by = 0;
    hacia.translate_coordinates(*hacia.get_toplevel(), 0, 0, bx, by);
    return std::pair(bx + hacia.get_allocated_width() / 2.0 - ax, by + hacia.get_allocated_height() / 2.0 - ay);
  };
  apretarEn(desde, x, y);
  auto [cx, cy] = centro();
  constexpr int kPasos = 8;
  for (int paso = 1; paso <= kPasos; ++paso) moverEn(desde, x + (cx - x) * paso / kPasos, y + (cy - y) * paso / kPasos);
  for (int cuadro = 0; cuadro < 30; ++cuadro) {
    esperarCuadro(hacia);
    const auto ahora = centro();
    if (ahora == std::pair(cx, cy)) break;
    std::tie(cx, cy) = ahora;
    moverEn(desde, cx, cy);
  }
  soltarDondeSeApreto(desde, cx, cy);
}

}  // namespace zavilo::testing
