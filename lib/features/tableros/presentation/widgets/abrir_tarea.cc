/*
 * Opens a group task's page and hands it the board's parts as callbacks that take the task's JSON,
 * so they work from the task they are given. The state chips and the column name both rest on
 * `ubicacionEnElGrupo`, and a tap on the chips starts the state selector as a coroutine of its
 * own.
 */
#include "features/tableros/presentation/widgets/abrir_tarea.h"

#include "core/navegacion/navegador.h"
#include "features/tableros/domain/ubicacion_en_el_grupo.h"
#include "features/tableros/presentation/widgets/selector_de_estado.h"
#include "features/tareas/presentation/widgets/detalle/pagina_de_tarea.h"
#include "features/tareas/presentation/widgets/seguimiento/seguimiento_de_ticket.h"
#include "features/workspace/domain/models/tipo_de_ticket.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {
namespace {

// The task's state above its title: the line of states on a board by state,
// else its chips; a tap changes the state. `raiz` holds the page.
Gtk::Widget* chipsDeLaPagina(WorkspaceController& controller, Gtk::Widget& raiz, const Json& tarea) {
  OpcionesDeChips opciones;
  opciones.labels = controller.tareas().activeLabelsTyped();
  opciones.showPriority = true;
  opciones.isQuestion = tipoDeTicketDe(tarea) == TipoDeTicket::pregunta;
  opciones.answered = RespuestaDePregunta::de(tarea).has_value();
  opciones.ubicacion = ubicacionEnElGrupo(controller, tarea);
  // A task without an id gets chips that ignore taps, since the selector is called with that id.
  if (const auto id = json::optionalText(tarea, "id")) {
    // The id is copied because the closure outlives this call; the controller and `raiz` are held
    // by reference and must outlive the chips.
    opciones.onStateTap = [&controller, &raiz, id = *id] {
      spawn(showMilestoneStateSelector(raiz, controller, id), "[tablero] ");
    };
  }
  return &milestoneStateChips(raiz, tarea, opciones);
}

}  // namespace

Task<> showGroupTaskDetail(Gtk::Widget& contexto, WorkspaceController& controller, std::string taskId,
                           std::function<void()> onIrAlChat) {
  // The navigator outlives the pages it holds, and the controller outlives
  // the navigator's pages.
  Gtk::Widget* raiz = Navegador::de(contexto);
  // With no navigator found from `contexto`, the coroutine ends without opening a page or calling
  // `onIrAlChat`.
  if (!raiz) co_return;
  WorkspaceController* c = &controller;
  ExtrasDeLaPagina extras;
  extras.seguimiento = [c](const Json& tarea) -> Gtk::Widget* {
    return Gtk::make_managed<SeguimientoDeTicket>(*c, tarea, c->tareas().puedeRegistrarEnTarea(json::text(tarea, "id")));
  };
  extras.chipsDeEstado = [c, raiz](const Json& tarea) { return chipsDeLaPagina(*c, *raiz, tarea); };
  extras.nombreDeColumna = [c](const Json& tarea) -> std::optional<std::string> {
    const auto ubicacion = ubicacionEnElGrupo(*c, tarea);
    // Either level can be empty: the location itself, or the column inside it.
    if (!ubicacion || !ubicacion->columna) return std::nullopt;
    return ubicacion->columna->nombre;
  };
  extras.onIrAlChat = std::move(onIrAlChat);
  co_await abrirPaginaDeTarea(*raiz, controller, std::move(taskId), std::move(extras));
}

}  // namespace zavilo
