#pragma once
// The typed record a chat-list row is drawn from, built from a chat map each
// time the row is built, and the signature that tells whether a row must be
// built again.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/domain/models/message.h"
#include "features/workspace/domain/models/message_status.h"
#include "features/workspace/domain/models/milestone.h"

namespace zavilo {

// The raw values of a chat map that decide how its row looks. Absent keys
// read as null; two signatures are equal when every value is.
struct FirmaDeFila {
  Json id;
  Json name;
  Json isGroup;
  Json avatarUrl;
  Json unreadCount;
  Json lastMessage;
  Json lastMessageTime;
  Json lastMessageAtMs;
  Json isMuted;
  Json pinnedAt;
  Json archivedAt;
  bool markedUnread = false;
  Json equipoColor;
  bool visita = false;

  bool operator==(const FirmaDeFila&) const = default;
};

// One chat as its row shows it.
struct Chat {
  std::string id;
  std::string name;
  bool isGroup = false;
  std::optional<std::string> avatarUrl;
  std::int64_t unreadCount = 0;
  std::string lastMessage;
  std::string lastMessageTime;
  std::int64_t lastMessageAtMs = 0;
  std::optional<MessageStatus> lastMessageStatus;  // the preview's tick
  std::vector<Milestone> milestones;                // empty in rows
  std::vector<Message> messages;                    // empty in rows
  std::optional<bool> isBroadcast;
  std::optional<bool> isMuted;
  std::optional<std::int64_t> pinnedAt;
  std::optional<std::int64_t> archivedAt;
  bool markedUnread = false;
  std::optional<std::string> equipoColor;
  bool visita = false;

  // The row of a chat map; a key of another kind than documented reads as
  // its default.
  static Chat resumen(const Json& map);
  static FirmaDeFila firmaDeFila(const Json& map);
  // The chat map of the record, for the demo data.
  Json toMap() const;
};

}  // namespace zavilo
