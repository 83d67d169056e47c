#include "features/tableros/domain/acciones_de_columnas.h"

#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {
namespace {

// Coroutines of their own, so nothing they use lives in a record's closure
// that could go before they end.
Task<ErrorDeColumna> crearEn(WorkspaceController* c, std::string nombre, TaskWorkflow estado) {
  auto [error, id] = co_await c->crearColumnaPorEstado(std::move(nombre), estado);
  co_return error;
}

Task<std::pair<ErrorDeColumna, std::optional<DeshacerDeColumna>>> pasarEn(WorkspaceController* c, std::string id,
                                                                          TaskWorkflow estado) {
  PasoDeColumna paso = co_await c->pasarColumnaAEstado(std::move(id), estado);
  if (paso.error) co_return std::pair{paso.error, std::optional<DeshacerDeColumna>()};
  DeshacerDeColumna deshacer = [c, paso] { return c->deshacerPasoDeColumna(paso); };
  co_return std::pair{ErrorDeColumna(), std::optional<DeshacerDeColumna>(std::move(deshacer))};
}

}  // namespace

AccionesDeColumnas accionesDeColumnasDelGrupo(WorkspaceController& controller) {
  WorkspaceController* c = &controller;
  AccionesDeColumnas acciones;
  acciones.crear = [c](std::string nombre, TaskWorkflow estado) { return crearEn(c, std::move(nombre), estado); };
  acciones.renombrar = [c](std::string id, std::string nombre) {
    return c->renombrarColumnaPorEstado(std::move(id), std::move(nombre));
  };
  acciones.mover = [c](std::string id, int paso) { return c->moverColumnaEnSuEstado(std::move(id), paso); };
  acciones.ordenar = [c](TaskWorkflow estado, std::vector<std::string> ids) {
    return c->ordenarColumnasDeEstado(estado, std::move(ids));
  };
  acciones.pasar = [c](std::string id, TaskWorkflow estado) { return pasarEn(c, std::move(id), estado); };
  acciones.borrar = [c](std::string id, std::optional<std::string> destino) {
    return c->borrarColumnaPorEstado(std::move(id), std::move(destino));
  };
  acciones.tareasDe = [c](const std::string& id) {
    const std::optional<ColumnaDeEstado> columna = c->tableroDelChat().columna(id);
    return columna ? static_cast<int>(c->tareasDeColumnaPorEstado(*columna).size()) : 0;
  };
  return acciones;
}

}  // namespace zavilo
