// The people the user blocked: the set itself, reloaded after every refresh
// of the chat list, and keeping their reactions out of direct chats.

#include <utility>

#include "core/runtime/debug_log.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/domain/models/reacciones_de_mensaje.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

bool WorkspaceController::estaBloqueado(const std::optional<std::string>& userId) const {
  return userId && _bloqueados.contains(*userId);
}

Task<> WorkspaceController::cargarBloqueados() {
  if (!conectado()) co_return;
  auto vivo = _alive.token();
  auto repo = repository;
  std::uint64_t pedido = _pedidosDeBloqueados.pedir();
  std::vector<Json> lista;
  try {
    lista = co_await repo->blockedUsers();
  } catch (...) {
    co_return;
  }
  if (!vivo || !_pedidosDeBloqueados.aceptar(pedido)) co_return;
  std::unordered_set<std::string> nuevos;
  for (const Json& entrada : lista) {
    const Json* id = json::find(entrada, "id");
    if (id && id->is_string()) nuevos.insert(id->get<std::string>());
  }
  if (nuevos == _bloqueados) co_return;
  _bloqueados = std::move(nuevos);
  _ocultarReaccionesDeBloqueados();
  notifyListeners();
}

bool WorkspaceController::_filtraReaccionesPorBloqueo(const Json& chat) const {
  return !json::flag(chat, "isGroup") && !json::flag(chat, "isBroadcast") && !json::flag(chat, "isSelf");
}

bool WorkspaceController::_sinReaccionesDeBloqueados(Json& message, const Json& chat) const {
  if (_bloqueados.empty() || !_filtraReaccionesPorBloqueo(chat)) return false;
  const Json* reacciones = json::find(message, "reactions");
  if (!reacciones || !reacciones->is_array() || reacciones->empty()) return false;
  std::optional<Json> sinBloqueados = ReaccionesDeMensaje::sinLasDe(*reacciones, _bloqueados);
  if (!sinBloqueados) return false;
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
      Json copia = message;
      if (!_sinReaccionesDeBloqueados(copia, chat)) continue;
      message = copia;
      _guardarSinEsperar(localStore->upsertMessage(chatId, std::move(copia)));
      cambio = true;
    }
    if (cambio) _avisarMensajeDe(chatId);
  }
}

}  // namespace zavilo
