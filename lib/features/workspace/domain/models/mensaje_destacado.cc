/*
 * Reads starred entries from JSON and derives the texts and the date to show for them. Reading
 * gives up without both ids, while the other fields each have their own fallback. The entry holds
 * its own copy of the message map, and its preview and author are worked out from that copy on
 * each call, not stored.
 */
#include "features/workspace/domain/models/mensaje_destacado.h"

#include "core/utils/utf16.h"
#include "features/workspace/domain/models/message_type.h"
#include "features/workspace/domain/models/tolerant_reading.h"
#include "features/workspace/domain/models/ubicacion.h"

namespace zavilo {
namespace {

// "<prefix>: <text>", or the bare prefix when the text is empty.
std::string conPrefijo(std::string_view prefix, const std::string& text) {
  return text.empty() ? std::string(prefix) : std::string(prefix) + ": " + text;
}

std::string oBien(std::string text, std::string_view fallback) {
  return text.empty() ? std::string(fallback) : text;
}

}  // namespace

std::optional<MensajeDestacado> MensajeDestacado::fromMap(const Json& value) {
  auto messageId = reading::plainString(json::find(value, "messageId"));
  auto chatId = reading::plainString(json::find(value, "chatId"));
  if (!messageId || !chatId) return std::nullopt;
  MensajeDestacado entry;
  entry.messageId = std::move(*messageId);
  entry.chatId = std::move(*chatId);
  entry.chatName = reading::displayText(json::find(value, "chatName")).value_or("");
  entry.isGroup = json::flag(value, "isGroup");
  entry.starredAt = reading::truncatedNumber(json::find(value, "starredAt"));
  const Json* message = json::find(value, "message");
  // Without a message map, a stub with just the id takes its place, so the methods below still
  // have a map to search and end in their fallbacks.
  entry.message = message && message->is_object() ? *message : Json{{"id", entry.messageId}};
  return entry;
}

std::string MensajeDestacado::vistaPreviaDe(const Json& message) {
  const std::string raw = reading::displayText(json::find(message, "text")).value_or("");
  // Trimming comes first so that a caption of only spaces counts as empty: an image then gives the
  // bare "Foto", while " playa " gives "Foto: playa".
  const std::string text(trim(raw));
  switch (messageTypeFromString(reading::stringAt(message, "type"))) {
    case MessageType::sticker:
      return "Sticker";
    case MessageType::poll: {
      const Json* question = json::find(json::map(message, "poll"), "question");
      // The message text steps in only when no question can be read. A question that reads as
      // blank does not fall back to it and gives the bare "Encuesta".
      auto asked = question ? reading::displayText(question) : std::nullopt;
      return conPrefijo("Encuesta", std::string(trim(asked ? *asked : text)));
    }
    case MessageType::image:
      return conPrefijo("Foto", text);
    case MessageType::video:
      return conPrefijo("Video", text);
    case MessageType::audio:
      return "Audio";
    case MessageType::file:
      return conPrefijo("Archivo", text);
    case MessageType::contact:
      return oBien(text, "Contacto");
    case MessageType::event:
      return oBien(text, "Evento");
    case MessageType::location:
      return resumenDeTextoDeUbicacion(text);
    case MessageType::user:
    case MessageType::system:
      break;
  }
  return oBien(text, "Mensaje");
}

std::string MensajeDestacado::autor() const {
  if (json::flag(message, "isMe")) return "Vos";
  const std::string sender = reading::displayText(json::find(message, "sender")).value_or("");
  return oBien(std::string(trim(sender)), "Alguien");
}

std::optional<std::int64_t> MensajeDestacado::fechaMs() const {
  // The test is on presence, not on the value, so a creation time of 0 still wins over the
  // starring time.
  if (auto created = reading::truncatedNumber(json::find(message, "createdAtMs"))) return created;
  return starredAt;
}

}  // namespace zavilo
