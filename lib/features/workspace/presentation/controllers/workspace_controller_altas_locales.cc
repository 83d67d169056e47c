// What the demo workspace adds by itself: chats and contacts that only live
// in memory.

#include <algorithm>
#include <utility>

#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

void WorkspaceController::agregarChatLocal(Json chat) {
  _chats.push_back(std::move(chat));
  notifyListeners();
}

void WorkspaceController::agregarContacto(Json contacto) {
  _contacts.push_back(std::move(contacto));
  std::stable_sort(_contacts.begin(), _contacts.end(),
                   [](const Json& a, const Json& b) { return json::text(a, "name") < json::text(b, "name"); });
  notifyListeners();
}

}  // namespace zavilo
