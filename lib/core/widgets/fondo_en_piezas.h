#pragma once
// A widget's CSS background (its box shadows, colour and rounded corners)
// painted from a copy GTK renders once at a small size, cut in nine: the
// corners as they are, the sides and the middle stretched from a one-pixel
// strip. GTK blurs a shadow's sides again on every draw, which cost each
// chat bubble more than everything else a feed paints. Copies are kept by
// the look's style classes, state, background colour and scale (a theme
// switch makes new ones), a bounded few; a shape too small to cut is
// painted whole.

#include <cairomm/context.h>
#include <gtkmm/widget.h>

namespace zavilo {

// How far past the widget a background's shadow may reach: the copy keeps
// that much room around it.
inline constexpr int kAlcanceDeSombra = 8;

// Paints `widget`'s CSS background over (0, 0, ancho, alto) of `cr`.
void pintarFondoEnPiezas(Gtk::Widget& widget, const Cairo::RefPtr<Cairo::Context>& cr, int ancho, int alto);

}  // namespace zavilo
