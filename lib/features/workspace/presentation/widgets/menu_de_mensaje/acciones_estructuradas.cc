/*
 * Runs what a person does with the structured content of a message: events, polls, contacts and
 * places. A flow given a message reads what it needs from its JSON and ends silently when that is
 * missing. Changes go through the controller, and a failure comes back as a text or a false that
 * becomes a notice. The attendance and vote sheets get functions instead of data, so each call
 * looks the message up again by chat and id. After a wait, the life token and the mapped widget
 * are tested before a flow goes on.
 */
#include "features/workspace/presentation/widgets/menu_de_mensaje/acciones_estructuradas.h"

#include <gtkmm/button.h>

#include <memory>

#include "core/navegacion/navegacion_segura.h"
#include "core/utils/links.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/toaster.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "features/multimedia/services/apertura.h"
#include "features/workspace/domain/models/asistencia_de_evento.h"
#include "features/workspace/domain/models/contacto_compartido.h"
#include "features/workspace/domain/models/ubicacion.h"
#include "features/workspace/presentation/contenidos/archivo_ics.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {
namespace {

using contenidos::AccionDeEvento;

// Only the three answers give a value; for the other actions the empty result sends accionDeEvento
// on to its own branches.
std::optional<RespuestaDeAsistencia> respuestaDe(AccionDeEvento accion) {
  switch (accion) {
    case AccionDeEvento::voy: return RespuestaDeAsistencia::voy;
    case AccionDeEvento::noVoy: return RespuestaDeAsistencia::noVoy;
    case AccionDeEvento::talVez: return RespuestaDeAsistencia::talVez;
    default: return std::nullopt;
  }
}

// An id that is missing or is not text gives nothing, so such a message cannot be answered or
// changed.
std::optional<std::string> idDe(const Json& message) {
  const Json* id = json::find(message, "id");
  return id && id->is_string() ? std::optional(id->get<std::string>()) : std::nullopt;
}

}  // namespace

AccionesEstructuradas::AccionesEstructuradas(WorkspaceController& controller, Gtk::Widget& contexto)
    : controller_(controller), contexto_(contexto) {}

bool AccionesEstructuradas::sigueMostrada() const { return contexto_.get_mapped(); }

void AccionesEstructuradas::error(const std::string& texto, std::optional<std::string> descripcion) {
  mostrarAviso(contexto_, texto, true, "dialog-error-symbolic", std::move(descripcion));
}

// Returns a copy, which stays valid when the controller's lists change. The search ends at the
// chat with this id, whether or not it holds the message. A message without a text id does not
// match, not even an empty messageId.
std::optional<Json> AccionesEstructuradas::mensajeVivo(const std::string& chatId, const std::string& messageId) const {
  for (const Json* chat : controller_.chatsEnOrden()) {
    if (json::text(*chat, "id") != chatId) continue;
    for (const Json& m : json::list(*chat, "messages"))
      if (idDe(m) == messageId) return m;
    return std::nullopt;
  }
  return std::nullopt;
}

// Only the button that confirms gives true. Closing the dialog without an answer counts as a no,
// and so does having no navigator to open it on.
Task<bool> AccionesEstructuradas::confirmarCancelacion() {
  Navegador* navegador = Navegador::de(contexto_);
  if (!navegador) co_return false;
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-cancelar-evento", "¿Cancelar el evento?",
                                          "Todos en el chat van a ver que se canceló, y ya no se va a poder responder.");
  auto& no = *Gtk::make_managed<Gtk::Button>("No");
  no.set_name("cancelar-evento-no");
  no.get_style_context()->add_class("zavilo-apagado");
  no.signal_clicked().connect([&no] { cerrarSiSigueAbierta(no, false); });
  auto& si = *Gtk::make_managed<Gtk::Button>("Cancelar evento");
  si.set_name("cancelar-evento-si");
  si.get_style_context()->add_class("zavilo-destructivo");
  si.signal_clicked().connect([&si] { cerrarSiSigueAbierta(si, true); });
  dialogo.botones->pack_start(no, Gtk::PACK_SHRINK);
  dialogo.botones->pack_start(si, Gtk::PACK_SHRINK);
  dialogo.tarjeta->show_all();
  co_return (co_await navegador->abrir<bool>(Capa::dialogo, *dialogo.tarjeta)).value_or(false);
}

// The branches that change the event leave their failure in fallo, and the end of the method tells
// it once. The attendance sheet returns early, because each action chosen there comes back through
// this method and reports for itself.
Task<> AccionesEstructuradas::accionDeEvento(Json message, AccionDeEvento accion) {
  auto vida = vida_.token();
  const auto id = idDe(message);
  if (!id) co_return;
  std::optional<std::string> fallo;
  if (const auto respuesta = respuestaDe(accion)) {
    fallo = co_await controller_.responderEvento(*id, respuesta);
  } else if (accion == AccionDeEvento::verAsistencia) {
    if (!mostrarAsistencia) co_return;
    // Fixed when the sheet opens, so its lookups stay with this chat even if another becomes
    // active.
    const std::string chatId = json::text(controller_.activeChat(), "id");
    const std::string estado = json::text(message, "status");
    Asistencia a;
    a.mia = json::flag(message, "isMe");
    // A message that is still being sent or has failed takes no answers: "pending" and "failed"
    // give false, another status gives true.
    a.puedeResponder = estado != "pending" && estado != "failed";
    a.cambios = {&controller_, &controller_.avisoMensajes};
    a.reloj = &controller_.reloj();
    // Asked anew at each call; it gives nothing once the message is gone.
    a.evento = [this, chatId, id] {
      const auto vivo = mensajeVivo(chatId, *id);
      return vivo ? Evento::deMensaje(*vivo) : std::nullopt;
    };
    // A copy of the live message, or the one the sheet opened with when it is gone.
    a.alElegir = [this, chatId, id, message](AccionDeEvento elegida) {
      return accionDeEvento(mensajeVivo(chatId, *id).value_or(message), elegida);
    };
    a.alCalendario = [this, message] { agregarEventoAlCalendario(message); };
    co_await mostrarAsistencia(std::move(a));
    co_return;
  } else if (accion == AccionDeEvento::editar) {
    // The editor starts from the event inside the message, and the flow ends here if there is none
    // that can be read. An empty answer from the editor changes nothing.
    const Json* valor = json::find(message, "event");
    const auto evento = valor && valor->is_object() ? Evento::fromMap(*valor) : std::nullopt;
    if (!evento || !editarEvento) co_return;
    const auto nuevo = co_await editarEvento(*evento);
    if (!nuevo || !vida || !sigueMostrada()) co_return;
    fallo = co_await controller_.cambiarEvento(*id, false, *nuevo);
  } else if (accion == AccionDeEvento::cancelar) {
    // The confirmation is a wait as well, so a yes counts only while the object lives and the
    // screen is shown.
    if (!(co_await confirmarCancelacion()) || !vida || !sigueMostrada()) co_return;
    // The flag tells the two changes apart: true cancels and carries no event, while editing
    // passes false and the new one.
    fallo = co_await controller_.cambiarEvento(*id, true);
  }
  if (fallo && vida && sigueMostrada()) error(*fallo);
}

void AccionesEstructuradas::agregarEventoAlCalendario(const Json& message) {
  const auto evento = Evento::deMensaje(message);
  if (!evento) return;
  // A message without a text id is identified by the event's start time, so two such events that
  // start together share an identity.
  const std::string identidad = idDe(message).value_or(std::to_string(evento->startsAt));
  const std::string ics = evento->aIcs(identidad, controller_.reloj());
  // One private folder for every export: an event's file replaces the last
  // one of the same name.
  ResultadoDeApertura resultado = ResultadoDeApertura::fallo;
  // The result starts as a failure and stays one when something throws, so an exception and a
  // plain refusal lead to the same notice.
  try {
    resultado = AbrirArchivo::actual().abrirBytes(BytesDeArchivo(ics.begin(), ics.end()),
                                                  contenidos::nombreDeArchivoIcs(evento->title), "calendario");
  } catch (...) {
    debugLog("[calendario] ", describeError(std::current_exception()));
  }
  if (resultado != ResultadoDeApertura::abierto)
    error("No se pudo abrir el calendario", "Probá de nuevo, o agendalo a mano.");
}

Task<> AccionesEstructuradas::votarEncuesta(std::string messageId, std::string optionId) {
  auto vida = vida_.token();
  const bool ok = co_await controller_.votarEncuesta(std::move(messageId), std::move(optionId));
  // In the offline demo a refused vote says nothing.
  if (!ok && vida && sigueMostrada() && controller_.trabajaConServidor())
    error("No se pudo registrar el voto", "Revisá la conexión y probá de nuevo.");
}

// The message given here supplies only the id. The sheet's function reads the poll from the live
// copy at each call, and answers nothing once the message or its poll is gone.
Task<> AccionesEstructuradas::verVotos(Json message) {
  const auto id = idDe(message);
  if (!id || !mostrarVotos) co_return;
  const std::string chatId = json::text(controller_.activeChat(), "id");
  co_await mostrarVotos({&controller_, &controller_.avisoMensajes}, [this, chatId, id]() -> std::optional<Encuesta> {
    const auto vivo = mensajeVivo(chatId, *id);
    // poll points into vivo, so the copy has to stay in scope until the poll has been read.
    const Json* poll = vivo ? json::find(*vivo, "poll") : nullptr;
    return poll && poll->is_object() ? Encuesta::fromMap(*poll) : std::nullopt;
  });
}

// Opens the direct chat only for a contact that can be written to. The token is taken before the
// wait, since the failure text and the active chat are both read from members afterwards.
Task<> AccionesEstructuradas::escribirleAContacto(Json message) {
  auto vida = vida_.token();
  const Json* mapa = json::find(message, "contact");
  if (!mapa || !mapa->is_object()) co_return;
  const ContactoCompartido contacto = ContactoCompartido::fromMap(*mapa);
  if (!contacto.sePuedeEscribir()) co_return;
  const bool ok = co_await controller_.openDirectChatWith(contacto.name, contacto.userId);
  if (!vida || !sigueMostrada()) co_return;
  if (!ok) {
    error("No se pudo abrir el chat", controller_.errorDeChatDirecto);
    co_return;
  }
  const Json& activo = controller_.activeChat();
  // Success alone is not enough: the chat that is active now must have an id and not be a group
  // before the screen is told to show it.
  if (!json::text(activo, "id").empty() && !json::flag(activo, "isGroup") && alAbrirChatDirecto) alAbrirChatDirecto();
}

void AccionesEstructuradas::abrirUbicacion(const Json& message) {
  // A message from which no place can be read opens nothing.
  if (const auto lugar = Ubicacion::deMensaje(message)) abrirUrl(lugar->uriParaAbrir());
}

}  // namespace zavilo
