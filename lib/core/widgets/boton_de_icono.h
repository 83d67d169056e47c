#pragma once
// The one icon-only button of every screen: a key for tests and styles, an
// icon, and a tooltip that is also the name screen readers say, since the
// button shows no text of its own. Flat unless the caller styles it.

#include <string>

#include <gtkmm/button.h>

namespace zavilo {

// Sets up `boton` (a member or a managed one) as an icon-only button.
// `tamano` is the icon's size in pixels; 0 keeps the theme's button size.
void prepararBotonDeIcono(Gtk::Button& boton, const std::string& nombre, const std::string& icono,
                          const std::string& tooltip, int tamano = 0);

// A new managed icon-only button, set up as above.
Gtk::Button& botonDeIcono(const std::string& nombre, const std::string& icono, const std::string& tooltip,
                          int tamano = 0);

// Puts another icon on an icon-only button at the theme's button size.
void ponerIcono(Gtk::Button& boton, const std::string& icono, int tamano = 0);

}  // namespace zavilo
