// Sending without an upload: the per-chat ordered send queue and its 12 s
// confirmation timer, the activity stamp of a chat, the reply being written,
// and the texts, polls, events, locations, contacts and stickers themselves.

#include "features/workspace/presentation/controllers/envio_de_mensajes.h"

#include <utility>

#include "core/runtime/main_loop.h"
#include "core/utils/utf16.h"
#include "features/workspace/domain/models/contacto_compartido.h"
#include "features/workspace/presentation/controllers/envio/copias_pendientes.h"
#include "features/workspace/presentation/controllers/envio/ids_temporales.h"
#include "features/workspace/presentation/controllers/envio/marcas_de_fallo.h"
#include "features/workspace/presentation/controllers/envio/sobre_de_envio.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// Counted from the hand-over in _despacharTurnos, not from the moment of writing, so a message
// waiting behind a long upload does not use up its time.
constexpr Millis kEsperaDeConfirmacion{12'000};

// A contact's optional field: its text form trimmed, left out when empty.
std::optional<std::string> textoRecortado(const Json& contacto, std::string_view key) {
  const std::string valor(trim(json::text(contacto, key)));
  if (valor.empty()) return std::nullopt;
  return valor;
}

// A chat with none of the three flags is one to one. Only there can a single blocked peer decide
// the fate of a send.
bool esDirecto(const Json& chat) {
  return !json::flag(chat, "isGroup") && !json::flag(chat, "isBroadcast") && !json::flag(chat, "isSelf");
}

}  // namespace

EnvioDeMensajes::EnvioDeMensajes(WorkspaceController& workspace)
    : _ws(workspace), _idsTemporales(workspace._clock) {}

// --- the queue ---

void EnvioDeMensajes::_reservarTurno(const std::string& chatId, const std::string& id) {
  // Holds a position without an envelope yet. Messages queued later wait behind it until
  // _mandarEnOrden fills it or _soltarTurno gives it up.
  _turnos.reservar(chatId, id);
}

// Called for attachments, whose place was reserved earlier, and for texts, stickers and structured
// messages, which come here without a reservation.
void EnvioDeMensajes::_mandarEnOrden(const std::string& chatId, const std::string& id, Json sobre) {
  _turnos.llenar(chatId, id, std::move(sobre));
  _despacharTurnos(chatId);
}

// Giving up a place must be followed by a dispatch, since it may have been the one holding the
// others back. With a video, then texts A and B in the queue, a failed video lets A and B leave at
// once.
void EnvioDeMensajes::_soltarTurno(const std::string& chatId, const std::string& id) {
  _turnos.soltar(chatId, id);
  _despacharTurnos(chatId);
}

void EnvioDeMensajes::_despacharTurnos(const std::string& chatId) {
  // After dispose the places stay where they are: nothing is handed over.
  // Nor before the socket exists (the start shows the cached chats before
  // it has the server's lists and makes the socket): handed over to no
  // socket, a text was dropped and failed 12 s later.
  if (_ws._disposed || !_ws._wsClient) return;
  // Messages go out in queue order, and the wait for a confirmation starts right after each
  // hand-over.
  for (ColaDeEnvios::Listo& listo : _turnos.tomarListos(chatId)) {
    _ws._wsClient->sendJson(listo.sobre);
    _armSendTimeout(chatId, listo.id);
  }
}

void EnvioDeMensajes::_despacharTodo() {
  for (const std::string& chatId : _turnos.chatsConLugares()) _despacharTurnos(chatId);
}

void EnvioDeMensajes::_armSendTimeout(const std::string& chatId, const std::string& id) {
  // Any earlier wait for this id ends first, so a resend starts a full new one and the blocked
  // path below leaves no entry behind.
  _sendTimeouts.erase(id);
  const Json* chat = _ws._chatPorId(chatId);
  if (chat && esDirecto(*chat) && _ws.estaBloqueado(json::optionalText(*chat, "peerUserId"))) {
    // No server will take it: failed at the next turn of the loop, before
    // any timer, and without waiting 12 s.
    postToMainLoop(_ws._alive.guard([this, chatId, id] {
      // Looked up again because this runs on a later turn of the loop: the chat found above may
      // have moved or gone by then.
      const Json* ahora = _ws._chatPorId(chatId);
      const Json* messages = ahora ? json::find(*ahora, "messages") : nullptr;
      if (_ws._disposed || !messages || !messages->is_array()) return;
      _marcarFallido(chatId, id, std::nullopt, CausaDeFallo::bloqueo);
    }));
    return;
  }
  _sendTimeouts[id] = _ws._clock.startTimer(kEsperaDeConfirmacion, [this, chatId, id] { _alVencerConfirmacion(chatId, id); });
}

void EnvioDeMensajes::_alVencerConfirmacion(const std::string& chatId, const std::string& id) {
  _sendTimeouts.erase(id);
  Json* message = _ws._mensajePorId(chatId, id);
  // The message may have been confirmed, failed or removed while the timer ran. Only one that is
  // still pending turns into a failure.
  if (!message || json::text(*message, "status") != "pending") return;
  marcarSinConfirmarEn(*message);
  // Saved after the mark, so the stored copy has the failed state and not the pending one.
  _guardarNoEnviado(chatId, *message);
  _ws._avisarMensajeDe(chatId);
  _anunciarFallo(chatId, *message);
}

// --- chat activity ---

void EnvioDeMensajes::_marcarActividad(Json& chat, const std::string& preview) {
  chat["lastMessage"] = preview;
  chat["lastMessageTime"] = "Ahora";
  chat["lastMessageAtMs"] = _ahoraMonotono();
  // The sort comes after the stamps. It can put another chat behind the same reference, so callers
  // append their copy before this call and do not use their chat afterwards.
  _ws._sortChats();
}

std::int64_t EnvioDeMensajes::_ahoraMonotono() { return siguienteMarca(_ws._clock.nowMs(), _ultimoMs); }

// --- lookups ---

void EnvioDeMensajes::_agregarPendiente(Json& chat, Json copia) {
  // Indexing a missing key creates it as null. Anything that is not a list is replaced by an empty
  // one, because appending to a map or a text would throw.
  if (!chat["messages"].is_array()) chat["messages"] = Json::array();
  chat["messages"].push_back(std::move(copia));
}

void EnvioDeMensajes::_irAlFinal() {
  if (_ws.irAlFinal) _ws.irAlFinal();
}

// --- replies ---

void EnvioDeMensajes::startReply(Json message) {
  replyingTo = std::move(message);
  _ws.notifyListeners();
}

void EnvioDeMensajes::cancelReply() {
  replyingTo.reset();
  _ws.notifyListeners();
}

// Takes the reply for one message: replyingTo is emptied even when the result is nothing for lack
// of a text id. Only what a quote needs is copied, so {"id": "a1", "sender": "Ana", "text":
// "Hola", "status": "sent"} becomes id, sender, text and type "user". Listeners are not told here;
// the sending method notifies once its copy is in the chat.
std::optional<Json> EnvioDeMensajes::_tomarRespuesta() {
  const std::optional<Json> objetivo = std::exchange(replyingTo, std::nullopt);
  if (!objetivo) return std::nullopt;
  const Json* id = json::find(*objetivo, "id");
  if (!id || !id->is_string()) return std::nullopt;
  const auto valor = [&](std::string_view key) {
    const Json* v = json::find(*objetivo, key);
    return v ? *v : Json();
  };
  Json reply{{"id", *id}, {"sender", valor("sender")}, {"text", valor("text")}};
  const Json type = valor("type");
  reply["type"] = type.is_null() ? Json("user") : type;
  if (const Json media = valor("mediaUrl"); !media.is_null()) reply["mediaUrl"] = media;
  return reply;
}

void EnvioDeMensajes::_devolverRespuesta(std::optional<Json> reply) {
  // A reply started in the meantime wins over the one being given back.
  if (!reply || replyingTo) return;
  replyingTo = std::move(reply);
  _ws.notifyListeners();
}

// --- texts and structured messages ---

void EnvioDeMensajes::sendMessage(const std::string& text, const std::vector<std::string>& mentionIds) {
  // Trimming only decides whether there is anything to send; the text itself goes out with its
  // spaces.
  if (trim(text).empty()) return;
  _ws.stopTyping();
  const std::string chatId = _ws.activeChatId;
  Json* chat = _ws._chatPorId(chatId);
  // Checked before the reply is taken, because _tomarRespuesta clears it and a send that stops
  // here would lose it.
  if (!chat) return;
  const EnvioLocal envio{_idsTemporales.deTexto(), _tomarRespuesta(), _ws.conectado()};
  Json copia = copiaDeTexto(envio, text, mentionIds);
  if (_ws.conectado()) {
    // Only a text is kept while it waits: it is what a person would retype.
    Json guardada = copia;
    // The time comes from the temporary id when one can be read from it, otherwise from the clock.
    // It is written to the stored version only, not to the copy on screen.
    guardada["createdAtMs"] = momentoDelIdTemporal(envio.id).value_or(_ws._clock.nowMs());
    _ws._guardarSinEsperar(_ws.localStore->upsertMessage(chatId, std::move(guardada)));
  }
  _agregarPendiente(*chat, std::move(copia));
  _marcarActividad(*chat, text);
  if (_ws.conectado()) {
    // The envelope carries the same id as the copy already in the chat, which is what ties a later
    // confirmation or failure to it.
    _mandarEnOrden(chatId, envio.id, sobreDeEnvio(chatId, envio.id, payloadDeTexto(text, idRespondido(envio), mentionIds)));
  } else {
    _difundirEnDemo(chatId, text);
  }
  _ws.notifyListeners();
  _irAlFinal();
  if (!_ws.conectado() && _ws.isConnected && _ws._wsClient) {
    try {
      _ws._wsClient->send(text);
    } catch (...) {
      // The demo socket is a nicety; the message is already shown.
    }
  }
}

// Demo only: repeats a text sent to a broadcast list in the chats of its recipients, found by
// name. For each name the first chat that is not a group gets the copy, so with two chats called
// "Ana" the second stays untouched.
void EnvioDeMensajes::_difundirEnDemo(const std::string& chatId, const std::string& text) {
  const Json* lista = _ws._chatPorId(chatId);
  if (!lista || !json::flag(*lista, "isBroadcast")) return;
  for (const std::string& nombre : json::textList(*lista, "recipients")) {
    for (Json& chat : _ws._chats) {
      if (json::text(chat, "name") != nombre || json::flag(chat, "isGroup")) continue;
      _agregarPendiente(chat, copiaDeTexto({_idsTemporales.deTexto(), std::nullopt, false}, text, {}));
      // The preview is written by hand because _marcarActividad sorts the chats, which would
      // reorder the list this loop is walking.
      chat["lastMessage"] = text;
      chat["lastMessageTime"] = "Ahora";
      break;
    }
  }
}

void EnvioDeMensajes::_enviarEstructurado(const std::string& chatId, Json copia, const std::string& preview,
                                              Json payload) {
  Json* chat = _ws._chatPorId(chatId);
  if (!chat) return;
  // Read before the copy is moved into the chat; the envelope below needs it.
  const std::string id = json::text(copia, "id");
  _agregarPendiente(*chat, std::move(copia));
  _marcarActividad(*chat, preview);
  // Without a connection the copy just stays in the chat and the payload is dropped.
  if (_ws.conectado()) _mandarEnOrden(chatId, id, sobreDeEnvio(chatId, id, std::move(payload)));
}

void EnvioDeMensajes::sendPoll(const NuevaEncuesta& encuesta) {
  if (!encuesta.valida() || !_ws._chatPorId(_ws.activeChatId)) return;
  const std::string chatId = _ws.activeChatId;
  // A poll answers nobody: the reply being written stays for the next message.
  const EnvioLocal envio{_ws.conectado() ? _idsTemporales.conSecuencia() : _idsTemporales.deEncuestaDeDemo(), std::nullopt,
                         _ws.conectado()};
  // The chat's copy holds the poll in its local form, while the payload holds the form the server
  // receives.
  _enviarEstructurado(chatId,
                      copiaEstructurada(envio, _ws.myUserId(), encuesta.question, "poll",
                                        encuesta.comoEncuestaLocal().toMap(), _ws._clock.nowMs()),
                      vistaPreviaDeEncuesta(encuesta.question), payloadDeEncuesta(encuesta));
  _ws.notifyListeners();
  _irAlFinal();
}

void EnvioDeMensajes::enviarEvento(const Evento& evento) {
  // Validity and chat are tested before _tomarRespuesta, so a rejected event leaves the reply
  // being written in place. The location below follows the same order.
  if (!evento.valido() || !_ws._chatPorId(_ws.activeChatId)) return;
  const std::string chatId = _ws.activeChatId;
  const EnvioLocal envio{_idsTemporales.conSecuencia(), _tomarRespuesta(), _ws.conectado()};
  _enviarEstructurado(chatId,
                      copiaEstructurada(envio, _ws.myUserId(), textoDeEvento(evento), "event", evento.toMap(),
                                        _ws._clock.nowMs()),
                      vistaPreviaDeEvento(evento.title), payloadDeEvento(evento, idRespondido(envio)));
  _ws.notifyListeners();
  _irAlFinal();
}

void EnvioDeMensajes::enviarUbicacion(const Ubicacion& ubicacion) {
  if (!ubicacion.valida() || !_ws._chatPorId(_ws.activeChatId)) return;
  const std::string chatId = _ws.activeChatId;
  const EnvioLocal envio{_idsTemporales.conSecuencia(), _tomarRespuesta(), _ws.conectado()};
  // Unlike an event, a location uses the same map for the chat's copy and for the server.
  _enviarEstructurado(chatId,
                      copiaEstructurada(envio, _ws.myUserId(), textoDeUbicacion(ubicacion), "location",
                                        ubicacion.aPayload(), _ws._clock.nowMs()),
                      vistaPreviaDeUbicacion(ubicacion.address), payloadDeUbicacion(ubicacion, idRespondido(envio)));
  _ws.notifyListeners();
  _irAlFinal();
}

void EnvioDeMensajes::compartirContactos(const std::vector<Json>& contactos) {
  const std::string chatId = _ws.activeChatId;
  if (!_ws._chatPorId(chatId)) return;
  bool alguno = false;
  for (const Json& contacto : contactos) {
    const std::string id = json::text(contacto, "id");
    const std::string name(trim(json::text(contacto, "name")));
    // A nameless contact is skipped in both modes. One without an id is skipped only when
    // connected, because the payload identifies the person by userId.
    if (name.empty() || (_ws.conectado() && id.empty())) continue;
    ContactoCompartido compartido;
    compartido.userId = id;
    compartido.name = name;
    compartido.username = textoRecortado(contacto, "username");
    compartido.avatarUrl = textoRecortado(contacto, "avatarUrl");
    compartido.phone = textoRecortado(contacto, "phone");
    // Without the test for an empty id, a demo contact with no id could match a user id that is
    // empty too.
    compartido.isMe = !id.empty() && _ws.myUserId() == id;
    compartido.available = true;
    // Only the first contact can carry the reply: taking it clears it.
    const EnvioLocal envio{_idsTemporales.conSecuencia(), _tomarRespuesta(), _ws.conectado()};
    _enviarEstructurado(chatId,
                        copiaEstructurada(envio, _ws.myUserId(), textoDeContacto(name), "contact", compartido.toMap(),
                                          _ws._clock.nowMs()),
                        vistaPreviaDeContacto(name), payloadDeContacto(id, name, idRespondido(envio)));
    alguno = true;
  }
  // When every contact was skipped nothing changed, so listeners are not told and the view does
  // not scroll. Otherwise one notice covers them all.
  if (!alguno) return;
  _ws.notifyListeners();
  _irAlFinal();
}

void EnvioDeMensajes::sendSticker(const std::string& mediaUrl) {
  const std::string chatId = _ws.activeChatId;
  Json* chat = _ws._chatPorId(chatId);
  // Stickers do nothing in the demo workspace. As in the other sends, leaving here happens before
  // the reply is taken.
  if (!_ws.conectado() || mediaUrl.empty() || !chat) return;
  // The preview is stamped with the wall clock and keeps its time text.
  const EnvioLocal envio{_idsTemporales.conSecuencia(), _tomarRespuesta(), true};
  _agregarPendiente(*chat, copiaDeSticker(envio, mediaUrl));
  (*chat)["lastMessage"] = "[Sticker]";
  (*chat)["lastMessageAtMs"] = _ws._clock.nowMs();
  // Sorted by hand since _marcarActividad is not used here. The chat pointer is not used past this
  // point.
  _ws._sortChats();
  _mandarEnOrden(chatId, envio.id, sobreDeEnvio(chatId, envio.id, payloadDeSticker(mediaUrl, idRespondido(envio))));
  _ws.notifyListeners();
}

}  // namespace zavilo
