/*
 * Fills the column record with closures that hold a pointer to the workspace controller and ask it
 * for `tareas()` when they are called, so no group is fixed when the record is built. Creating and
 * passing a column go through the two coroutines below, which reshape the controller's result into
 * what the record promises; the other changes hand their arguments straight on. `tareasDe` alone
 * answers at once, without a task.
 */
#include "features/tableros/domain/acciones_de_columnas.h"

#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {
namespace {

// Coroutines of their own, so nothing they use lives in a record's closure
// that could go before they end.
Task<ErrorDeColumna> crearEn(WorkspaceController* c, std::string nombre, TaskWorkflow estado) {
  auto [error, id] = co_await c->tareas().crearColumnaPorEstado(std::move(nombre), estado);
  // The new column's id is dropped: the record promises just the error.
  co_return error;
}

Task<std::pair<ErrorDeColumna, std::optional<DeshacerDeColumna>>> pasarEn(WorkspaceController* c, std::string id,
                                                                          TaskWorkflow estado) {
  PasoDeColumna paso = co_await c->tareas().pasarColumnaAEstado(std::move(id), estado);
  if (paso.error) co_return std::pair{paso.error, std::optional<DeshacerDeColumna>()};
  // The undo holds its own copy of the step, so it can still run after this coroutine has ended.
  DeshacerDeColumna deshacer = [c, paso] { return c->tareas().deshacerPasoDeColumna(paso); };
  co_return std::pair{ErrorDeColumna(), std::optional<DeshacerDeColumna>(std::move(deshacer))};
}

}  // namespace

AccionesDeColumnas accionesDeColumnasDelGrupo(WorkspaceController& controller) {
  WorkspaceController* c = &controller;
  AccionesDeColumnas acciones;
  acciones.crear = [c](std::string nombre, TaskWorkflow estado) { return crearEn(c, std::move(nombre), estado); };
  acciones.renombrar = [c](std::string id, std::string nombre) {
    return c->tareas().renombrarColumnaPorEstado(std::move(id), std::move(nombre));
  };
  acciones.mover = [c](std::string id, int paso) { return c->tareas().moverColumnaEnSuEstado(std::move(id), paso); };
  acciones.ordenar = [c](TaskWorkflow estado, std::vector<std::string> ids) {
    return c->tareas().ordenarColumnasDeEstado(estado, std::move(ids));
  };
  acciones.pasar = [c](std::string id, TaskWorkflow estado) { return pasarEn(c, std::move(id), estado); };
  acciones.borrar = [c](std::string id, std::optional<std::string> destino) {
    return c->tareas().borrarColumnaPorEstado(std::move(id), std::move(destino));
  };
  acciones.tareasDe = [c](const std::string& id) {
    // A column no longer on the board counts as 0 tasks.
    const std::optional<ColumnaDeEstado> columna = c->tareas().tableroDelChat().columna(id);
    return columna ? static_cast<int>(c->tareas().tareasDeColumnaPorEstado(*columna).size()) : 0;
  };
  return acciones;
}

}  // namespace zavilo
