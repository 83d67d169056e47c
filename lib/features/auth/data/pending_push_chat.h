#pragma once
// The one channel through which anything outside the workspace screen (a
// click on a desktop notification, a deep link to a chat) asks that screen to
// open a chat, optionally at one message. The screen takes both values, sets
// them back to nothing and opens the chat once `chatEstaEnLaLista` agrees.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

// The chat to open, or nothing.
ValueNotifier<std::optional<std::string>>& pendingPushChatId();
// The message to show in it, or nothing.
ValueNotifier<std::optional<std::string>>& pendingPushMessageId();

// Asks for a chat: nothing happens for an empty chat id. An absent or empty
// message id leaves no message. Asking twice for the same chat tells the
// listeners twice.
void abrirDesdeAviso(const std::string& chatId, const std::optional<std::string>& messageId = std::nullopt);

// Whether the chat can be opened: it is in the current list, or it is there
// after one refresh from the server. A failed refresh answers false.
Task<bool> chatEstaEnLaLista(std::function<const std::vector<Json>&()> chats, std::string chatId,
                             std::function<Task<>()> refrescar);

}  // namespace zavilo
