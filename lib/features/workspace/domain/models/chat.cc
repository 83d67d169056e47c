/*
 * Turns a loose chat map into the typed record of a list row, a signature of that row, and a map
 * again. resumen reads key by key and falls back to a default or an empty optional instead of
 * rejecting the chat. firmaDeFila skips most of that conversion and copies raw values, so two maps
 * can be compared without building their rows.
 */
#include "features/workspace/domain/models/chat.h"

#include "features/workspace/domain/models/tolerant_reading.h"
#include "features/workspace/domain/models/vista_previa_de_chat.h"

namespace zavilo {
namespace {

// Returns a copy, so a signature stays valid after the map it came from changes. A missing key and
// an explicit null both give null and compare equal.
Json raw(const Json& map, std::string_view key) {
  const Json* value = json::find(map, key);
  return value ? *value : Json();
}

// Keeps "not stated" apart from false; toMap relies on this to leave the key out.
std::optional<bool> booleanAt(const Json& map, std::string_view key) {
  const Json* value = json::find(map, key);
  return value && value->is_boolean() ? std::optional<bool>(value->get<bool>()) : std::nullopt;
}

}  // namespace

// Milestones and messages are not read even when the map has them, which keeps building a row
// cheap for a long chat.
Chat Chat::resumen(const Json& map) {
  Chat chat;
  chat.id = reading::plainString(json::find(map, "id")).value_or("");
  chat.name = reading::displayString(json::find(map, "name")).value_or("");
  chat.isGroup = json::flag(map, "isGroup");
  chat.avatarUrl = reading::plainString(json::find(map, "avatarUrl"));
  chat.unreadCount = reading::truncatedNumber(json::find(map, "unreadCount")).value_or(0);
  chat.lastMessage = reading::displayString(json::find(map, "lastMessage")).value_or("");
  chat.lastMessageTime = reading::displayString(json::find(map, "lastMessageTime")).value_or("");
  chat.lastMessageAtMs = reading::truncatedNumber(json::find(map, "lastMessageAtMs")).value_or(0);
  chat.lastMessageStatus = tildeDeVistaPrevia(map);
  chat.isBroadcast = booleanAt(map, "isBroadcast");
  chat.isMuted = booleanAt(map, "isMuted");
  chat.pinnedAt = reading::truncatedNumber(json::find(map, "pinnedAt"));
  chat.archivedAt = reading::truncatedNumber(json::find(map, "archivedAt"));
  chat.markedUnread = json::flag(map, "markedUnread");
  chat.equipoColor = reading::plainString(json::find(map, "equipoColor"));
  chat.visita = json::flag(map, "visita");
  return chat;
}

FirmaDeFila Chat::firmaDeFila(const Json& map) {
  // The values are positional and must follow the declaration order of FirmaDeFila. Most fields
  // have the same type, so a swap would still compile. Raw values also differ by kind: an unread
  // count of 1 and a text "1" give different signatures.
  return {raw(map, "id"),          raw(map, "name"),          raw(map, "isGroup"),         raw(map, "avatarUrl"),
          raw(map, "unreadCount"), raw(map, "lastMessage"),   raw(map, "lastMessageTime"), raw(map, "lastMessageAtMs"),
          raw(map, "isMuted"),     raw(map, "pinnedAt"),      raw(map, "archivedAt"),      json::flag(map, "markedUnread"),
          raw(map, "equipoColor"), json::flag(map, "visita")};
}

Json Chat::toMap() const {
  Json map = Json::object();
  map["id"] = id;
  map["name"] = name;
  map["isGroup"] = isGroup;
  map["unreadCount"] = unreadCount;
  map["lastMessage"] = lastMessage;
  map["lastMessageTime"] = lastMessageTime;
  map["lastMessageAtMs"] = lastMessageAtMs;
  Json tasks = Json::array();
  for (const Milestone& milestone : milestones) tasks.push_back(milestone.toMap());
  map["milestones"] = std::move(tasks);
  Json list = Json::array();
  for (const Message& message : messages) list.push_back(message.toMap());
  map["messages"] = std::move(list);
  // Empty optionals are left out, not written as null, and the two flags below appear only when
  // true. A pinnedAt of 0 is still written, because presence is what is tested.
  if (avatarUrl) map["avatarUrl"] = *avatarUrl;
  if (isBroadcast) map["isBroadcast"] = *isBroadcast;
  if (isMuted) map["isMuted"] = *isMuted;
  if (pinnedAt) map["pinnedAt"] = *pinnedAt;
  if (archivedAt) map["archivedAt"] = *archivedAt;
  if (markedUnread) map["markedUnread"] = true;
  if (visita) map["visita"] = true;
  if (equipoColor) map["equipoColor"] = *equipoColor;
  return map;
}

}  // namespace zavilo
