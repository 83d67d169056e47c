#include "features/workspace/domain/models/vista_previa_de_chat.h"

#include "features/workspace/domain/models/tolerant_reading.h"

namespace zavilo {
namespace {

// The last element of "messages" when it is a map.
const Json* ultimoEnMemoria(const Json& chat) {
  const Json& messages = json::list(chat, "messages");
  if (messages.empty() || !messages.back().is_object()) return nullptr;
  return &messages.back();
}

std::int64_t lastMessageAtMs(const Json& chat) {
  return reading::truncatedNumber(json::find(chat, "lastMessageAtMs")).value_or(0);
}

// Whether the in-memory last message can stand for the chat's preview: a
// copy still being sent always can; a confirmed one unless the server's
// preview is newer.
bool memoriaAlDia(const Json& chat, const Json& last) {
  auto status = reading::stringAt(last, "status");
  if (status == "pending" || status == "failed") return true;
  auto created = reading::truncatedNumber(json::find(last, "createdAtMs"));
  return !(created && *created < lastMessageAtMs(chat));
}

MessageStatus lecturaDeEstado(const Json& map, std::string_view key) {
  return messageStatusFromString(reading::stringAt(map, key));
}

// The tick of one message: only the user's own, live messages have one.
std::optional<MessageStatus> tildeDelMensaje(const Json& last) {
  if (!json::flag(last, "isMe") || reading::stringAt(last, "type") == "system" || json::flag(last, "deleted"))
    return std::nullopt;
  return lecturaDeEstado(last, "status");
}

bool hasValue(const Json& map, std::string_view key) {
  const Json* value = json::find(map, key);
  return value && !value->is_null();
}

std::optional<std::string_view> idOf(const Json* map) {
  return map ? reading::stringAt(*map, "id") : std::nullopt;
}

// Whether `message` is the one the preview shows: by its time when it has
// one, otherwise by its id against the newest message in memory (and, when
// `tambienElDelServer`, against the chat's "lastMessageId").
bool esElDeLaVistaPrevia(const Json& chat, const Json& message, bool tambienElDelServer) {
  if (auto created = reading::truncatedNumber(json::find(message, "createdAtMs")))
    return *created >= lastMessageAtMs(chat);
  auto id = idOf(&message);
  if (!id) return false;
  if (idOf(ultimoEnMemoria(chat)) == id) return true;
  return tambienElDelServer && reading::stringAt(chat, "lastMessageId") == id;
}

}  // namespace

std::optional<MessageStatus> tildeDeVistaPrevia(const Json& chat) {
  const Json* last = ultimoEnMemoria(chat);
  if (!last || (hasValue(chat, "lastMessageIsMine") && !memoriaAlDia(chat, *last))) {
    if (!json::flag(chat, "lastMessageIsMine")) return std::nullopt;
    return lecturaDeEstado(chat, "lastMessageStatus");
  }
  return tildeDelMensaje(*last);
}

void anotarTildeDeVistaPrevia(Json& chat) {
  const Json* last = ultimoEnMemoria(chat);
  if (!last || !memoriaAlDia(chat, *last)) return;
  std::optional<MessageStatus> tilde = tildeDelMensaje(*last);
  const Json* id = json::find(*last, "id");
  Json lastId = id ? *id : Json();
  chat["lastMessageIsMine"] = tilde.has_value();
  chat["lastMessageId"] = std::move(lastId);
  if (tilde) chat["lastMessageStatus"] = std::string(wireCode(*tilde));
  else chat.erase("lastMessageStatus");
}

bool aplicarBorradoAVistaPrevia(Json& chat, const Json& message) {
  if (!chat.is_object() || !json::flag(message, "deleted")) return false;
  if (!esElDeLaVistaPrevia(chat, message, true)) return false;
  const std::string preview = json::flag(message, "isMe") ? "Eliminaste este mensaje" : "Se eliminó este mensaje";
  const bool changed = !(reading::stringAt(chat, "lastMessage") == preview && !json::flag(chat, "lastMessageIsMine"));
  chat["lastMessage"] = preview;
  chat["lastMessageIsMine"] = false;
  chat.erase("lastMessageStatus");
  return changed;
}

bool aplicarEdicionAVistaPrevia(Json& chat, const Json& message) {
  if (!chat.is_object() || !json::flag(message, "edited") || json::flag(message, "deleted")) return false;
  const Json* type = json::find(message, "type");
  if (type && !type->is_null() && !(type->is_string() && type->get_ref<const std::string&>() == "user")) return false;
  auto text = reading::stringAt(message, "text");
  if (!text || !esElDeLaVistaPrevia(chat, message, false)) return false;
  if (reading::stringAt(chat, "lastMessage") == text) return false;
  chat["lastMessage"] = std::string(*text);
  return true;
}

}  // namespace zavilo
