// The active chat's access links and the chat wallpapers kept in the cache:
// each loaded whole and applied only when it differs.

#include <utility>

#include "core/runtime/debug_log.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

bool mismasListas(const std::vector<Json>& a, const std::vector<Json>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Json& x, const Json& y) { return json::deepEqual(x, y); });
}

}  // namespace

Task<> WorkspaceController::loadChatLinks() {
  if (!conectado()) co_return;
  auto vivo = _alive.token();
  auto repo = repository;
  const std::string chatId = activeChatId;
  std::uint64_t pedido = _pedidosDeEnlaces.pedir();
  std::vector<Json> enlaces;
  try {
    enlaces = co_await repo->fetchChatLinks(chatId);
  } catch (...) {
    debugLog("[enlaces] ", "no se pudieron traer los enlaces de " + chatId + ": " +
                               textoDelError(std::current_exception()));
    co_return;
  }
  // Links of a chat that is no longer active would show under another one.
  if (!vivo || chatId != activeChatId || !_pedidosDeEnlaces.aceptar(pedido)) co_return;
  if (mismasListas(enlaces, chatLinks)) co_return;
  chatLinks = std::move(enlaces);
  notifyListeners();
}

Task<> WorkspaceController::_hydrateWallpapers() {
  auto vivo = _alive.token();
  auto store = localStore;
  try {
    std::map<std::string, Json> fondos = co_await store->loadAllWallpapers();
    if (!vivo) co_return;
    _wallpapers = std::move(fondos);
    notifyListeners();
  } catch (...) {
    debugLog("[local] ", "no se pudieron leer los fondos: " + textoDelError(std::current_exception()));
  }
}

}  // namespace zavilo
