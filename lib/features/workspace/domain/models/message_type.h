#pragma once
// The kind of a message, as the "type" key of a message map carries it.

#include <optional>
#include <string_view>

namespace zavilo {

// What a message holds; its wire form is the member name. An absent or
// unknown "type" is a plain text message (`user`).
enum class MessageType { user, system, image, audio, file, video, sticker, poll, contact, event, location };

// The wire form ("user", "image", ...).
std::string_view wireCode(MessageType type);

// The member whose wire form equals the text exactly; `user` for anything
// else, an absent text or another letter case included.
MessageType messageTypeFromString(std::optional<std::string_view> text);

}  // namespace zavilo
