#pragma once
// One entry of the user's list of starred messages across all chats.

#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/json.h"

namespace zavilo {

// A starred message with the chat it lives in.
struct MensajeDestacado {
  std::string messageId;
  std::string chatId;
  std::string chatName;
  bool isGroup = false;
  std::optional<std::int64_t> starredAt;
  Json message = Json::object();  // a copy of the message map, or {"id": messageId}

  // Nothing unless the value is a map whose "messageId" and "chatId" are texts.
  static std::optional<MensajeDestacado> fromMap(const Json& value);
  // A one-line text of a message map for the starred list.
  static std::string vistaPreviaDe(const Json& message);

  std::string vistaPrevia() const { return vistaPreviaDe(message); }
  // "Vos" for the user's own message, else the trimmed sender, else "Alguien".
  std::string autor() const;
  // The message's creation time, else when it was starred.
  std::optional<std::int64_t> fechaMs() const;
};

}  // namespace zavilo
