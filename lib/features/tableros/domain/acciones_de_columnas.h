#pragma once
// The column operations of one board by state, as one record: the per-state
// board, its column dialogs and its reorder work only through it. A group's
// board binds it to the active group of the workspace controller; the
// personal board fills it with its own operations.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/runtime/task.h"
#include "features/workspace/domain/models/tablero_por_estado.h"

namespace zavilo {

class WorkspaceController;

// An error text to show, or none for success.
using ErrorDeColumna = std::optional<std::string>;
// What undoes a pass of a column to another state.
using DeshacerDeColumna = std::function<Task<ErrorDeColumna>()>;

struct AccionesDeColumnas {
  std::function<Task<ErrorDeColumna>(std::string nombre, TaskWorkflow estado)> crear;
  std::function<Task<ErrorDeColumna>(std::string columnaId, std::string nombre)> renombrar;
  std::function<Task<ErrorDeColumna>(std::string columnaId, int paso)> mover;
  std::function<Task<ErrorDeColumna>(TaskWorkflow estado, std::vector<std::string> ids)> ordenar;
  // The error, and the undo when it was done.
  std::function<Task<std::pair<ErrorDeColumna, std::optional<DeshacerDeColumna>>>(std::string columnaId,
                                                                                 TaskWorkflow estado)>
      pasar;
  // With no destination the board's owner puts the tasks in the first other
  // column of the same state.
  std::function<Task<ErrorDeColumna>(std::string columnaId, std::optional<std::string> destino)> borrar;
  std::function<int(const std::string& columnaId)> tareasDe;
};

// The record bound to the group that is active in `controller` when each
// operation runs. `controller` outlives the record.
AccionesDeColumnas accionesDeColumnasDelGrupo(WorkspaceController& controller);

}  // namespace zavilo
