/*
 * Writes a task's move or priority through the controller and shows an error notice when the write
 * fails. A move first compares the request with the task as it stands, so one that changes nothing
 * ends without a write.
 */
#include "features/tableros/presentation/widgets/movidas.h"

#include "features/tableros/domain/marcas_de_movida.h"
#include "features/tableros/presentation/widgets/task_card.h"

namespace zavilo {

Task<bool> moveMilestoneWithNotice(std::optional<Toaster> toaster, WorkspaceController& controller, std::string id,
                                   Movida movida) {
  // A copy, so it does not depend on the list after the loop. An id not among the active tasks
  // answers false without a notice.
  std::optional<Json> tarea;
  for (const Json& t : controller.tareas().activeMilestones())
    if (json::optionalText(t, "id") == id) {
      tarea = t;
      break;
    }
  if (!tarea) co_return false;
  const Json cambio =
      TareasDelWorkspace::boardPatchFields(*tarea, movida.clearLabel, movida.labelId, movida.workflow, std::nullopt);
  const bool cambia = !cambio.empty();
  // Dropping a task where it already is counts as success; with an order given, the write still
  // goes ahead.
  if (!cambia && !movida.orderedIds) co_return true;
  // A reorder inside a column does not pulse.
  if (cambia) markTaskMoved(id);
  const bool hecho = co_await controller.tareas().setMilestoneState(
      id, {.workflow = movida.workflow, .labelId = movida.labelId, .clearLabel = movida.clearLabel,
           .orderedIds = std::move(movida.orderedIds)});
  if (hecho) co_return true;
  clearTaskMoved(id);
  // The screen may have gone during the wait, so mounted() is asked only now.
  if (toaster && toaster->mounted()) showTaskErrorNotice(*toaster, "No se pudo mover la tarea. Probá de nuevo.");
  co_return false;
}

Task<> setMilestoneCriticalWithNotice(std::optional<Toaster> toaster, WorkspaceController& controller,
                                      std::string id, bool critical) {
  const bool hecho = co_await controller.tareas().setMilestoneState(id, {.critical = critical});
  if (!hecho && toaster && toaster->mounted())
    toaster->mostrar("No se pudo cambiar la prioridad. Probá de nuevo.", {.error = true});
}

}  // namespace zavilo
