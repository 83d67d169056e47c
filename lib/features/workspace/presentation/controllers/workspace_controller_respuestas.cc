// Answers to polls and events: a vote or an attendance answer shown at
// once, replaced by the server's copy of the message, and on a refusal the
// user's previous choice put back on whatever copy is held by then; and the
// creator's change or cancellation of an event, which waits for the server.

#include <utility>

#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/domain/models/encuesta.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// The message map of a server answer, when it is one.
bool esMensaje(const Json& answer) { return answer.is_object() && !answer.empty(); }

// Votes and attendance answers are refused on such messages. A missing status, or one with another
// value, counts as sent.
bool sinEnviar(const Json& message) {
  const std::string status = json::text(message, "status");
  return status == "pending" || status == "failed";
}

}  // namespace

// The fallback "yo" lets a choice be recorded before a user id is known. Callers read it once and
// reuse it in the undo, so both steps touch the same voter.
std::string WorkspaceController::_miIdParaRespuestas() const { return myUserId().value_or("yo"); }

// True means the vote stands, either accepted by the server or shown offline; false means it was
// turned down here or the request failed. The vote is drawn first and the server is asked
// afterwards.
Task<bool> WorkspaceController::votarEncuesta(std::string messageId, std::string optionId) {
  const std::string chatId = activeChatId;
  Json* held = _mensajePorId(chatId, messageId);
  if (!held || sinEnviar(*held)) co_return false;
  const Json* pollMap = json::find(*held, "poll");
  // Kept whole beyond this check, because the undo needs antes->myVotes and falls back on this
  // poll.
  std::optional<Encuesta> antes = pollMap && pollMap->is_object() ? Encuesta::fromMap(*pollMap) : std::nullopt;
  if (!antes || antes->cerrada(_clock)) co_return false;
  // This is the full selection after the tap, not just the tapped option. The same list is drawn
  // and sent, so the screen and the server start from one choice.
  const std::vector<std::string> eleccion = antes->seleccionAlTocar(optionId);
  const std::string miId = _miIdParaRespuestas();
  const std::string miNombre = _yoEnHistorial();
  // The vote is drawn on a copy and then swapped in; held points at the stored message and is not
  // used after the swap.
  Json copia = *held;
  copia["poll"] = antes->conMiSeleccion(eleccion, profileAvatarUrl, miId, miNombre, _clock).toMap();
  // A message's change reaches the feed through the chat's own notifier, as
  // an answer to an event does.
  _reemplazarMensajeFino(chatId, messageId, std::move(copia));
  if (!conectado()) co_return true;

  PedidoDeAccion<Json> pedido;
  pedido.pedir = [repo = repository, chatId, messageId, eleccion] {
    return repo->votarEncuesta(chatId, messageId, eleccion);
  };
  // An answer that is not a message leaves the copy drawn above in place.
  pedido.alConfirmar = [this, chatId, messageId](Json respuesta) {
    if (esMensaje(respuesta)) _reemplazarMensajeFino(chatId, messageId, std::move(respuesta));
  };
  // Only the user's own choice goes back, on the copy held by then: a
  // newer copy from the server keeps everybody else's votes.
  pedido.deshacer = [this, chatId, messageId, antes, miId, miNombre] {
    // Looked up again because the message may have changed, or gone, while the request was under
    // way.
    std::optional<Json> actual = _mensajeEnMemoria(chatId, messageId);
    if (!actual) return;
    const Json* pollActual = json::find(*actual, "poll");
    // Say the user had A and taps B, and a newer copy brings someone's vote for C. On a refusal A
    // is put back on that newer poll, so the vote for C survives; antes serves only if the copy
    // has no readable poll.
    std::optional<Encuesta> poll = pollActual && pollActual->is_object() ? Encuesta::fromMap(*pollActual) : antes;
    if (!poll) poll = antes;
    (*actual)["poll"] = poll->conMiSeleccion(antes->myVotes, profileAvatarUrl, miId, miNombre, _clock).toMap();
    _reemplazarMensajeFino(chatId, messageId, std::move(*actual));
  };
  // The undo already tells the feed through _reemplazarMensajeFino.
  pedido.avisarAlDeshacer = false;
  pedido.siFalla("[encuesta] ", "no se pudo votar", "");
  // confirmar gives back a failure text or nothing, so "no text" turns into true.
  co_return !co_await _acciones.confirmar(std::move(pedido));
}

// Returns the text to show, or nullopt when the answer stands. Like a vote, it is drawn before the
// server is asked.
Task<std::optional<std::string>> WorkspaceController::responderEvento(std::string messageId,
                                                                      std::optional<RespuestaDeAsistencia> answer) {
  const std::string chatId = activeChatId;
  // This is a copy, so the early returns below leave the stored message as it was.
  std::optional<Json> copia = _mensajeEnMemoria(chatId, messageId);
  if (!copia) co_return std::string("No se encontró el evento");
  const Json* eventMap = json::find(*copia, "event");
  std::optional<Evento> evento = eventMap && eventMap->is_object() ? Evento::fromMap(*eventMap) : std::nullopt;
  if (!evento || !evento->attendance) co_return std::string("Este evento no acepta respuestas");
  if (evento->cancelled) co_return std::string("El evento se canceló");
  if (sinEnviar(*copia)) co_return std::string("El evento todavía no se envió");
  const AsistenciaDeEvento antes = *evento->attendance;
  // Repeating the current answer succeeds without a request. Two empty values also compare equal,
  // so withdrawing an answer never given ends here too.
  if (antes.mine == answer) co_return std::nullopt;
  const std::string miId = _miIdParaRespuestas();
  const std::string miNombre = _yoEnHistorial();
  (*copia)["event"] =
      evento->conAsistencia(antes.conMiRespuesta(answer, profileAvatarUrl, miId, miNombre, _clock)).toMap();
  _reemplazarMensajeFino(chatId, messageId, std::move(*copia));
  if (!conectado()) co_return std::nullopt;

  PedidoDeAccion<Json> pedido;
  pedido.pedir = [repo = repository, chatId, messageId, answer] {
    return repo->responderEvento(chatId, messageId, answer);
  };
  pedido.alConfirmar = [this, chatId, messageId](Json respuesta) {
    if (esMensaje(respuesta)) _reemplazarMensajeFino(chatId, messageId, std::move(respuesta));
  };
  // The user goes back to the previous answer on the copy held by then.
  pedido.deshacer = [this, chatId, messageId, evento, antes, miId, miNombre] {
    std::optional<Json> actual = _mensajeEnMemoria(chatId, messageId);
    if (!actual) return;
    const Json* eventoActual = json::find(*actual, "event");
    // The undo takes the newest data it can: the event on the current copy, else the one seen at
    // the tap, and likewise for its attendance. Only the user's own answer returns to antes.mine.
    std::optional<Evento> base =
        eventoActual && eventoActual->is_object() ? Evento::fromMap(*eventoActual) : std::nullopt;
    if (!base) base = evento;
    const AsistenciaDeEvento asistencia = base->attendance.value_or(antes);
    (*actual)["event"] =
        base->conAsistencia(asistencia.conMiRespuesta(antes.mine, profileAvatarUrl, miId, miNombre, _clock)).toMap();
    _reemplazarMensajeFino(chatId, messageId, std::move(*actual));
  };
  pedido.avisarAlDeshacer = false;
  pedido.etiqueta = "[evento] ";
  pedido.registro = "no se pudo responder";
  // Written by hand instead of through siFalla because a 404 gets its own text.
  pedido.redactar = [](const std::exception_ptr& error) {
    if (estadoDelError(error) == 404) return std::string("Este servidor todavía no acepta respuestas a eventos");
    return textoParaMostrar(error, "No se pudo guardar tu respuesta");
  };
  co_return co_await _acciones.confirmar(std::move(pedido));
}

// Nothing is drawn ahead of the server here: the message changes only in alConfirmar, so a failure
// has nothing to undo.
Task<std::optional<std::string>> WorkspaceController::cambiarEvento(std::string messageId, bool cancelar,
                                                                    std::optional<Evento> nuevo) {
  const std::string chatId = activeChatId;
  std::optional<Json> copia = _mensajeEnMemoria(chatId, messageId);
  // A message no longer held and an event made by somebody else get the same refusal.
  if (!copia || !json::flag(*copia, "isMe")) co_return std::string("Solo quien creó el evento puede cambiarlo");
  // Cancelling needs no event data; a change needs an event that passes valido().
  if (!cancelar && (!nuevo || !nuevo->valido())) co_return std::string("El evento no es válido");
  PedidoDeAccion<Json> pedido;
  pedido.pedir = [repo = repository, chatId, messageId, cancelar, nuevo] {
    // When cancelling, an event passed along with the call is dropped, so the request never
    // carries both.
    return repo->cambiarEvento(chatId, messageId, cancelar, cancelar ? std::nullopt : nuevo);
  };
  pedido.alConfirmar = [this, chatId, messageId](Json respuesta) {
    if (esMensaje(respuesta)) _reemplazarMensaje(chatId, messageId, std::move(respuesta));
  };
  pedido.etiqueta = "[evento] ";
  pedido.registro = "no se pudo cambiar";
  pedido.redactar = [](const std::exception_ptr& error) {
    if (estadoDelError(error) == 404) return std::string("Este servidor todavía no permite cambiar eventos");
    return textoParaMostrar(error, "No se pudo guardar el cambio");
  };
  co_return co_await _acciones.primeroElServidor(std::move(pedido), "Hace falta conexión con el servidor");
}

}  // namespace zavilo
