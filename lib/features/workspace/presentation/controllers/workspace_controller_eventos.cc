// Realtime events about messages: new, refused and updated messages, the
// confirmation of this client's sends, receipts, read sync, typing and
// presence. All of them but a few odd cases are quiet: they signal the keyed
// notifiers of the chat or person and leave the full notification out.

#include <algorithm>
#include <cstddef>

#include "core/config/api_config.h"
#include "core/media/precarga_de_medio.h"
#include "core/runtime/debug_log.h"
#include "core/utils/utf16.h"
#include "features/workspace/data/answer_reading.h"
#include "features/workspace/domain/models/causa_de_fallo.h"
#include "features/workspace/domain/models/vista_previa_de_chat.h"
#include "features/workspace/presentation/controllers/eventos_de_mensaje.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/historial_de_mensajes.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// Voice notes preloaded when a chat's history has loaded.
constexpr std::size_t kNotasAPrecargar = 20;

// The message where it goes in time, as the list holds it.
const Json& insertarEnSuLugar(Json& mensajes, Json mensaje) {
  const std::size_t posicion = posicionCronologica(mensajes, json::optionalInteger(mensaje, "createdAtMs"));
  return *mensajes.insert(mensajes.cbegin() + static_cast<std::ptrdiff_t>(posicion), std::move(mensaje));
}

Json& mensajesDe(Json& chat) {
  Json& mensajes = chat["messages"];
  if (!mensajes.is_array()) mensajes = Json::array();
  return mensajes;
}

// A message map of the server, without the keys only this device writes.
Json delServidor(Json payload) {
  answer::dropClientOnlyKeys(payload);
  return payload;
}

}  // namespace

// --- "message.new" ---

bool WorkspaceController::_alLlegarMensaje(SobreDeTiempoReal& sobre) {
  if (!sobre.chatId || !sobre.payload.is_object()) return false;
  const std::string& chatId = *sobre.chatId;
  Json mensaje = delServidor(std::move(sobre.payload));
  if (onNuevoMensaje) {
    // Every new message reaches the hook, echoes and duplicates included;
    // its failure is only logged.
    try {
      onNuevoMensaje(chatId, mensaje);
    } catch (...) {
      debugLog("[chat] ", "falló el aviso de un mensaje nuevo msg=" + json::text(mensaje, "id") + " chat=" + chatId +
                              ": " + textoDelError(std::current_exception()));
    }
  }
  Json* chat = _chatPorId(chatId);
  if (!chat) {
    spawn(_traerChatDesconocido(chatId), "[chat] ");
    return false;
  }
  Json& mensajes = mensajesDe(*chat);
  const Json* idValor = json::find(mensaje, "id");
  const std::optional<std::string> id = idValor ? json::asString(*idValor) : std::nullopt;
  const std::optional<std::string>& tempId = sobre.clientTempId;

  if (tempId) {
    if (auto pendiente = _idsDelTurno.buscar(chatId, mensajes, *tempId)) {
      _idsDelTurno.olvidar();
      return _alConfirmarseEco(*chat, *pendiente, *tempId, std::move(mensaje));
    }
  }
  if (auto duplicado = id ? _idsDelTurno.buscar(chatId, mensajes, *id) : std::nullopt) {
    if (igualProfundo(mensajes[*duplicado], mensaje)) {
      _despachoSilencioso = true;
    } else {
      mensajes[*duplicado] = std::move(mensaje);
      _guardarSinEsperar(localStore->upsertMessage(chatId, mensajes[*duplicado]));
    }
    return false;
  }
  if (tempId && _envio._confirmados.contiene(*tempId)) {
    // The echo of a send that history already confirmed.
    _despachoSilencioso = true;
    return false;
  }

  // Read from the list's own copy: the chat's changes below leave the list's
  // storage where it is.
  const Json& nuevo = insertarEnSuLugar(mensajes, std::move(mensaje));
  if (id) _idsDelTurno.anotar(chatId, mensajes, *id);
  _guardarSinEsperar(localStore->upsertMessage(chatId, nuevo));
  _precargarAudio(nuevo);
  const bool sistema = json::text(nuevo, "type") == "system";
  const bool mio = json::flag(nuevo, "isMe");
  const bool reordenar = !sistema && ponerEnVistaPrevia(*chat, nuevo);
  if (!sistema && !mio) {
    if (_isViewingChat(chatId)) {
      (*chat)["unreadCount"] = 0;
      _marcarLeidoAgrupado(chatId);
    } else {
      (*chat)["unreadCount"] = json::integer(*chat, "unreadCount") + 1;
    }
  }
  if (reordenar) _reubicarChat(*chat);
  if (irAlFinal) irAlFinal();
  _avisarMensajeDe(chatId);
  return true;
}

bool WorkspaceController::_alConfirmarseEco(Json& chat, std::size_t pendiente, const std::string& tempId,
                                            Json mensaje) {
  const std::string chatId = json::text(chat, "id");
  _confirmarEnvio(tempId, json::text(mensaje, "id"));
  Json& mensajes = mensajesDe(chat);
  const auto servidor = posicionDeId(mensajes, json::text(mensaje, "id"));
  if (!servidor || *servidor == pendiente) {
    mensajes.erase(pendiente);
    insertarEnSuLugar(mensajes, mensaje);
  } else {
    // History already brought the server's copy: it takes the echo, and the
    // pending copy goes.
    mensajes[*servidor] = mensaje;
    mensajes.erase(pendiente);
  }
  const bool reordenar = ponerEnVistaPrevia(chat, mensaje);
  _guardarSinEsperar(localStore->upsertMessage(chatId, mensaje));
  _guardarSinEsperar(localStore->deleteMessage(chatId, tempId));
  if (reordenar) _reubicarChat(chat);
  _persistChat(chatId);
  if (irAlFinal) irAlFinal();
  _avisarMensajeDe(chatId);
  return false;
}

Task<> WorkspaceController::_traerChatDesconocido(std::string chatId) {
  // A message never creates its chat: the list is fetched again, and the
  // chat's history once the list holds it.
  auto vivo = _alive.token();
  co_await refreshChats();
  if (vivo && _chatPorId(chatId)) co_await loadMessages(chatId);
}

void WorkspaceController::_confirmarEnvio(const std::string& tempId, std::string serverId) {
  _envio._sendTimeouts.erase(tempId);
  _envio._envios.erase(tempId);
  _envio._confirmados.anotar(tempId, std::move(serverId));
}

bool WorkspaceController::_reconciliarPendientes(const std::string& chatId, const std::vector<Json>& tanda) {
  Json* chat = _chatPorId(chatId);
  if (!chat) return false;
  return reconciliarPendientes(*chat, tanda, [&](const std::string& tempId, const Json& servidor) {
    _confirmarEnvio(tempId, json::text(servidor, "id"));
    _guardarSinEsperar(localStore->deleteMessage(chatId, tempId));
  });
}

// --- "message.rejected" and "message.updated" ---

bool WorkspaceController::_alRechazarseMensaje(SobreDeTiempoReal& sobre) {
  if (!sobre.chatId || !sobre.clientTempId) return false;
  const std::string& tempId = *sobre.clientTempId;
  const Json* error = sobre.payload.is_object() ? json::find(sobre.payload, "error") : nullptr;
  const std::optional<std::string> motivo = error ? json::asString(*error) : std::nullopt;
  _envio._sendTimeouts.erase(tempId);
  if (!_chatPorId(*sobre.chatId)) return true;
  std::optional<FalloDeEnvio> fallo;
  if (motivo && !trim(*motivo).empty())
    fallo = FalloDeEnvio{CodigoDeFallo::rechazado, std::string(trim(*motivo)), std::nullopt};
  _envio._marcarFallido(*sobre.chatId, tempId, fallo, causaDeMotivoDelServer(motivo), motivo);
  return true;
}

bool WorkspaceController::_alActualizarseMensaje(SobreDeTiempoReal& sobre) {
  Json* chat = _chatDelSobre(sobre);
  if (!chat || !sobre.payload.is_object()) return false;
  const std::string& chatId = *sobre.chatId;
  Json mensaje = delServidor(std::move(sobre.payload));
  _sinReaccionesDeBloqueados(mensaje, *chat);
  const Json* idValor = json::find(mensaje, "id");
  const std::optional<std::string> idTexto = idValor ? json::asString(*idValor) : std::nullopt;
  const auto indice = idTexto ? posicionDeId(mensajesDe(*chat), *idTexto) : std::nullopt;

  const bool editada = aplicarEdicionAVistaPrevia(*chat, mensaje);
  const bool borradaEnVistaPrevia = aplicarBorradoAVistaPrevia(*chat, mensaje);
  bool quitada = false;
  if (json::flag(mensaje, "deleted") && idTexto) {
    if (chatId == activeChatId) seleccion.quitar(*idTexto);
    const bool desfijada = _desfijarSiEsElFijado(chatId, *idTexto);
    const bool sinEstrella = _sacarDeDestacados(*idTexto);
    quitada = desfijada || sinEstrella;
  }
  // Found again: the preview and pin changes above may have moved the
  // chat map's values.
  Json* held = indice ? &(*chat)["messages"][*indice] : nullptr;
  const bool silenciosa = held && !editada && !borradaEnVistaPrevia && !quitada &&
                          (soloCambioLaAsistencia(*held, mensaje) || soloCambiaronLasReacciones(*held, mensaje));
  if (held) {
    *held = std::move(mensaje);
    _guardarSinEsperar(localStore->upsertMessage(chatId, *held));
  }
  if (silenciosa) {
    _avisarMensajeDe(chatId);
  } else {
    notifyListeners();
  }
  return true;
}

// --- voice notes ---

void WorkspaceController::_precargarAudio(const Json& message) const {
  if (!conectado() || !message.is_object() || json::text(message, "type") != "audio" || json::flag(message, "deleted"))
    return;
  const Json* localPath = json::find(message, "localPath");
  if (localPath && localPath->is_string() && !localPath->get_ref<const std::string&>().empty()) return;
  const Json* mediaUrl = json::find(message, "mediaUrl");
  const auto ruta = mediaUrl ? json::asString(*mediaUrl) : std::nullopt;
  if (auto url = ApiConfig::mediaUrl(ruta ? std::optional<std::string_view>(*ruta) : std::nullopt)) precargarMedio(*url);
}

void WorkspaceController::_precargarAudiosDe(const std::string& chatId) const {
  const Json* chat = _chatPorId(chatId);
  if (!chat) return;
  const Json& mensajes = json::list(*chat, "messages");
  const std::size_t desde = mensajes.size() > kNotasAPrecargar ? mensajes.size() - kNotasAPrecargar : 0;
  for (std::size_t i = mensajes.size(); i > desde; --i) _precargarAudio(mensajes[i - 1]);
}

// --- receipts and read sync ---

// Receipts write their chat only when they raised a status: most receipts
// of a busy group repeat what earlier ones did, and rewriting an unchanged
// chat would only cost time.
bool WorkspaceController::_alEntregarse(SobreDeTiempoReal& sobre) {
  const bool subio = _applyReceipt(sobre.chatId, sobre.payload, MessageStatus::delivered);
  _alAcusarse(sobre);
  return subio;
}

bool WorkspaceController::_alLeerse(SobreDeTiempoReal& sobre) {
  const bool subio = _applyReceipt(sobre.chatId, sobre.payload, MessageStatus::read);
  _alAcusarse(sobre);
  return subio;
}

bool WorkspaceController::_alAcusarse(SobreDeTiempoReal& sobre) {
  _avisarAcuse(sobre.chatId, sobre.payload);
  _despachoSilencioso = true;
  return false;
}

bool WorkspaceController::_applyReceipt(const std::optional<std::string>& chatId, const Json& payload,
                                        MessageStatus status) {
  if (!chatId || !payload.is_object()) return false;
  const auto ids = idsDeAcuse(payload);
  if (ids.empty()) return false;
  Json* chat = _chatPorId(*chatId);
  if (!chat) return false;
  // Each raised message is a write of its own: the store keeps only the
  // last of a turn's copies of one message, and a burst of receipts raises
  // the same messages again and again. The dispatcher stores the chat.
  const bool cambio = aplicarAcuse(*chat, ids, status, [&](const Json& mensaje) {
    _guardarSinEsperar(localStore->upsertMessage(*chatId, mensaje));
  });
  if (!cambio) return false;
  avisoAcuses.avisar(*chatId);
  return true;
}

void WorkspaceController::_avisarAcuse(const std::optional<std::string>& chatId, const Json& payload) {
  if (!chatId) return;
  Json aviso = avisoDeAcuse(*chatId, payload);
  // Every notice reaches the listeners, an equal one too.
  if (ultimoAcuse.value() == aviso) {
    ultimoAcuse.notifyListeners();
  } else {
    ultimoAcuse.setValue(std::move(aviso));
  }
}

bool WorkspaceController::_alLeerseEnOtroLado(SobreDeTiempoReal& sobre) {
  if (!sobre.chatId) return false;
  if (alLeerseEnOtroLado) alLeerseEnOtroLado(*sobre.chatId);
  Json* chat = _chatPorId(*sobre.chatId);
  if (!chat) return false;
  if (!tieneNoLeidos(*chat)) {
    _despachoSilencioso = true;
    return false;
  }
  (*chat)["unreadCount"] = 0;
  chat->erase("markedUnread");
  notifyListeners();
  return true;
}

// --- typing and presence ---

bool WorkspaceController::_alEscribir(SobreDeTiempoReal& sobre) {
  if (!sobre.chatId || !sobre.payload.is_object()) return false;
  _escritura.aplicar(*sobre.chatId, sobre.payload);
  _despachoSilencioso = true;
  return false;
}

bool WorkspaceController::_alCambiarPresencia(SobreDeTiempoReal& sobre) {
  const Json* userId = json::find(sobre.payload, "userId");
  if (!userId || !userId->is_string()) return true;
  const std::string& id = userId->get_ref<const std::string&>();
  const bool cambio = json::flag(sobre.payload, "online") ? _onlineUsers.insert(id).second : _onlineUsers.erase(id) > 0;
  _despachoSilencioso = true;
  if (cambio) {
    ++_availabilityVersion;
    avisoDisponibilidad.avisar(id);
  }
  return true;
}

}  // namespace zavilo
