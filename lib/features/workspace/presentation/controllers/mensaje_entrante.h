#pragma once
// One new message as the desktop hears of it: what a notification is made
// from, read from the message map and from what the controller knows of its
// chat.

#include <optional>
#include <string>

#include "core/utils/json.h"

namespace zavilo {

class WorkspaceController;

struct MensajeEntrante {
  std::string chatId;
  std::string chatName;  // "Zavilo" when the chat has none
  bool esMio = false;
  bool meMenciona = false;
  std::optional<std::string> messageId;
  std::string sender;
  bool silenciado = false;
  std::string text;
};

// Never fails: keys of the wrong kind read as absent.
MensajeEntrante mensajeEntranteDe(const WorkspaceController& controller, const std::string& chatId,
                                  const Json& message);

}  // namespace zavilo
