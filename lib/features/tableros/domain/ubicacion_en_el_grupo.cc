/*
 * Pairs a task's own state with the column the controller finds for it, so the state comes from
 * the task rather than the column; accounts without columns by state get nothing.
 */
#include "features/tableros/domain/ubicacion_en_el_grupo.h"

#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

std::optional<UbicacionDeTarea> ubicacionEnElGrupo(const WorkspaceController& controller, const Json& task) {
  if (!controller.usaColumnasPorEstado) return std::nullopt;
  const ColumnaDeEstado columna = controller.tareas().columnaDeTareaEnGrupo(task);
  UbicacionDeTarea ubicacion;
  ubicacion.estado = TareasDelWorkspace::workflowOfMilestone(task);
  ubicacion.columna = ColumnaDeTarea{columna.id, columna.nombre, columna.estado, columna.base, std::nullopt};
  return ubicacion;
}

}  // namespace zavilo
