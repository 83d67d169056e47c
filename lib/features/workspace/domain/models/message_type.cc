/*
 * Converts message types to and from their wire text through one table, indexed in one direction
 * and searched in the other.
 */
#include "features/workspace/domain/models/message_type.h"

#include <array>
#include <utility>

namespace zavilo {
namespace {

// wireCode indexes this table by enum value, so the rows must keep the order of MessageType and
// cover every member: image, value 2, reads row 2.
constexpr std::array<std::pair<MessageType, std::string_view>, 11> kTypes{{
    {MessageType::user, "user"},
    {MessageType::system, "system"},
    {MessageType::image, "image"},
    {MessageType::audio, "audio"},
    {MessageType::file, "file"},
    {MessageType::video, "video"},
    {MessageType::sticker, "sticker"},
    {MessageType::poll, "poll"},
    {MessageType::contact, "contact"},
    {MessageType::event, "event"},
    {MessageType::location, "location"},
}};

}  // namespace

std::string_view wireCode(MessageType type) { return kTypes[static_cast<std::size_t>(type)].second; }

MessageType messageTypeFromString(std::optional<std::string_view> text) {
  if (!text) return MessageType::user;
  for (const auto& [type, wire] : kTypes)
    if (wire == *text) return type;
  return MessageType::user;
}

}  // namespace zavilo
