// Catching up after the socket came back: events sent while it was down are
// lost, so the chat list and then every loaded chat's newer messages are
// fetched again, the active chat first.

#include <algorithm>

#include "features/workspace/presentation/controllers/historial_de_mensajes.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

Task<> WorkspaceController::_resincronizarTrasReconectar() {
  if (!conectado()) co_return;
  auto vivo = _alive.token();

  // Taken before anything is fetched: from these times on, the chats may
  // have missed messages.
  std::vector<std::pair<std::string, std::optional<std::int64_t>>> desde;
  for (const Json& chat : _chats) {
    const Json* id = json::find(chat, "id");
    if (!id || !id->is_string()) continue;
    const std::string& chatId = id->get_ref<const std::string&>();
    if (_historiaCargada.contains(chatId)) {
      // Unconfirmed copies carry this device's clock, never the server's.
      desde.emplace_back(chatId, ultimoTsDelServer(chat));
    } else if (auto ultimo = json::optionalInteger(chat, "lastMessageAtMs")) {
      _recargasPendientes.try_emplace(chatId, *ultimo);
    }
  }

  co_await refreshChats();
  if (!vivo) co_return;

  const std::string activo = activeChatId;
  const bool activoCargado = std::any_of(desde.begin(), desde.end(), [&](const auto& d) { return d.first == activo; });
  if (!activoCargado && _chatPorId(activo)) spawn(loadMessages(activo), "[chat] ");
  std::stable_partition(desde.begin(), desde.end(), [&](const auto& d) { return d.first == activo; });

  for (const auto& [chatId, momento] : desde) {
    if (!vivo) co_return;
    co_await _traerNuevos(chatId, momento);
  }
}

}  // namespace zavilo
