#pragma once
// Whether the desktop lets widgets animate: its "gtk-enable-animations"
// setting, which people turn off to reduce motion. Every animation asks here
// and, when it may not move, jumps to its end.

#include <gdkmm/screen.h>
#include <gtkmm/widget.h>

namespace zavilo {

// For the screen `widget` is on (the default screen while it has none).
bool hayAnimaciones(const Gtk::Widget& widget);

// For `pantalla`, or the default screen when null; false without settings.
bool hayAnimaciones(const Glib::RefPtr<Gdk::Screen>& pantalla = {});

}  // namespace zavilo
