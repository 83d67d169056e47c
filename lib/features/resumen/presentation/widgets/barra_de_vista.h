#pragma once
// The personal board's view bar ("Ordenar columnas" and the list or board
// selector) and the order sheet, which saves the columns' order on this
// device and the own columns' relative order on the server.

#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/widgets/toaster.h"
#include "features/resumen/domain/tareas_del_resumen.h"

namespace zavilo {

class MobileWorkspaceController;

// Two segments, "Lista" and "Tablero", bound to the saved view; labels only
// from 360 pixels of window width.
class SelectorDeVista : public Gtk::Box {
 public:
  SelectorDeVista();

 private:
  void construir();
  ScopedConnection escucha_;
};

class BarraDeVista : public Gtk::Box {
 public:
  explicit BarraDeVista(MobileWorkspaceController& controller);
};

// Ends when the sheet is closed.
Task<> mostrarOrdenarColumnas(Gtk::Widget& contexto, MobileWorkspaceController& controller);
// Stores the new order; the own columns' relative order goes to the server,
// whose refusal shows on `toaster` while it is on screen.
Task<> guardarOrdenDeColumnas(MobileWorkspaceController& controller, std::vector<ColumnaDelTablero> columnas,
                              std::optional<Toaster> toaster);
// One column one step back (-1) or forward (+1); nothing past either end.
Task<> moverColumnaDeMiTablero(Gtk::Widget& contexto, MobileWorkspaceController& controller, std::string clave,
                               int paso);

}  // namespace zavilo
