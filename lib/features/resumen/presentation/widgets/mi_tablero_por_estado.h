#pragma once
// "Mi tablero" by state on wide screens: the shared board by state fed with
// the personal board's columns, tasks and column operations. A card moved to
// a column of its own state changes only where the user keeps it; one moved
// to another state changes the task's state for everyone, says so with
// "Deshacer", and pulses where it lands. Also the card of this board, with
// the note of a differing group-board column, and its "Mover a…" sheet.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>

#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/widgets/toaster.h"
#include "features/tableros/presentation/widgets/tablero_de_estados.h"
#include "features/workspace/domain/models/mobile_task.h"

namespace zavilo {

class MobileWorkspaceController;

// Moves the task to the column and reports it: a refusal as an error notice,
// a change of state as "<state> para todos" with "Deshacer"; nothing within
// the task's state, and nothing at all once `toaster` is gone.
Task<> moverEnMiTableroConAviso(std::optional<Toaster> toaster, MobileWorkspaceController& controller,
                                MobileTask tarea, std::string columnaId);

// The move of a swipe, which shows its own notice: true when the task is in
// that column afterwards; a refusal shows the error notice.
Task<bool> moverEnMiTableroAlDeslizar(std::optional<Toaster> toaster, MobileWorkspaceController& controller,
                                      MobileTask tarea, std::string columnaId);

// The "Mover a…" sheet of a task on the personal board by state: every
// column under its state, and "Nueva columna…" which creates one and moves
// the task there.
Task<> moverAEnMiTablero(Gtk::Widget& contexto, MobileWorkspaceController& controller, MobileTask tarea);

// A task's card on this board, keyed "task-<id>"; with the group board's
// column under it when that differs. `onLongPress` may be empty. Managed.
Gtk::EventBox& tarjetaMiTableroPorEstado(MobileWorkspaceController& controller, const MobileTask& tarea,
                                         std::function<void()> onOpen, std::function<void()> onLongPress);

// The board, keyed "mi-tablero-por-estado"; it follows the controller.
class MiTableroPorEstadoEscritorio : public Gtk::Box {
 public:
  struct Opciones {
    std::function<void(const MobileTask&)> onOpen;
    // When given, every column ends in "Nueva tarea" in its state
    // (Pendiente for Realizada).
    std::function<void(TaskWorkflow)> onNewTask;
    double margen = 16;
    bool panoramico = false;
  };
  // `cuadros` steps the board's scrolling; none uses its frame clock.
  MiTableroPorEstadoEscritorio(MobileWorkspaceController& controller, Opciones opciones,
                               std::unique_ptr<Cuadros> cuadros = nullptr);

  TableroDeEstados& tablero() { return tablero_; }

 private:
  void mostrar();

  MobileWorkspaceController& controller_;
  Opciones opciones_;
  TableroDeEstados& tablero_;
  std::string firma_;
  ScopedConnection escucha_;
};

}  // namespace zavilo
