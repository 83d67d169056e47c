/*
 * Runs the flows that ask a team for a task, and the step that opens a created one. Both flows
 * gather teams from the controllers, wait on the task sheet, check that the controller whose life
 * token they took still lives, and pack the answer into a deferred `CrearHito`. `avisando` then
 * runs that closure, with a notice when a toaster was found. The toaster and the token are taken
 * before the wait, because the widget or the controllers may be gone once the sheet closes.
 */
#include "features/tableros/presentation/widgets/tareas_entre_equipos.h"

#include <algorithm>

#include "core/runtime/alive.h"
#include "core/widgets/toaster.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/tableros/domain/tareas_entre_equipos.h"
#include "features/tareas/domain/hito_desde_mensaje.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {
namespace {

// A team without a chat never counts as the user's; otherwise the id must match one of the ordered
// chats exactly.
bool esChatMio(const WorkspaceController& controller, const std::optional<std::string>& chatId) {
  if (!chatId) return false;
  const auto chats = controller.chatsEnOrden();
  return std::any_of(chats.begin(), chats.end(), [&](const Json* chat) { return json::text(*chat, "id") == *chatId; });
}

// The request of a sheet's answer. Its notes are the description the sheet
// showed when it was sent (the suggested one when left as it was), so what
// the other team reads is what the user saw.
PedidoDeTarea pedidoDe(const DatosDeHito& datos, const std::string& descripcionInicial, std::int64_t ahoraMs) {
  PedidoDeTarea pedido;
  pedido.title = datos.titulo;
  // When no day was picked, the current time is passed in its place; a limit that yields no date
  // travels as an empty string.
  pedido.dueDate = fechaLimiteParaEnviar(datos.fechaLimite, datos.fechaElegidaMs.value_or(ahoraMs)).value_or("");
  // A description that is present but empty is sent empty; the fallback is for an absent one.
  pedido.notes = datos.descripcion.value_or(descripcionInicial);
  if (datos.persona) pedido.assigneeId = datos.persona->userId;
  return pedido;
}

// Without a toaster the task is still created, but its result is dropped and nothing is shown.
Task<> avisando(CrearHito crear, GrupoDestino destino, AbrirTablero abrirTablero, std::optional<Toaster> toaster,
                WorkspaceController* controller) {
  if (toaster) co_return co_await crearTareaYAvisar(std::move(crear), std::move(destino), std::move(abrirTablero),
                                                    *toaster, controller);
  co_await crear();
}

}  // namespace

Task<> crearTareaDesdeMensaje(const Gtk::Widget& contexto, WorkspaceController& controller,
                              MobileWorkspaceController& mobile, Json mensaje, AbrirTablero abrirTablero) {
  std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  AliveToken vivo = controller.vida();
  const Json chat = controller.activeChat();
  const std::string chatId = json::text(chat, "id");
  const std::string nombreDelChat = json::text(chat, "name");
  std::vector<EquipoDestino> destinos = equiposDestino(mobile.equipos(), mobile.people());
  if (destinos.empty()) {
    if (toaster)
      toaster->mostrar("No hay equipos para pedirles tareas",
                       {.descripcion = "Los pedidos entre equipos están apagados en tu organización.", .error = true});
    co_return;
  }
  OpcionesDeMensajeAHito o;
  o.tituloDeLaHoja = "Crear tarea";
  o.miNombre = controller.profileName;
  o.tituloSugerido = tituloSugeridoParaHito(mensaje);
  o.descripcionInicial = descripcionSugeridaParaHito(mensaje);
  o.fotoDelMensaje = fotoDelMensajeParaHito(mensaje);
  TareaParaEquipo pedido;
  // Chosen before the next line moves `destinos` away.
  pedido.preseleccionId = equipoPropuesto(destinos, chatId);
  pedido.equipos = std::move(destinos);
  pedido.citado = mensajeCitado(mensaje, nombreDelChat);
  pedido.chatNombre = nombreDelChat;
  pedido.chatId = chatId;
  pedido.desde = equipoDesdeElQuePido(mobile.equipos(), &chat);
  o.paraEquipo = std::move(pedido);
  // Copied because `o` is moved into the sheet, while `pedidoDe` needs this text after the answer.
  const std::string descripcionInicial = o.descripcionInicial;
  const std::optional<DatosDeHito> datos = co_await mostrarMensajeAHito(contexto, std::move(o), controller.reloj());
  // The sheet may have been closed, or the workspace may have ended during the wait, so
  // `controller` is not touched before this check.
  if (!datos || !datos->equipo || !vivo) co_return;
  const EquipoDestino equipo = *datos->equipo;
  CrearHito crear;
  // The message becomes a milestone here only when the chosen team is this chat's and the message
  // is not one yet. If it already is, this same team gets a separate request, just as another team
  // would.
  if (equipo.chatId == chatId && !controller.tareas().mensajeYaEsHito(mensaje)) {
    crear = [&controller, mensaje, chatId, tarea = nuevaTareaDe(*datos, controller.reloj().nowMs())] {
      return controller.tareas().createMilestoneFromMessage(mensaje, chatId, tarea);
    };
  } else {
    PedidoDeTarea pedidoAlEquipo = pedidoDe(*datos, descripcionInicial, controller.reloj().nowMs());
    pedidoAlEquipo.origenChatId = chatId;
    pedidoAlEquipo.origenMessageId = json::optionalText(mensaje, "id");
    pedidoAlEquipo.copyPhoto = datos->incluirFotoDelMensaje;
    crear = [&mobile, vidaDelResumen = mobile.vida(), id = equipo.id, pedidoAlEquipo]() -> Task<std::optional<Json>> {
      // The summary controller has a life of its own, so it is checked again when the closure
      // runs; a dead one gives no task.
      if (!vidaDelResumen) co_return std::nullopt;
      co_return co_await mobile.pedirTarea(id, pedidoAlEquipo);
    };
  }
  // The board can be opened from the notice only if the chosen team's chat is among the user's;
  // otherwise no opener is passed.
  co_await avisando(std::move(crear), datos->destino, esChatMio(controller, equipo.chatId) ? abrirTablero : nullptr,
                    std::move(toaster), &controller);
}

Task<> pedirTareaAEquipo(const Gtk::Widget& contexto, MobileWorkspaceController& mobile, Equipo equipo,
                         std::string miNombre, AbrirTablero abrirTablero) {
  std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  AliveToken vivo = mobile.vida();
  std::vector<EquipoDestino> destinos;
  for (EquipoDestino& destino : equiposDestino(mobile.equipos(), mobile.people()))
    if (destino.id == equipo.id) destinos.push_back(std::move(destino));
  // A team that is not among the possible destinations ends the flow before a sheet is shown.
  if (destinos.empty()) co_return;
  OpcionesDeMensajeAHito o;
  o.tituloDeLaHoja = "Pedir tarea a " + equipo.nombre;
  o.miNombre = std::move(miNombre);
  TareaParaEquipo pedido;
  pedido.equipos = std::move(destinos);
  pedido.desde = equipoDesdeElQuePido(mobile.equipos());
  pedido.preseleccionId = equipo.id;
  pedido.equipoFijo = true;
  o.paraEquipo = std::move(pedido);
  const std::optional<DatosDeHito> datos = co_await mostrarMensajeAHito(contexto, std::move(o));
  if (!datos || !datos->equipo || !vivo) co_return;
  const PedidoDeTarea pedidoAlEquipo = pedidoDe(*datos, "", Clock::system().nowMs());
  CrearHito crear = [&mobile, vivo, equipo, pedidoAlEquipo]() -> Task<std::optional<Json>> {
    if (!vivo) co_return std::nullopt;
    std::optional<Json> creada = co_await mobile.pedirTarea(equipo.id, pedidoAlEquipo);
    // A failed request changes no list, and a dead controller has none to refresh, so both leave
    // before the reloads.
    if (!creada || !vivo) co_return creada;
    if (equipo.soyMiembro) co_await mobile.cargarTareasDeEquipo(equipo.id);
    for (const Equipo& mio : mobile.equipos().mios()) {
      if (!vivo) break;
      if (mobile.pedidasDeEquipo().count(mio.id) > 0) co_await mobile.cargarPedidas(mio.id);
    }
    co_return creada;
  };
  // Opening the board takes both membership and a chat for the team.
  const bool conTablero = equipo.soyMiembro && datos->equipo->chatId.has_value();
  co_await avisando(std::move(crear), datos->destino, conTablero ? abrirTablero : nullptr, std::move(toaster), nullptr);
}

void abrirTareaCreada(const Gtk::Widget& contexto, const AbrirTablero& abrirTablero,
                      const WorkspaceController& controller, const TareaCreada& tarea) {
  // For a chat of the user's, a missing opener means nothing happens: the notice below is kept for
  // foreign groups.
  if (esChatMio(controller, tarea.chatId)) {
    if (abrirTablero) abrirTablero(tarea.chatId);
    return;
  }
  if (auto toaster = Toaster::maybeOf(contexto))
    toaster->mostrar(textoDeTareaAjena(tarea.equipoNombre), {.icono = "dialog-information-symbolic"});
}

}  // namespace zavilo
