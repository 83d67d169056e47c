// The people the user blocked: blocking and unblocking, the set itself,
// reloaded after every refresh of the chat list, and keeping their messages
// and their reactions out of view.

#include <algorithm>
#include <utility>

#include "core/runtime/debug_log.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/domain/models/reacciones_de_mensaje.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

// An absent id counts as not blocked. The answer comes from `_bloqueados` alone, which `bloquear`
// and `desbloquear` edit and `cargarBloqueados` replaces whole.
bool WorkspaceController::estaBloqueado(const std::optional<std::string>& userId) const {
  return userId && _bloqueados.contains(*userId);
}

namespace {

constexpr const char* kSinServidor = "Sin conexión con el servidor";

}  // namespace

Task<std::optional<std::string>> WorkspaceController::bloquear(std::string userId) {
  PedidoDeAccion<void> pedido;
  pedido.pedir = [repo = repository, userId] { return repo->blockUser(userId); };
  // This function is no coroutine: it hands back the task and its frame is gone, so both lambdas
  // carry their own copy of the id.
  pedido.alConfirmar = [this, userId] {
    _bloqueados.insert(userId);
    // The second set is filled here and not by `cargarBloqueados`, which just trims it; a person
    // found blocked in the server's list enters `_bloqueados` alone.
    _ocultosPorBloqueo.insert(userId);
    _ocultarMensajesDe(userId);
    // Has to follow the insert into `_bloqueados`, because the reaction filter reads that set and
    // returns at once while it is empty.
    _ocultarReaccionesDeBloqueados();
    notifyListeners();
  };
  pedido.siFalla("[chat] ", "falló bloquear " + userId, "No se pudo bloquear", Redaccion::delServidor);
  return _acciones.primeroElServidor(std::move(pedido), kSinServidor);
}

Task<std::optional<std::string>> WorkspaceController::desbloquear(std::string userId) {
  PedidoDeAccion<void> pedido;
  pedido.pedir = [repo = repository, userId] { return repo->unblockUser(userId); };
  pedido.alConfirmar = [this, userId] {
    _bloqueados.erase(userId);
    _ocultosPorBloqueo.erase(userId);
    notifyListeners();
    // What blocking took away comes back with the server's copies.
    if (!activeChatId.empty()) spawn(loadMessages(activeChatId), "[chat] ");
    // An accepted refresh also spawns `cargarBloqueados`, so the set is compared with the server's
    // again.
    spawn(refreshChats(), "[chat] ");
  };
  pedido.siFalla("[chat] ", "falló desbloquear " + userId, "No se pudo desbloquear", Redaccion::delServidor);
  return _acciones.primeroElServidor(std::move(pedido), kSinServidor);
}

void WorkspaceController::_ocultarMensajesDe(const std::string& userId) {
  for (Json& chat : _chats) {
    const Json* mensajes = json::find(chat, "messages");
    if (!mensajes || !mensajes->is_array()) continue;
    std::vector<std::string> ids;
    Json& lista = chat["messages"];
    // Matches by sender and spares messages flagged as the user's own.
    auto suyo = [&](const Json& message) {
      return json::optionalText(message, "senderId") == userId && !json::flag(message, "isMe");
    };
    // The ids are gathered before `remove_if`, which leaves moved-from values at the tail. A
    // message without a text id still leaves the list but has nothing to delete in the store.
    for (const Json& message : lista) {
      const Json* id = suyo(message) ? json::find(message, "id") : nullptr;
      if (id && id->is_string()) ids.push_back(id->get<std::string>());
    }
    lista.erase(std::remove_if(lista.begin(), lista.end(), suyo), lista.end());
    const Json* chatId = json::find(chat, "id");
    if (!chatId || !chatId->is_string()) continue;
    // The predicate is true for ids that were not removed, so the selection lets go of the
    // messages that just vanished.
    seleccion.retener([&](const std::string& id) { return std::find(ids.begin(), ids.end(), id) == ids.end(); });
    for (const std::string& id : ids) _guardarSinEsperar(localStore->deleteMessage(chatId->get<std::string>(), id));
  }
}

Task<> WorkspaceController::cargarBloqueados() {
  if (!conectado()) co_return;
  auto vivo = _alive.token();
  auto repo = repository;
  // The number is taken before the wait, so that an answer overtaken by a later request can be
  // told apart and dropped.
  std::uint64_t pedido = _pedidosDeBloqueados.pedir();
  std::vector<Json> lista;
  try {
    lista = co_await repo->blockedUsers();
  } catch (...) {
    // On failure the last known set stays in force.
    co_return;
  }
  // `vivo` is tested first: once the controller is gone, its request counter must not be touched.
  if (!vivo || !_pedidosDeBloqueados.aceptar(pedido)) co_return;
  std::unordered_set<std::string> nuevos;
  for (const Json& entrada : lista) {
    const Json* id = json::find(entrada, "id");
    if (id && id->is_string()) nuevos.insert(id->get<std::string>());
  }
  // An unchanged set ends here, without a repaint or another pass over the messages.
  if (nuevos == _bloqueados) co_return;
  // Whoever left the set elsewhere gets their messages back at the next sync.
  std::erase_if(_ocultosPorBloqueo, [&](const std::string& id) { return !nuevos.contains(id); });
  _bloqueados = std::move(nuevos);
  _ocultarReaccionesDeBloqueados();
  notifyListeners();
}

// Reactions are filtered in one-to-one chats; groups, broadcasts and the user's own chat keep
// them.
bool WorkspaceController::_filtraReaccionesPorBloqueo(const Json& chat) const {
  return !json::flag(chat, "isGroup") && !json::flag(chat, "isBroadcast") && !json::flag(chat, "isSelf");
}

// Returns true when the message was changed, which tells the caller that it must be saved.
bool WorkspaceController::_sinReaccionesDeBloqueados(Json& message, const Json& chat) const {
  if (_bloqueados.empty() || !_filtraReaccionesPorBloqueo(chat)) return false;
  const Json* reacciones = json::find(message, "reactions");
  if (!reacciones || !reacciones->is_array() || reacciones->empty()) return false;
  std::optional<Json> sinBloqueados = ReaccionesDeMensaje::sinLasDe(*reacciones, _bloqueados);
  if (!sinBloqueados) return false;
  // When no reaction is left the key goes too, instead of staying as an empty list.
  if (sinBloqueados->empty()) {
    message.erase("reactions");
  } else {
    message["reactions"] = std::move(*sinBloqueados);
  }
  return true;
}

void WorkspaceController::_ocultarReaccionesDeBloqueados() {
  if (_bloqueados.empty()) return;
  for (Json& chat : _chats) {
    const Json* id = json::find(chat, "id");
    const Json* mensajes = json::find(chat, "messages");
    if (!_filtraReaccionesPorBloqueo(chat) || !id || !id->is_string() || !mensajes || !mensajes->is_array()) continue;
    const std::string chatId = id->get<std::string>();
    bool cambio = false;
    for (Json& message : chat["messages"]) {
      if (!message.is_object() || !json::find(message, "reactions")) continue;
      // The filter works on a copy, so an unaffected message is left alone. The copy is assigned
      // to the list first and then moved into the store call; the other order would assign a
      // moved-from value.
      Json copia = message;
      if (!_sinReaccionesDeBloqueados(copia, chat)) continue;
      message = copia;
      _guardarSinEsperar(localStore->upsertMessage(chatId, std::move(copia)));
      cambio = true;
    }
    // One notice per chat, however many of its messages changed.
    if (cambio) _avisarMensajeDe(chatId);
  }
}

}  // namespace zavilo
