#pragma once
// The icon buttons of the media editors' bars: named, with an icon, a
// tooltip and the same text for screen readers.

#include <gtkmm/button.h>

namespace zavilo {

void ponerIcono(Gtk::Button& boton, const char* icono);
void botonDeBarra(Gtk::Button& boton, const char* nombre, const char* icono, const char* tooltip);

}  // namespace zavilo
