#pragma once
// The personal board by state without GTK: the column operations bound to
// the overview controller, the destination of a move, the group-board column
// a card notes when it differs, and a task's move to a column with the
// outcome its view reports (nothing, a failure, a quiet move inside the
// task's state, or a change of state for everyone with the column to undo to).

#include <optional>
#include <string>
#include <utility>

#include "core/runtime/task.h"
#include "features/tableros/domain/acciones_de_columnas.h"
#include "features/workspace/domain/models/columna_de_tarea.h"
#include "features/workspace/domain/models/mobile_task.h"
#include "features/workspace/domain/models/tablero_por_estado.h"

namespace zavilo {

class MobileWorkspaceController;

// The personal board's column operations; a fresh record for every build.
// Each operation does nothing once the controller is disposed.
AccionesDeColumnas accionesDeMiTablero(MobileWorkspaceController& controller);

// The column named by `columnaId`, else the entry column of `estado`.
ColumnaDeEstado columnaDestino(const TableroPorEstado& tablero, TaskWorkflow estado,
                               const std::optional<std::string>& columnaId);

// The task's column on its group's board, when the card should note it: it
// carries its board's name, the task is a group's, and the personal board
// has no column for it or one with another name (accents and case aside).
std::optional<ColumnaDeTarea> columnaDelEquipoQueDifiere(const MobileTask& tarea,
                                                         const std::optional<ColumnaDeEstado>& enMiTablero);
// "En <board name>: <column name>".
std::string textoDeNotaDelEquipo(const ColumnaDeTarea& columna);

// "<state> para todos" when a move from `actual` to `destino` changes the
// task's state, else none.
std::optional<std::string> descripcionDeMovida(TaskWorkflow actual, TaskWorkflow destino);

// The empty page of the phone's board: "No hay tareas en <column>" (the
// state's label on a page of all its columns), and how to fill it.
std::pair<std::string, std::string> vacioDeMiTablero(TaskWorkflow estado, const std::optional<std::string>& columna);

// What the board by state shows, as one text: its columns, their tasks,
// which of them have a change running, and the people. Views rebuild only
// when it changes.
std::string firmaDeMiTableroPorEstado(const MobileWorkspaceController& controller);

// The state a new task takes from a column of `estado`: never Realizada.
TaskWorkflow estadoDeNuevaTareaEnColumna(TaskWorkflow estado);

// What a move on the personal board came to.
struct MovidaEnMiTablero {
  enum class Resultado {
    nada,         // no board, no such column, or already there: nothing sent
    fallo,        // refused: `texto` says why
    enSuEstado,   // placed inside the task's state
    paraTodos,    // the task's state changed in its group
  };
  Resultado resultado = Resultado::nada;
  // The failure's text, or "<state> para todos".
  std::string texto;
  // "En <board> quedó en «<column>»" after a change of state, when known.
  std::optional<std::string> descripcion;
  // Where the task stood before, for "Deshacer".
  std::string columnaPrevia;
};

// Moves `tarea` to the column `columnaId`, marking it so its card pulses
// where it lands when its state changes; a refusal clears the mark.
Task<MovidaEnMiTablero> moverEnMiTablero(MobileWorkspaceController& controller, MobileTask tarea,
                                         std::string columnaId);

// "No se pudo mover la tarea.": a refusal without a text of its own.
inline constexpr const char* kNoSePudoMover = "No se pudo mover la tarea.";

}  // namespace zavilo
