#pragma once
// The dialogs and the options menu that manage the columns of a board by
// state: a new column (its name and state), a column's menu with each
// option's confirmation, notice, error and undo. They change nothing
// themselves: every change goes through the board's `AccionesDeColumnas`,
// and the board redraws from its owner's data.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtkmm/flowbox.h>

#include "core/runtime/task.h"
#include "core/widgets/toaster.h"
#include "features/tableros/domain/acciones_de_columnas.h"
#include "features/tableros/domain/reglas_de_columnas.h"

namespace zavilo {

// Three chips, Pendiente, Activa and Realizada; the chosen one is `estado`.
class SelectorDeEstado : public Gtk::FlowBox {
 public:
  SelectorDeEstado(TaskWorkflow estado, std::function<void(TaskWorkflow)> alElegir);
};

// The name (trimmed) and state of a new column; none when cancelled.
Task<std::optional<std::pair<std::string, TaskWorkflow>>> pedirNuevaColumna(Gtk::Widget& contexto,
                                                                           TaskWorkflow estado = TaskWorkflow::active);
// Asks for a new column and creates it; a refusal shows "No se creó la columna".
Task<> accionNuevaColumna(Gtk::Widget& contexto, AccionesDeColumnas acciones,
                          TaskWorkflow estado = TaskWorkflow::active);

// Opens the column's options menu at `ancla` and runs the option chosen, on
// the board as it was when the menu opened, from `contexto` (the board:
// the step ends quietly once it is gone).
Task<> menuDeColumnaPorEstado(Gtk::Widget& ancla, Gtk::Widget& contexto, AccionesDeColumnas acciones,
                              TableroPorEstado tablero, ColumnaDeEstado columna);
Task<> correrAccionDeColumna(Gtk::Widget& contexto, AccionesDeColumnas acciones, TableroPorEstado tablero,
                             ColumnaDeEstado columna, AccionDeColumna accion);

// Announces the new entry column of `estado` after a reorder to `ids`;
// `tablero` is the board before the change.
void avisarSiCambiaLaEntrada(const std::optional<Toaster>& toaster, const TableroPorEstado& tablero,
                             TaskWorkflow estado, const std::vector<std::string>& ids);

}  // namespace zavilo
