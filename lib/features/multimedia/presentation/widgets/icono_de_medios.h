#pragma once
// A themed icon at an exact pixel size, as the media dialogs draw them.

#include <gtkmm/image.h>

namespace zavilo {

// A managed image of the icon `nombre` drawn `tamano` pixels across.
Gtk::Image& iconoDeMedios(const char* nombre, int tamano);

}  // namespace zavilo
