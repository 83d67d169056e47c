#pragma once
// Texts of voice notes: the duration as people read it and the chat-list
// label of a voice note.

#include <optional>
#include <string>
#include <string_view>

#include "core/utils/json.h"

namespace zavilo {

// "0:05", "12:30", "1:02:03" for a number of seconds (a number, or a text
// holding one); nothing when it is not a finite number or rounds to 0 or less.
std::optional<std::string> formatearDuracionDeAudio(const Json& value);

// "🎤 Nota de voz (<duration>)", or "🎤 Nota de voz" without a usable duration.
std::string vistaPreviaDeNotaDeVoz(const Json& duration);

// For a label beginning with "🎤", the rest with leading blanks removed.
std::optional<std::string> sinMarcaDeNotaDeVoz(std::string_view label);

}  // namespace zavilo
