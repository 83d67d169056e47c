#pragma once
// The maximum length of a text message, counted in UTF-16 code units as the
// server counts it.

#include <cstddef>
#include <string>
#include <string_view>

namespace zavilo {

inline constexpr std::size_t kMaximoDeTexto = 8000;

// The maximum written for people, with a "." every three digits: "8.000".
std::string conMiles();

// The text itself when it fits; otherwise its longest beginning of whole
// grapheme clusters that fits, so no emoji or accent is cut in two.
std::string recortarAlMaximo(std::string_view text);

}  // namespace zavilo
