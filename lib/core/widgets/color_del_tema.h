#pragma once
// The one way a widget reads a colour of the theme's style sheet ("primary",
// "inkMuted", ...), in the three forms its painters and markup need. Each
// takes the colour to use when no sheet defines the name (before the theme is
// on screen, or in a bare test window).

#include <optional>
#include <string>

#include <gdkmm/rgba.h>
#include <gtkmm/widget.h>

#include "core/utils/zavilo_colors.h"

namespace zavilo {

// The colour as the sheet defines it; none when no sheet does.
std::optional<Gdk::RGBA> buscarColorDelTema(const Gtk::Widget& widget, const char* nombre);

// As an ARGB value, for cairo through `usarColor`.
Argb colorDelTema(const Gtk::Widget& widget, const char* nombre, Argb porDefecto);

// As a GDK colour, alpha kept.
Gdk::RGBA rgbaDelTema(const Gtk::Widget& widget, const char* nombre, Argb porDefecto);

// "#rrggbb" of a colour (alpha dropped), for Pango markup and style rules.
std::string hexDe(Argb color);

// As "#rrggbb" (alpha dropped), for Pango markup and style rules.
std::string hexDelTema(const Gtk::Widget& widget, const char* nombre, Argb porDefecto);

// Every token as the sheet defines it now, the light theme's where none does:
// for the pure rules that take the theme's colours.
ZaviloColors coloresDelTema(const Gtk::Widget& widget);

// The same tokens as the screen's style sheets define them, looked up once
// each time those sheets change and shared by every widget of the screen:
// for widgets shown by the dozen (a board's cards) that read the whole
// theme. Blind to style sheets added to one widget alone.
const ZaviloColors& coloresDeLaPantalla(const Gtk::Widget& widget);

}  // namespace zavilo
