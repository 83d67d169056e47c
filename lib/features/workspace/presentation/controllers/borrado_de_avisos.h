#pragma once
// Desktop notifications of chats that are read go away: when a chat is
// opened, when it is read on another device, and, after a start-up or a
// return to the foreground, for every chat with nothing unread.

#include <string>
#include <vector>

#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

class WorkspaceController;

// What this needs of the desktop notifier: removing chats' notifications.
// Both log their own failures; `borrarChats` may still fail.
class BorradorDeAvisos {
 public:
  virtual ~BorradorDeAvisos() = default;
  virtual Task<> borrarChat(std::string chatId) = 0;
  virtual Task<> borrarChats(std::vector<std::string> chatIds) = 0;
};

// Opening a chat and reading it elsewhere remove its notifications.
void conectarBorradoDeAvisos(WorkspaceController& controller, BorradorDeAvisos& notifier);

// Removes, in one call, the notifications of the chats whose "id" is a text
// and that have no unread messages; no call when there is none. The ids are
// taken at once, so the chat maps need not outlive the call.
Task<> barrerAvisosLeidos(const std::vector<const Json*>& chats, BorradorDeAvisos& notifier);

}  // namespace zavilo
