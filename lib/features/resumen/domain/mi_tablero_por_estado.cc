/*
 * Connects the personal board's views to the overview controller: it builds the column operations,
 * picks target columns, words the outcomes and carries out a task's move. The controller is held
 * by raw pointer or reference while coroutines wait, so they hold its life token too and test it
 * before touching the controller again. Passing a column to another state returns its own undo,
 * which repeats the same call with the previous state and then restores the order. Errors come
 * back as values for the view to show.
 */
#include "features/resumen/domain/mi_tablero_por_estado.h"

#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/tableros/domain/marcas_de_movida.h"

namespace zavilo {
namespace {

constexpr const char* kNoDisponible = "No disponible";

// Coroutines of their own, so nothing they use lives in a record's closure
// that could go before they end.
Task<ErrorDeColumna> deshacerPase(MobileWorkspaceController* c, AliveToken vivo, std::string id,
                                  TaskWorkflow previo, std::vector<std::string> ordenPrevio) {
  // An undo can run long after the pass, so the token is tested first, and again after the wait,
  // during which the controller may go.
  if (!vivo) co_return ErrorDeColumna(kNoDisponible);
  auto [error, estado, orden] = co_await c->pasarColumnaAEstado(id, previo);
  if (error) co_return error;
  if (!vivo) co_return ErrorDeColumna(kNoDisponible);
  // The order is restored second, because the saved list belongs to the previous state and the
  // column has to be back in it. A failure here is returned with the column already moved back.
  co_return co_await c->ordenarColumnasDeEstado(previo, std::move(ordenPrevio));
}

Task<std::pair<ErrorDeColumna, std::optional<DeshacerDeColumna>>> pasarEn(MobileWorkspaceController* c,
                                                                          AliveToken vivo, std::string id,
                                                                          TaskWorkflow estado) {
  using Respuesta = std::pair<ErrorDeColumna, std::optional<DeshacerDeColumna>>;
  if (!vivo) co_return Respuesta{ErrorDeColumna(kNoDisponible), std::nullopt};
  auto [error, previo, ordenPrevio] = co_await c->pasarColumnaAEstado(id, estado);
  // Without a previous state there is nothing to return to, so no undo is offered even when there
  // is no error.
  if (error || !previo) co_return Respuesta{error, std::nullopt};
  DeshacerDeColumna deshacer = [c, vivo, id, previo = *previo, ordenPrevio] {
    return deshacerPase(c, vivo, id, previo, ordenPrevio);
  };
  co_return Respuesta{std::nullopt, std::move(deshacer)};
}

template <typename F, typename... A>
Task<ErrorDeColumna> siVive(MobileWorkspaceController* c, AliveToken vivo, F operacion, A... argumentos) {
  if (!vivo) co_return ErrorDeColumna(kNoDisponible);
  co_return co_await operacion(c, std::move(argumentos)...);
}

// Runs `operacion` (without captures) only while the controller lives.
template <typename F>
auto mientrasViva(MobileWorkspaceController* c, F operacion) {
  // The token is taken when the record is built but tested when an operation runs, so a record
  // that a view still holds answers with an error after the controller is gone.
  return [c, vivo = c->vida(), operacion](auto... argumentos) {
    return siVive(c, vivo, operacion, std::move(argumentos)...);
  };
}

}  // namespace

AccionesDeColumnas accionesDeMiTablero(MobileWorkspaceController& controller) {
  using C = MobileWorkspaceController;
  C* c = &controller;
  AccionesDeColumnas acciones;
  acciones.crear = mientrasViva(c, [](C* c, std::string nombre, TaskWorkflow estado) {
    return c->crearColumnaEnEstado(std::move(nombre), estado);
  });
  acciones.renombrar = mientrasViva(c, [](C* c, std::string id, std::string nombre) {
    return c->renombrarColumnaEnEstado(std::move(id), std::move(nombre));
  });
  acciones.mover = mientrasViva(
      c, [](C* c, std::string id, int paso) { return c->moverColumnaEnSuEstado(std::move(id), paso); });
  acciones.ordenar = mientrasViva(c, [](C* c, TaskWorkflow estado, std::vector<std::string> ids) {
    return c->ordenarColumnasDeEstado(estado, std::move(ids));
  });
  // Bound by hand because its result also carries an undo, while siVive returns just an error.
  acciones.pasar = [c, vivo = c->vida()](std::string id, TaskWorkflow estado) {
    return pasarEn(c, vivo, std::move(id), estado);
  };
  acciones.borrar = mientrasViva(c, [](C* c, std::string id, std::optional<std::string> destino) {
    return c->borrarColumnaEnEstado(std::move(id), std::move(destino));
  });
  acciones.tareasDe = [c, vivo = c->vida()](const std::string& id) {
    return vivo ? static_cast<int>(c->tareasEnColumna(id).size()) : 0;
  };
  return acciones;
}

ColumnaDeEstado columnaDestino(const TableroPorEstado& tablero, TaskWorkflow estado,
                               const std::optional<std::string>& columnaId) {
  if (columnaId) {
    if (std::optional<ColumnaDeEstado> columna = tablero.columna(*columnaId)) return *columna;
  }
  return tablero.entrada(estado);
}

std::optional<ColumnaDeTarea> columnaDelEquipoQueDifiere(const MobileTask& tarea,
                                                         const std::optional<ColumnaDeEstado>& enMiTablero) {
  if (tarea.personal) return std::nullopt;
  std::optional<ColumnaDeTarea> delEquipo = tarea.columnaDelEquipo();
  if (!delEquipo || !delEquipo->tableroNombre || delEquipo->tableroNombre->empty()) return std::nullopt;
  if (enMiTablero && mismoNombre(enMiTablero->nombre, delEquipo->nombre)) return std::nullopt;
  return delEquipo;
}

std::string textoDeNotaDelEquipo(const ColumnaDeTarea& columna) {
  return "En " + columna.tableroNombre.value_or("") + ": " + columna.nombre;
}

std::optional<std::string> descripcionDeMovida(TaskWorkflow actual, TaskWorkflow destino) {
  if (actual == destino) return std::nullopt;
  return std::string(nombre(destino)) + " para todos";
}

std::pair<std::string, std::string> vacioDeMiTablero(TaskWorkflow estado, const std::optional<std::string>& columna) {
  return {"No hay tareas en " + columna.value_or(std::string(nombre(estado))),
          "Mantené apretada una tarea para moverla de columna."};
}

std::string firmaDeMiTableroPorEstado(const MobileWorkspaceController& controller) {
  const std::optional<TableroPorEstado>& tablero = controller.tableroPorEstado();
  // A board's text is never empty, so the empty one tells a missing board from a board without
  // columns.
  if (!tablero) return "";
  std::string firma = tablero->toJson().dump();
  for (const ColumnaDeEstado& columna : tablero->todas()) {
    firma += "|" + columna.id;
    // Tasks enter in column order, so a reorder changes the text too: a busy t1 in column c1 adds
    // "|c1|t1*" and its raw JSON. People enter as a count.
    for (const MobileTask& tarea : controller.tareasEnColumna(columna.id))
      firma += "|" + tarea.id + (controller.isTaskBusy(tarea.id) ? "*" : "") + tarea.raw.dump();
  }
  return firma + "|" + std::to_string(controller.people().size());
}

TaskWorkflow estadoDeNuevaTareaEnColumna(TaskWorkflow estado) {
  return estado == TaskWorkflow::completed ? TaskWorkflow::pending : estado;
}

Task<MovidaEnMiTablero> moverEnMiTablero(MobileWorkspaceController& controller, MobileTask tarea,
                                         std::string columnaId) {
  using R = MovidaEnMiTablero::Resultado;
  MovidaEnMiTablero movida;
  // The column and the state are read before the wait, while they still tell where the task stood.
  const std::optional<ColumnaDeEstado> actual = controller.columnaEnMiTablero(tarea);
  const TaskWorkflow estado = controller.currentTask(tarea.id).value_or(tarea).workflowState;
  const std::optional<TableroPorEstado>& tablero = controller.tableroPorEstado();
  // A copy of the column, so it stays valid if the board is replaced during the wait.
  const std::optional<ColumnaDeEstado> destino = tablero ? tablero->columna(columnaId) : std::nullopt;
  if (!destino || (actual && actual->id == destino->id)) co_return movida;
  if (actual) movida.columnaPrevia = actual->id;
  const bool otroEstado = destino->estado != estado;
  // Marked ahead of the wait, so the mark is there if the card lands before the call returns.
  if (otroEstado) markTaskMoved(tarea.id);
  AliveToken vivo = controller.vida();
  const bool hecho = co_await controller.moverTareaAColumna(tarea, destino->id);
  // With the controller gone neither its error nor its tasks can be read, so the result stays nada
  // even if the move went through.
  if (!vivo) co_return movida;
  if (!hecho) {
    clearTaskMoved(tarea.id);
    movida.resultado = R::fallo;
    movida.texto = controller.actionError().value_or(kNoSePudoMover);
    co_return movida;
  }
  if (!otroEstado) {
    movida.resultado = R::enSuEstado;
    co_return movida;
  }
  movida.resultado = R::paraTodos;
  // Has a value here: otroEstado means that the two states differ.
  movida.texto = *descripcionDeMovida(estado, destino->estado);
  // Read again after the move, since the group's column may have changed with the state.
  const std::optional<ColumnaDeTarea> delEquipo = controller.currentTask(tarea.id).value_or(tarea).columnaDelEquipo();
  if (delEquipo && delEquipo->tableroNombre && !delEquipo->tableroNombre->empty())
    movida.descripcion = "En " + *delEquipo->tableroNombre + " quedó en «" + delEquipo->nombre + "»";
  co_return movida;
}

}  // namespace zavilo
