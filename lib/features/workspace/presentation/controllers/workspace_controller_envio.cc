// Sending without an upload: the per-chat ordered send queue and its 12 s
// confirmation timer, the activity stamp of a chat, the reply being written,
// and the texts, polls, events, locations, contacts and stickers themselves.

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

// Each send builds a local copy under a temporary id, appends it to the chat, refreshes the chat's
// preview and, when connected, passes an envelope to _turnos. _despacharTurnos hands ready
// envelopes to the socket and arms a timer per message in _sendTimeouts. If the timer runs out
// while the copy is still pending, the copy is marked unconfirmed, stored and announced. The sends
// share replyingTo, which is cleared by whichever send takes it, and _chats. Sorting _chats can
// leave a chat pointer on another chat's map, so after the sort the code works from the chat id.
constexpr Millis kEsperaDeConfirmacion{12'000};

// A contact's optional field: its text form trimmed, left out when empty.
std::optional<std::string> textoRecortado(const Json& contacto, std::string_view key) {
  const std::string valor(trim(json::text(contacto, key)));
  if (valor.empty()) return std::nullopt;
  return valor;
}

// True when none of the three flags is set. Only in such a chat does a block on peerUserId settle
// the fate of a send, so groups, broadcast lists and the self chat get the ordinary timer.
bool esDirecto(const Json& chat) {
  return !json::flag(chat, "isGroup") && !json::flag(chat, "isBroadcast") && !json::flag(chat, "isSelf");
}

}  // namespace

// --- the queue ---

void WorkspaceController::_reservarTurno(const std::string& chatId, const std::string& id) {
  // Only takes the place. Nothing is dispatched here; that happens when _mandarEnOrden fills the
  // place or _soltarTurno gives it up.
  _turnos.reservar(chatId, id);
}

// Sends that are ready at once, such as texts and polls, come straight here without
// _reservarTurno. The envelope must be in the queue before the dispatch, or this message would
// miss its own round.
void WorkspaceController::_mandarEnOrden(const std::string& chatId, const std::string& id, Json sobre) {
  _turnos.llenar(chatId, id, std::move(sobre));
  _despacharTurnos(chatId);
}

// For a place whose envelope will not come. The dispatch afterwards gives the sends queued behind
// it their chance, since no other call here would wake them.
void WorkspaceController::_soltarTurno(const std::string& chatId, const std::string& id) {
  _turnos.soltar(chatId, id);
  _despacharTurnos(chatId);
}

void WorkspaceController::_despacharTurnos(const std::string& chatId) {
  // After dispose the places stay where they are: nothing is handed over.
  if (_disposed) return;
  for (ColaDeEnvios::Listo& listo : _turnos.tomarListos(chatId)) {
    // Without a socket client the envelope is dropped, yet the timer below is still armed, so the
    // message ends as unconfirmed instead of staying pending for good. Arming at this point also
    // means the 12 s run from the hand-over and not from the time spent in the queue.
    if (_wsClient) _wsClient->sendJson(listo.sobre);
    _armSendTimeout(chatId, listo.id);
  }
}

void WorkspaceController::_armSendTimeout(const std::string& chatId, const std::string& id) {
  // Drops any earlier timer of the same message first, so that the blocked branch below, which
  // returns without arming one, leaves none running.
  _sendTimeouts.erase(id);
  const Json* chat = _chatPorId(chatId);
  if (chat && esDirecto(*chat) && estaBloqueado(json::optionalText(*chat, "peerUserId"))) {
    // No server will take it: failed at the next turn of the loop, before
    // any timer, and without waiting 12 s.
    postToMainLoop(_alive.guard([this, chatId, id] {
      // Looked up again by id: between posting and running, the chat may have been removed or
      // moved within _chats, so the pointer found above cannot be captured.
      const Json* ahora = _chatPorId(chatId);
      const Json* messages = ahora ? json::find(*ahora, "messages") : nullptr;
      if (_disposed || !messages || !messages->is_array()) return;
      _marcarFallido(chatId, id, std::nullopt, CausaDeFallo::bloqueo);
    }));
    return;
  }
  _sendTimeouts[id] = _clock.startTimer(kEsperaDeConfirmacion, [this, chatId, id] { _alVencerConfirmacion(chatId, id); });
}

void WorkspaceController::_alVencerConfirmacion(const std::string& chatId, const std::string& id) {
  _sendTimeouts.erase(id);
  Json* message = _mensajePorId(chatId, id);
  // A message that is gone or has left "pending" was settled in the meantime. Without this check a
  // late timer would turn a settled message into a failed one.
  if (!message || json::text(*message, "status") != "pending") return;
  marcarSinConfirmarEn(*message);
  _guardarNoEnviado(chatId, *message);
  _avisarMensajeDe(chatId);
  _anunciarFallo(chatId, *message);
}

// --- chat activity ---

void WorkspaceController::_marcarActividad(Json& chat, const std::string& preview) {
  // Callers must be done with their chat pointer once this returns: the sort at the end can move
  // another chat into the place it points to. All three fields are written before the sort, which
  // needs the new time to place the chat.
  chat["lastMessage"] = preview;
  chat["lastMessageTime"] = "Ahora";
  chat["lastMessageAtMs"] = _ahoraMonotono();
  _sortChats();
}

// The stamp depends on _ultimoMs as well as on the wall clock, unlike the one in sendSticker,
// which is the bare clock reading.
std::int64_t WorkspaceController::_ahoraMonotono() { return siguienteMarca(_clock.nowMs(), _ultimoMs); }

// --- lookups ---

Json* WorkspaceController::_mensajePorId(const std::string& chatId, const std::string& id) {
  // The result points into the chat's own list, so it holds only until that list or _chats
  // changes. Null covers an unknown chat, a missing or non-array list and an id that is not there.
  Json* chat = _chatPorId(chatId);
  if (!chat) return nullptr;
  auto messages = chat->find("messages");
  if (messages == chat->end() || !messages->is_array()) return nullptr;
  for (Json& message : *messages) {
    // Only string ids can match; a numeric 7 is not taken for "7".
    const Json* valor = json::find(message, "id");
    if (valor && valor->is_string() && valor->get_ref<const std::string&>() == id) return &message;
  }
  return nullptr;
}

void WorkspaceController::_agregarPendiente(Json& chat, Json copia) {
  // Indexing creates a missing key as null, so an absent list and one of the wrong type both end
  // up as an empty array before the append.
  if (!chat["messages"].is_array()) chat["messages"] = Json::array();
  chat["messages"].push_back(std::move(copia));
}

void WorkspaceController::_irAlFinal() {
  if (irAlFinal) irAlFinal();
}

// --- replies ---

void WorkspaceController::startReply(Json message) {
  replyingTo = std::move(message);
  notifyListeners();
}

void WorkspaceController::cancelReply() {
  replyingTo.reset();
  notifyListeners();
}

std::optional<Json> WorkspaceController::_tomarRespuesta() {
  // The reply is cleared before it is checked, so one without a usable string id is discarded as
  // well. No notification is sent from here: the sending method does that once its message is in
  // place.
  const std::optional<Json> objetivo = std::exchange(replyingTo, std::nullopt);
  if (!objetivo) return std::nullopt;
  const Json* id = json::find(*objetivo, "id");
  if (!id || !id->is_string()) return std::nullopt;
  const auto valor = [&](std::string_view key) {
    const Json* v = json::find(*objetivo, key);
    return v ? *v : Json();
  };
  // A reduced quote, not the whole message. Given only id "m1" and text "hola", it yields a null
  // sender, type "user" and no mediaUrl key.
  Json reply{{"id", *id}, {"sender", valor("sender")}, {"text", valor("text")}};
  const Json type = valor("type");
  reply["type"] = type.is_null() ? Json("user") : type;
  if (const Json media = valor("mediaUrl"); !media.is_null()) reply["mediaUrl"] = media;
  return reply;
}

void WorkspaceController::_devolverRespuesta(std::optional<Json> reply) {
  // A reply started in the meantime wins over the one being given back.
  if (!reply || replyingTo) return;
  replyingTo = std::move(reply);
  notifyListeners();
}

// --- texts and structured messages ---

void WorkspaceController::sendMessage(const std::string& text, const std::vector<std::string>& mentionIds) {
  // Trimming only decides whether there is anything to send; the text itself goes out with its
  // spaces.
  if (trim(text).empty()) return;
  stopTyping();
  const std::string chatId = activeChatId;
  Json* chat = _chatPorId(chatId);
  if (!chat) return;
  // Comes after the chat check because taking the reply clears it: an unknown chat must not cost
  // the user the quote.
  const EnvioLocal envio{_idsTemporales.deTexto(), _tomarRespuesta(), conectado()};
  Json copia = copiaDeTexto(envio, text, mentionIds);
  if (conectado()) {
    // Only a text is kept while it waits: it is what a person would retype.
    Json guardada = copia;
    // Only the stored copy gets this field, taken from the moment inside the temporary id, or from
    // the clock when the id yields none.
    guardada["createdAtMs"] = momentoDelIdTemporal(envio.id).value_or(_clock.nowMs());
    _guardarSinEsperar(localStore->upsertMessage(chatId, std::move(guardada)));
  }
  // Append first, then stamp: _marcarActividad sorts the list, and chat may not be used after it.
  _agregarPendiente(*chat, std::move(copia));
  _marcarActividad(*chat, text);
  if (conectado()) {
    _mandarEnOrden(chatId, envio.id, sobreDeEnvio(chatId, envio.id, payloadDeTexto(text, idRespondido(envio), mentionIds)));
  } else {
    _difundirEnDemo(chatId, text);
  }
  notifyListeners();
  _irAlFinal();
  // Reached only outside a real session while the demo socket is up. It carries the bare text,
  // with no envelope, queue or timer.
  if (!conectado() && isConnected && _wsClient) {
    try {
      _wsClient->send(text);
    } catch (...) {
      // The demo socket is a nicety; the message is already shown.
    }
  }
}

void WorkspaceController::_difundirEnDemo(const std::string& chatId, const std::string& text) {
  const Json* lista = _chatPorId(chatId);
  if (!lista || !json::flag(*lista, "isBroadcast")) return;
  // Recipients are matched by name, and the break stops at the first chat that is not a group.
  // With two such chats of the same name, only the earlier one gets the copy. Each copy has its
  // own temporary id and no reply, and the order of the chats is left alone.
  for (const std::string& nombre : json::textList(*lista, "recipients")) {
    for (Json& chat : _chats) {
      if (json::text(chat, "name") != nombre || json::flag(chat, "isGroup")) continue;
      _agregarPendiente(chat, copiaDeTexto({_idsTemporales.deTexto(), std::nullopt, false}, text, {}));
      chat["lastMessage"] = text;
      chat["lastMessageTime"] = "Ahora";
      break;
    }
  }
}

void WorkspaceController::_enviarEstructurado(const std::string& chatId, Json copia, const std::string& preview,
                                              Json payload) {
  Json* chat = _chatPorId(chatId);
  if (!chat) return;
  // Read before copia is moved into the list; the envelope has to carry the same id as the local
  // copy.
  const std::string id = json::text(copia, "id");
  _agregarPendiente(*chat, std::move(copia));
  _marcarActividad(*chat, preview);
  // Does not notify, so compartirContactos can add several messages and refresh the listeners
  // once.
  if (conectado()) _mandarEnOrden(chatId, id, sobreDeEnvio(chatId, id, std::move(payload)));
}

void WorkspaceController::sendPoll(const NuevaEncuesta& encuesta) {
  // Both checks come before anything is created, so a refused poll leaves no trace in the chat.
  if (!encuesta.valida() || !_chatPorId(activeChatId)) return;
  const std::string chatId = activeChatId;
  // A poll answers nobody: the reply being written stays for the next message.
  const EnvioLocal envio{conectado() ? _idsTemporales.conSecuencia() : _idsTemporales.deEncuestaDeDemo(), std::nullopt,
                         conectado()};
  _enviarEstructurado(chatId,
                      copiaEstructurada(envio, myUserId(), encuesta.question, "poll",
                                        encuesta.comoEncuestaLocal().toMap(), _clock.nowMs()),
                      vistaPreviaDeEncuesta(encuesta.question), payloadDeEncuesta(encuesta));
  notifyListeners();
  _irAlFinal();
}

void WorkspaceController::enviarEvento(const Evento& evento) {
  // Checked before _tomarRespuesta, so an invalid event or a missing chat leaves the reply in
  // place.
  if (!evento.valido() || !_chatPorId(activeChatId)) return;
  const std::string chatId = activeChatId;
  const EnvioLocal envio{_idsTemporales.conSecuencia(), _tomarRespuesta(), conectado()};
  _enviarEstructurado(chatId,
                      copiaEstructurada(envio, myUserId(), textoDeEvento(evento), "event", evento.toMap(),
                                        _clock.nowMs()),
                      vistaPreviaDeEvento(evento.title), payloadDeEvento(evento, idRespondido(envio)));
  notifyListeners();
  _irAlFinal();
}

void WorkspaceController::enviarUbicacion(const Ubicacion& ubicacion) {
  // As with events, an invalid location must return before the reply is taken.
  if (!ubicacion.valida() || !_chatPorId(activeChatId)) return;
  const std::string chatId = activeChatId;
  const EnvioLocal envio{_idsTemporales.conSecuencia(), _tomarRespuesta(), conectado()};
  _enviarEstructurado(chatId,
                      copiaEstructurada(envio, myUserId(), textoDeUbicacion(ubicacion), "location",
                                        ubicacion.aPayload(), _clock.nowMs()),
                      vistaPreviaDeUbicacion(ubicacion.address), payloadDeUbicacion(ubicacion, idRespondido(envio)));
  notifyListeners();
  _irAlFinal();
}

void WorkspaceController::compartirContactos(const std::vector<Json>& contactos) {
  const std::string chatId = activeChatId;
  if (!_chatPorId(chatId)) return;
  bool alguno = false;
  for (const Json& contacto : contactos) {
    const std::string id = json::text(contacto, "id");
    const std::string name(trim(json::text(contacto, "name")));
    // A name is required in any case, an id only when connected. Given a blank name, a name
    // without id, and a complete contact, a connected client sends just the third, while offline
    // the second is added too.
    if (name.empty() || (conectado() && id.empty())) continue;
    ContactoCompartido compartido;
    compartido.userId = id;
    compartido.name = name;
    compartido.username = textoRecortado(contacto, "username");
    compartido.avatarUrl = textoRecortado(contacto, "avatarUrl");
    compartido.phone = textoRecortado(contacto, "phone");
    // The empty check keeps a contact without id from counting as the user when myUserId() is
    // empty as well.
    compartido.isMe = !id.empty() && myUserId() == id;
    compartido.available = true;
    // Only the first contact can carry the reply: taking it clears it.
    const EnvioLocal envio{_idsTemporales.conSecuencia(), _tomarRespuesta(), conectado()};
    _enviarEstructurado(chatId,
                        copiaEstructurada(envio, myUserId(), textoDeContacto(name), "contact", compartido.toMap(),
                                          _clock.nowMs()),
                        vistaPreviaDeContacto(name), payloadDeContacto(id, name, idRespondido(envio)));
    alguno = true;
  }
  // If every contact was skipped, nothing changed and the listeners are left alone.
  if (!alguno) return;
  notifyListeners();
  _irAlFinal();
}

void WorkspaceController::sendSticker(const std::string& mediaUrl) {
  const std::string chatId = activeChatId;
  Json* chat = _chatPorId(chatId);
  // Stickers have no offline form: without a session nothing is added, and the reply stays because
  // it is taken further down.
  if (!conectado() || mediaUrl.empty() || !chat) return;
  // The preview is stamped with the wall clock and keeps its time text.
  const EnvioLocal envio{_idsTemporales.conSecuencia(), _tomarRespuesta(), true};
  _agregarPendiente(*chat, copiaDeSticker(envio, mediaUrl));
  (*chat)["lastMessage"] = "[Sticker]";
  (*chat)["lastMessageAtMs"] = _clock.nowMs();
  // Last use of chat is above; from here on only chatId is used, as the sort may have moved the
  // chat.
  _sortChats();
  _mandarEnOrden(chatId, envio.id, sobreDeEnvio(chatId, envio.id, payloadDeSticker(mediaUrl, idRespondido(envio))));
  notifyListeners();
}

}  // namespace zavilo
