#pragma once
// Where a task of the active group stands on its board by state, for the
// task's location line.

#include <optional>

#include "core/utils/json.h"
#include "features/workspace/domain/models/ubicacion_de_tarea.h"

namespace zavilo {

class WorkspaceController;

// None on an account without columns by state; otherwise the task's state
// and the column that holds it (its state's base column when the task's
// column is gone or belongs to another state), without a board name.
std::optional<UbicacionDeTarea> ubicacionEnElGrupo(const WorkspaceController& controller, const Json& task);

}  // namespace zavilo
