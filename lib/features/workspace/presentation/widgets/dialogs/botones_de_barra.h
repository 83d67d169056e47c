#pragma once
// The icon buttons of the media editors' bars: icon-only buttons that keep
// the raised look of the editors' other controls.

#include <gtkmm/button.h>

namespace zavilo {

void botonDeBarra(Gtk::Button& boton, const char* nombre, const char* icono, const char* tooltip);

}  // namespace zavilo
