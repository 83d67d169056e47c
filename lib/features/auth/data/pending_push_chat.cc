/*
 * Passes a request to open a chat to whoever listens on two process-wide notifiers, and checks
 * that the chat is in a list refreshed at most once.
 */
#include "features/auth/data/pending_push_chat.h"

#include <algorithm>

namespace zavilo {
namespace {

// An entry whose "id" is missing or not a string matches nothing.
bool contiene(const std::vector<Json>& chats, const std::string& chatId) {
  return std::any_of(chats.begin(), chats.end(), [&](const Json& chat) {
    const Json* id = json::find(chat, "id");
    return id && id->is_string() && id->get_ref<const std::string&>() == chatId;
  });
}

}  // namespace

ValueNotifier<std::optional<std::string>>& pendingPushChatId() {
  static ValueNotifier<std::optional<std::string>> value;
  return value;
}

ValueNotifier<std::optional<std::string>>& pendingPushMessageId() {
  static ValueNotifier<std::optional<std::string>> value;
  return value;
}

void abrirDesdeAviso(const std::string& chatId, const std::optional<std::string>& messageId) {
  if (chatId.empty()) return;
  // Set before the chat id, so a listener woken by the chat already finds its message, and a
  // message left by an earlier request is gone.
  pendingPushMessageId().setValue(messageId && !messageId->empty() ? messageId : std::nullopt);
  // The same chat again would be no change: clear it first so the screen
  // hears of it once more.
  if (pendingPushChatId().value() == chatId) pendingPushChatId().setValue(std::nullopt);
  pendingPushChatId().setValue(chatId);
}

Task<bool> chatEstaEnLaLista(std::function<const std::vector<Json>&()> chats, std::string chatId,
                             std::function<Task<>()> refrescar) {
  if (contiene(chats(), chatId)) co_return true;
  bool refreshed = true;
  try {
    co_await refrescar();
  } catch (...) {
    refreshed = false;
  }
  // `chats` is called again because the first answer predates the refresh.
  co_return refreshed && contiene(chats(), chatId);
}

}  // namespace zavilo
