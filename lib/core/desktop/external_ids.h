#pragma once
// Checks of ids that come from outside the application (deep links,
// notification payloads, the agent bridge's files) before they are used.

#include <string_view>

namespace zavilo {

// A chat (or message) id: non-empty text without control characters.
bool esIdDeChatValido(std::string_view id);

// A bridge link id: letters, digits, "_", "." and "-" only, never "." or
// "..", so that it names one file inside the bridge's folders.
bool esIdDeEnlaceValido(std::string_view id);

}  // namespace zavilo
