// Sends that failed: marking and storing them, telling the user once while
// the chat is open, retrying without sending anything twice, cancelling an
// upload, and removing an unsent message everywhere.

#include <algorithm>
#include <filesystem>
#include <utility>

#include "core/network/connectivity.h"
#include "features/multimedia/services/directorios_propios.h"
#include "features/workspace/domain/models/vista_previa.h"
#include "features/workspace/presentation/controllers/envio/marcas_de_fallo.h"
#include "features/workspace/presentation/controllers/envio/sobre_de_envio.h"
#include "features/workspace/presentation/controllers/trabajo_de_adjunto.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// Only a non-empty string counts as an uploaded attachment; a missing, null or empty "mediaUrl"
// does not. retrySend uses this to choose between uploading at once and asking the server first.
bool tieneMedia(const Json& message) {
  const Json* url = json::find(message, "mediaUrl");
  return url && url->is_string() && !url->get_ref<const std::string&>().empty();
}

// The name of a file path: what follows its last "/" or "\".
std::string nombreDeRuta(const std::string& path) {
  // For "fotos/playa.jpg" the cut is at 5 and the name is "playa.jpg"; a path without separators
  // is its own name.
  const auto corte = path.find_last_of("/\\");
  return corte == std::string::npos ? path : path.substr(corte + 1);
}

}  // namespace

// --- marking, storing, announcing ---

void EnvioDeMensajes::_marcarFallido(const std::string& chatId, const std::string& id,
                                         std::optional<FalloDeEnvio> fallo, std::optional<CausaDeFallo> causa,
                                         std::optional<std::string> motivo) {
  Json* message = _ws._mensajePorId(chatId, id);
  if (!message) return;
  // A message that had already failed is stored and redrawn again, but the user hears of it only
  // on the first change to failed.
  const bool yaFallido = marcarFallidoEn(*message, fallo, causa, motivo);
  _guardarNoEnviado(chatId, *message);
  _ws._avisarMensajeDe(chatId);
  if (!yaFallido) _anunciarFallo(chatId, *message);
}

void EnvioDeMensajes::_guardarNoEnviado(const std::string& chatId, const Json& message) {
  _ws._guardarSinEsperar(_ws.localStore->upsertMessage(chatId, copiaNoEnviadaParaGuardar(message, _ws._clock.nowMs())));
}

void EnvioDeMensajes::_anunciarFallo(const std::string& chatId, const Json& message) {
  // A cancelled send stays marked and stored as failed, but it is not announced.
  if (_ws._disposed || json::text(message, "falloCodigo") == "cancelado") return;
  const auto id = json::optionalText(message, "id");
  if (!id) return;
  if (anunciarSinConsultar(message, _ws.isConnected)) {
    _avisarFallo(chatId, *id);
    return;
  }
  spawn(_anunciarTrasConsultar(chatId, *id), "[envio] ");
}

// The ids are taken by value because the caller's strings may be gone when the coroutine resumes.
Task<> EnvioDeMensajes::_anunciarTrasConsultar(std::string chatId, std::string id) {
  auto vivo = _ws._alive.token();
  std::optional<bool> hayRed;
  try {
    Task<std::optional<bool>> consulta = consultarInternet ? consultarInternet() : hayInternet();
    hayRed = co_await consulta;
  } catch (...) {
    // A check that fails tells nothing.
  }
  // The controller may have been destroyed during the wait, so the token is tested before any
  // member is touched.
  if (!vivo) co_return;
  // The message is looked up again because the chat may have changed meanwhile. It is stored again
  // only if the result of the check altered it.
  if (Json* message = _ws._mensajePorId(chatId, id); message && aplicarConsultaDeInternet(*message, hayRed)) {
    _guardarNoEnviado(chatId, *message);
  }
  _avisarFallo(chatId, id);
}

void EnvioDeMensajes::_avisarFallo(const std::string& chatId, const std::string& id) {
  // A failure in a chat that is not open is kept on the message without a notice.
  if (_ws._disposed || chatId != _ws.activeChatId || !_ws.explicarFallo) return;
  const Json* message = _ws._mensajePorId(chatId, id);
  // During the internet check the message may have been retried or removed; only one that is still
  // failed is explained.
  if (!message || json::text(*message, "status") != "failed") return;
  _ws.explicarFallo(chatId, id, fraseDeFalloDe(*message));
}

bool EnvioDeMensajes::esNoEnviado(const Json& message) { return esMensajeNoEnviado(message); }

std::optional<std::string> EnvioDeMensajes::fraseDeFalloDeMensaje(const std::string& id) const {
  const Json* message = _primeroDelChatAbierto(id);
  if (!message || json::text(*message, "status") != "failed") return std::nullopt;
  return fraseDeFalloDe(*message);
}

// The pointer leads into the chat's own list, so it must not be kept once messages are added or
// removed.
const Json* EnvioDeMensajes::_primeroDelChatAbierto(const std::string& id) const {
  const Json* chat = _ws._chatPorId(_ws.activeChatId);
  if (!chat) return nullptr;
  for (const Json& message : json::list(*chat, "messages"))
    if (json::optionalText(message, "id") == id) return &message;
  return nullptr;
}

// --- retry ---

void EnvioDeMensajes::reintentarOExplicar(const std::string& id) {
  const Json* message = _primeroDelChatAbierto(id);
  if (!message || json::text(*message, "status") != "failed") return;
  // A message without a recognised code is retried; only a known code that rules out a retry leads
  // to the explanation instead.
  const auto codigo = codigoDeFalloDesde(json::optionalText(*message, "falloCodigo"));
  if (!codigo || permiteReintento(*codigo)) {
    retrySend(id);
    return;
  }
  if (_ws.explicarFallo) _ws.explicarFallo(_ws.activeChatId, id, fraseDeFalloDe(*message));
}

// A retry usually passes here twice. The first pass sets the message to pending and starts
// _verificarYReintentar; if the server did not have it, that method puts the id in
// _reintentosManuales and calls back, and the second pass sends it.
void EnvioDeMensajes::retrySend(const std::string& id) {
  if (!_ws.conectado()) return;
  const std::string chatId = _ws.activeChatId;
  Json* message = _ws._mensajePorId(chatId, id);
  if (!message) return;
  // An attachment whose upload never finished cannot be on the server: it
  // is uploaded again at once. One that was uploaded may have reached the
  // server with its message, so it is checked first like any other kind.
  const bool adjunto = esAdjunto(*message);
  if (adjunto && !tieneMedia(*message)) {
    _reintentarAdjunto(chatId, id, false);
    return;
  }
  // Erasing uses up the permission left by the check, so a later retry of the same message asks
  // the server again.
  if (_reintentosManuales.erase(id)) {
    if (adjunto) _reintentarAdjunto(chatId, id, true);
    else _reenviar(chatId, id);
    return;
  }
  // While a check is running, further taps do nothing; the check itself decides whether to send.
  if (_verificando.contains(id)) return;
  (*message)["status"] = "pending";
  borrarCausa(*message);
  _ws._avisarMensajeDe(chatId);
  spawn(_verificarYReintentar(chatId, id), "[envio] ");
}

void EnvioDeMensajes::_reenviar(const std::string& chatId, const std::string& id) {
  Json* message = _ws._mensajePorId(chatId, id);
  if (!message) return;
  // The payload is rebuilt from the message before its status changes; if that is impossible, the
  // message goes back to failed and nothing is queued.
  const auto payload = payloadParaReintentar(*message);
  if (!payload) {
    _marcarFallido(chatId, id);
    return;
  }
  (*message)["status"] = "pending";
  if (json::text(*message, "type") == "user") _guardarNoEnviado(chatId, *message);
  _mandarEnOrden(chatId, id, sobreDeEnvio(chatId, id, *payload));
  _ws._avisarMensajeDe(chatId);
}

// Fetches what the chat has received since the last reliable point, then looks at the message
// again. If it is still unsent under its temporary id, it is sent when its chat is open and marked
// failed otherwise.
Task<> EnvioDeMensajes::_verificarYReintentar(std::string chatId, std::string id) {
  if (!_verificando.insert(id).second) co_return;
  auto vivo = _ws._alive.token();
  try {
    if (const auto since = _desdeParaVerificar(chatId, id); _ws.conectado() && _ws._chatPorId(chatId)) {
      Task<> traida = _ws._traerNuevos(chatId, since);
      co_await traida;
    }
  } catch (...) {
    // Without an answer there is nothing to go by: the message is sent again.
  }
  if (!vivo) co_return;
  // The id is released before any of the exits below; left in the set, it would block every later
  // check of this message.
  _verificando.erase(id);
  Json* message = _ws._mensajePorId(chatId, id);
  // A message no longer found under this id gives an empty status and stops below, so one removed
  // during the check is not sent.
  const std::string status = message ? json::text(*message, "status") : std::string();
  if (status != "pending" && status != "failed") co_return;  // the server had it
  // retrySend works only on the open chat. If the user has moved to another one, the message
  // returns to failed there, without a notice, and can be retried later.
  if (chatId == _ws.activeChatId) {
    _reintentosManuales.insert(id);
    retrySend(id);
    co_return;
  }
  bool cambio = false;
  // The chat is certain to exist: the message was found in it above and nothing has suspended
  // since.
  for (Json& copia : (*_ws._chatPorId(chatId))["messages"]) {
    if (json::optionalText(copia, "id") != id || json::text(copia, "status") != "pending") continue;
    copia["status"] = "failed";
    anotarCausa(copia, causaDeFalloDe(copia), std::nullopt);
    _guardarNoEnviado(chatId, copia);
    cambio = true;
  }
  if (cambio) _ws._avisarMensajeDe(chatId);
}

// Returns the time from which to fetch, or nothing when no earlier message can serve. With a send
// time of 5000 and confirmed messages before it at 4000 and 6000, the walk back skips 6000 and
// returns 4000.
std::optional<std::int64_t> EnvioDeMensajes::_desdeParaVerificar(const std::string& chatId,
                                                                      const std::string& id) const {
  const Json* chat = _ws._chatPorId(chatId);
  if (!chat) return std::nullopt;
  const Json& messages = json::list(*chat, "messages");
  const auto copia = std::find_if(messages.begin(), messages.end(),
                                  [&](const Json& message) { return json::optionalText(message, "id") == id; });
  if (copia == messages.end()) return std::nullopt;
  // Messages confirmed after this one was written are placed before it
  // while it waits; their time says nothing about where the server may
  // have put this one. Only a message no newer than the send bounds the
  // fetch (the temporary id holds the send's time).
  const std::optional<std::int64_t> enviado = momentoDelIdTemporal(id);
  for (auto it = copia; it != messages.begin();) {
    --it;
    const std::string status = json::text(*it, "status");
    // Unsent messages are passed over because the server has not confirmed them.
    if (status == "pending" || status == "failed") continue;
    const Json* creado = json::find(*it, "createdAtMs");
    if (!creado || !creado->is_number()) continue;
    const std::int64_t ms = *json::asInteger(*creado);
    // If the id holds no time, the nearest confirmed message before this one is taken.
    if (!enviado || ms <= *enviado) return ms;
  }
  return std::nullopt;
}

void EnvioDeMensajes::_reintentarAdjunto(const std::string& chatId, const std::string& id, bool trasVerificar) {
  Json* message = _ws._mensajePorId(chatId, id);
  if (!message) return;
  const std::string status = json::text(*message, "status");
  // Pending is accepted only after the check, because retrySend itself set that status before
  // starting it. Otherwise a pending attachment is already on its way and is left alone.
  if (status != "failed" && !(trasVerificar && status == "pending")) return;
  _sendTimeouts.erase(id);
  std::shared_ptr<TrabajoDeAdjunto> trabajo;
  // The job still in memory is reused; without one, it is rebuilt from the fields saved in the
  // message.
  if (auto it = _envios.find(id); it != _envios.end()) trabajo = it->second;
  else trabajo = _envioDesdeElMensaje(chatId, *message);
  if (!trabajo) {
    _marcarFallido(chatId, id, falloSinFuente());
    return;
  }
  if (trabajo->corte) return;  // its upload is still running
  spawn(_enviarAdjunto(std::move(trabajo)), "[adjunto] ");
}

std::shared_ptr<EnvioDeMensajes::TrabajoDeAdjunto> EnvioDeMensajes::_envioDesdeElMensaje(
    const std::string& chatId, const Json& message) const {
  const std::string id = json::text(message, "id");
  SobreDeAdjunto sobre = sobreDeAdjunto(chatId, id, datosDeAdjuntoDe(message));
  // The uploaded address is tried before the local file, so a finished upload is not repeated and
  // the retry works even if the file has been deleted.
  if (tieneMedia(message)) {
    const std::string url = json::text(message, "mediaUrl");
    auto trabajo = std::make_shared<TrabajoDeAdjunto>(id, chatId, yaSubido(url), std::move(sobre));
    trabajo->mediaUrl = url;
    return trabajo;
  }
  // A path written by a map that came from elsewhere must not make this
  // device upload someone else's file: only files of our own folders go.
  const Json* localPath = json::find(message, "localPath");
  if (!localPath || !localPath->is_string()) return nullptr;
  const std::string path = localPath->get<std::string>();
  if (!DirectoriosPropios::delUsuario().contiene(path)) return nullptr;
  // With an error code, file_size does not throw; a file that is gone yields no job, and the
  // caller marks the message as having no source.
  std::error_code error;
  const auto peso = std::filesystem::file_size(path, error);
  if (error) return nullptr;
  auto trabajo = std::make_shared<TrabajoDeAdjunto>(
      id, chatId,
      subidaDeArchivo(_ws.repository, path, nombreDeRuta(path), json::optionalInteger(message, "recorteDesdeMs"),
                      json::optionalInteger(message, "recorteHastaMs")),
      std::move(sobre));
  trabajo->peso = static_cast<std::int64_t>(peso);
  return trabajo;
}

// --- cancel and remove ---

void EnvioDeMensajes::cancelarEnvio(const std::string& id) {
  // This only signals a running upload. The job stays in _envios, and without a "corte" there is
  // nothing to stop.
  auto it = _envios.find(id);
  if (it != _envios.end() && it->second->corte) it->second->corte->cortar();
}

void EnvioDeMensajes::quitarMensajeNoEnviado(const std::string& id) {
  const std::string chatId = _ws.activeChatId;
  const Json* message = _ws._mensajePorId(chatId, id);
  // A message that was already sent is never removed here.
  if (!message || !esMensajeNoEnviado(*message)) return;
  // Dropping the job cuts its upload.
  _envios.erase(id);
  _sendTimeouts.erase(id);
  // The id is withdrawn from the chat's turn and from the socket client before the message
  // disappears, so that neither keeps working for a message that no longer exists.
  _soltarTurno(chatId, id);
  if (_ws._wsClient) _ws._wsClient->descartarEnvio(id);
  _ws._quitadosLocalmente.insert(id);
  _ws.seleccion.quitar(id);
  Json* chat = _ws._chatPorId(chatId);
  Json& messages = (*chat)["messages"];
  auto it = std::find_if(messages.begin(), messages.end(),
                         [&](const Json& held) { return json::optionalText(held, "id") == id; });
  if (it == messages.end()) return;
  // This must be known before the erase, which invalidates the iterator.
  const bool eraElUltimo = std::next(it) == messages.end();
  messages.erase(it);
  // The chat's summary follows its last message. Removing B from A, B shows A's label and time;
  // removing A leaves the summary as it is.
  if (eraElUltimo) {
    const Json* nuevo = messages.empty() ? nullptr : &messages.back();
    (*chat)["lastMessage"] = nuevo ? etiquetaDeMensaje(*nuevo) : std::string();
    (*chat)["lastMessageTime"] = nuevo ? json::text(*nuevo, "time") : std::string();
    const Json* creado = nuevo ? json::find(*nuevo, "createdAtMs") : nullptr;
    // An emptied chat, or a new last message without a numeric time, keeps the old time and so its
    // place in the list.
    if (creado && creado->is_number()) {
      (*chat)["lastMessageAtMs"] = *json::asInteger(*creado);
      _ws._sortChats();
    }
    _ws._persistChat(chatId);
  }
  _ws._guardarSinEsperar(_ws.localStore->deleteMessage(chatId, id));
  _ws.avisoMensajes.avisar(chatId);
  _ws.avisoListaDeChats.avisar();
}

}  // namespace zavilo
