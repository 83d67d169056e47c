#pragma once
// Where a task stands on a board with columns by state: its workflow state
// and the group column that holds it, or that it was deleted. Task cards,
// the task page and task messages in the chat show it as one line.

#include <optional>
#include <string>

#include "core/utils/json.h"
#include "features/workspace/domain/models/columna_de_tarea.h"
#include "features/workspace/domain/models/task_workflow.h"

namespace zavilo {

// The place of one task on a board by state.
struct UbicacionDeTarea {
  TaskWorkflow estado = TaskWorkflow::active;
  std::optional<ColumnaDeTarea> columna;
  bool eliminada = false;

  // None unless the map holds a "columna" map (a message's
  // "milestoneEstado", or a task map). The state is "workflowState", else
  // "estado" (absent or unknown: active); the task is deleted when closed
  // ("cerrada" or "closed" true) with "resolucion" (else "resolution")
  // "deleted".
  static std::optional<UbicacionDeTarea> fromJson(const Json* map);

  // "Eliminada", or the state's label followed by ", columna <name>" and
  // ", <board>" when known: what the views read aloud.
  std::string descripcion() const;
  // The column's line under the state; none for a deleted task or no column.
  std::optional<std::string> linea(bool mostrarTablero) const;

  bool operator==(const UbicacionDeTarea& other) const;
};

}  // namespace zavilo
