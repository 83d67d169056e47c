#pragma once
// Plain debug lines on stderr, each with a bracketed area tag such as "[ws] ".
// Never pass a token, a secret or a URL that carries one.

#include <functional>
#include <string_view>

namespace zavilo {

void debugLog(std::string_view tag, std::string_view text);

// Replaces where lines go (nullptr restores stderr); tests read them this way.
using DebugLogSink = std::function<void(std::string_view line)>;
void setDebugLogSink(DebugLogSink sink);

}  // namespace zavilo
