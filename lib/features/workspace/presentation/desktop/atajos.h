#pragma once
// The keyboard side of the desktop shortcuts: a GDK key event read as its
// logical key (key repeats told apart from first presses) and the dialog
// that lists the shortcuts.

#include "features/workspace/presentation/pantalla/atajos.h"

#include <gdk/gdk.h>
#include <gtkmm/widget.h>

#include <set>

namespace zavilo {

// GDK 3 does not mark key repeats: a press of a key still held is one.
class LectorDeTeclas {
 public:
  pantalla::EventoDeTecla leer(const GdkEventKey& evento);

 private:
  std::set<guint16> apretadas_;
};

// Opens "Atajos de teclado" over the screen that holds `contexto`.
void mostrarAtajos(Gtk::Widget& contexto);

}  // namespace zavilo
