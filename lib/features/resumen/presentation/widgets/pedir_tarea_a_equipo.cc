/*
 * Carries a request to a team from the task sheet to the reloaded lists. pedirTareaAEquipo checks
 * that the team is a possible target, waits for the sheet, and gives crearTareaYAvisar a callback
 * that runs pedirYRecargar. The controller may be disposed during a wait, so it is checked again
 * before further use.
 */
#include "features/resumen/presentation/widgets/pedir_tarea_a_equipo.h"

#include "core/widgets/toaster.h"
#include "features/resumen/domain/reglas_de_equipos.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito.h"

namespace zavilo {
namespace {

// The request, then this team's tasks (when it is the user's) and the
// requested-task lists already held for the user's teams, one after another.
Task<std::optional<Json>> pedirYRecargar(MobileWorkspaceController* c, std::string id, bool mio, PedidoDeTarea pedido) {
  std::optional<Json> creada = co_await c->pedirTarea(id, std::move(pedido));
  // A failed request changes nothing, so no list is loaded again.
  if (!creada || c->disposed()) co_return creada;
  if (mio) co_await c->cargarTareasDeEquipo(id);
  for (const Equipo& propio : c->equipos().mios()) {
    // Checked on each turn, since the controller may be disposed while the previous list loads;
    // the created task is still returned.
    if (c->disposed()) break;
    if (c->pedidasDeEquipo().find(propio.id) != c->pedidasDeEquipo().end()) co_await c->cargarPedidas(propio.id);
  }
  co_return creada;
}

}  // namespace

Task<> pedirTareaAEquipo(const Gtk::Widget& contexto, MobileWorkspaceController& controller, Equipo equipo,
                         std::string miNombre, std::function<void(const std::string& chatId)> abrirTablero) {
  // Taken before the first wait; contexto is not used again once the sheet has closed.
  const std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  std::vector<EquipoDestino> destinos;
  for (EquipoDestino& destino : equiposDestino(controller.equipos(), controller.people())) {
    if (destino.id == equipo.id) destinos.push_back(std::move(destino));
  }
  if (destinos.empty() || !toaster) co_return;
  // The notice can lead to the board only for a member of a team that has a chat; otherwise an
  // empty callback is passed below.
  const bool conTablero = equipo.soyMiembro && destinos.front().chatId.has_value();
  OpcionesDeMensajeAHito opciones;
  opciones.tituloDeLaHoja = "Pedir tarea a " + equipo.nombre;
  opciones.miNombre = std::move(miNombre);
  TareaParaEquipo pedido;
  pedido.equipos = destinos;
  const std::vector<Equipo> mios = controller.equipos().mios();
  if (!mios.empty()) pedido.desde = EquipoRef{mios.front().id, mios.front().nombre, mios.front().color};
  pedido.preseleccionId = equipo.id;
  pedido.equipoFijo = true;
  opciones.paraEquipo = std::move(pedido);
  std::optional<DatosDeHito> datos = co_await mostrarMensajeAHito(contexto, std::move(opciones));
  // Covers a dismissed sheet, data without a team, and a controller disposed while the sheet was
  // open.
  if (!datos || !datos->equipo || controller.disposed()) co_return;
  MobileWorkspaceController* c = &controller;
  const bool mio = equipo.soyMiembro;
  // The request and its time are fixed here, once, so calling crear again would send the same
  // data. The coroutine takes its arguments by value and does not depend on the lambda staying
  // alive.
  CrearHito crear = [c, id = equipo.id, mio, pedido = pedidoDesdeLaHoja(*datos, Clock::system().nowMs())] {
    return pedirYRecargar(c, id, mio, pedido);
  };
  GrupoDestino destino;
  destino.id = datos->equipo->chatId.value_or("");
  destino.nombre = equipo.nombre;
  co_await crearTareaYAvisar(std::move(crear), std::move(destino), conTablero ? std::move(abrirTablero) : AbrirTablero{},
                             *toaster);
}

}  // namespace zavilo
