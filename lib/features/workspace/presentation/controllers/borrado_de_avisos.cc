/*
 * Connects the reading of chats to the removal of their desktop notifications. Single chats go
 * through two callbacks of the controller, each spawning its own removal, while the sweep gathers
 * the ids of the chats with nothing unread and removes them in one request whose failure is only
 * logged.
 */
#include "features/workspace/presentation/controllers/borrado_de_avisos.h"

#include <exception>
#include <utility>

#include "core/runtime/debug_log.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

Task<> borrarLeidos(std::vector<std::string> ids, BorradorDeAvisos& notifier) {
  try {
    co_await notifier.borrarChats(std::move(ids));
  } catch (...) {
    debugLog("[avisos] ", "no pude barrer las notificaciones leídas: " + textoDelError(std::current_exception()));
  }
}

Task<> nada() { co_return; }

}  // namespace

void conectarBorradoDeAvisos(WorkspaceController& controller, BorradorDeAvisos& notifier) {
  // The callback holds a reference, so the notifier must outlive the controller's use of it.
  auto borrar = [&notifier](const std::string& chatId) { spawn(notifier.borrarChat(chatId), "[avisos] "); };
  controller.alAbrirChat = borrar;
  controller.alLeerseEnOtroLado = borrar;
}

// A plain function rather than a coroutine: the ids are copied before it returns, so the task
// never reads the chat pointers.
Task<> barrerAvisosLeidos(const std::vector<const Json*>& chats, BorradorDeAvisos& notifier) {
  std::vector<std::string> leidos;
  for (const Json* chat : chats) {
    const Json* id = json::find(*chat, "id");
    if (id && id->is_string() && json::integer(*chat, "unreadCount") == 0) leidos.push_back(id->get<std::string>());
  }
  if (leidos.empty()) return nada();
  return borrarLeidos(std::move(leidos), notifier);
}

}  // namespace zavilo
