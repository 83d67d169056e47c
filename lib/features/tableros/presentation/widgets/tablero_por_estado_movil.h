#pragma once
// The phone's board of a group with columns by state: the per-state pager
// over the group's open tasks, with a floating "Nueva tarea" button; the
// title bar's board menu ("Nueva columna", "Columnas del tablero"); the
// sheet that lists the columns by state with their options; and a column's
// options opened under its header tab. Every move ends in
// `moverTareaPorEstadoConAviso`.

#include <memory>
#include <optional>
#include <string>

#include <gtkmm/button.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/overlay.h>

#include "core/runtime/alive.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "features/tableros/domain/acciones_de_columnas.h"
#include "features/tableros/presentation/widgets/navegador_por_estado.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

// What a phone board shows of the active chat: it rebuilds only when this
// changes (the controller notifies for much else).
std::string firmaDelTableroMovil(const WorkspaceController& controller);

// The floating "Nueva tarea" of a phone board (16 px from the right and
// bottom edges), named `fab_group_board_new_task`. Managed.
Gtk::Button& botonFlotanteNuevaTarea(std::function<void()> alTocar);

class TableroPorEstadoMovil : public Gtk::Overlay {
 public:
  explicit TableroPorEstadoMovil(WorkspaceController& controller, Clock& reloj = Clock::system());
  ~TableroPorEstadoMovil() override;

  NavegadorPorEstado<Json>& navegador() { return navegador_; }

 private:
  void reconstruir();
  Task<bool> mover(Json tarea, TaskWorkflow estado, std::optional<std::string> columnaId);
  Task<> nuevaTarea();

  WorkspaceController& controller_;
  NavegadorPorEstado<Json> navegador_;
  ScopedConnection escucha_;
  std::string firma_;
  Alive vida_;
};

// Opens the column's options under its header tab `pestana` and runs the
// one chosen; nothing when the tab or the window's overlay is not laid out.
Task<> menuDeColumnaDesdeChip(Gtk::Widget& pestana, TableroPorEstado tablero, ColumnaDeEstado columna,
                              AccionesDeColumnas acciones);

// The "Columnas del tablero" sheet of the active group: the columns under
// each state, with their task counts and options.
Task<> mostrarColumnasDelTablero(Gtk::Widget& contexto, WorkspaceController& controller);

// The title bar's board menu ("Nueva columna", "Columnas del tablero"),
// keyed "menu-tablero-movil". Managed.
Gtk::Widget& menuDelTableroPorEstado(WorkspaceController& controller);
// Whether it is shown: the group has columns by state and they may be
// arranged (not in a chat the user only visits).
bool hayMenuDelTableroPorEstado(const WorkspaceController& controller);

}  // namespace zavilo
