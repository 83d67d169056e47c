#pragma once
// The rules of getting into the network that need no screen: the invitation
// code inside whatever the user pasted, the user-name rule, and when a shown
// pairing code has to be renewed.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/runtime/clock.h"

namespace zavilo {

// The code after the last "/activar/" of a link (up to "?", "#", "/" or
// white space, possibly empty); otherwise the trimmed text without any white
// space, so a code pasted across lines still works. White space is Unicode's
// (no-break and narrow spaces too); a zero-width space is not white space.
std::string extraerCredencial(std::string_view texto);

// 2 to 32 ASCII letters, digits or underscores.
bool usuarioValido(std::string_view usuario);

// Five seconds before the pairing expires, kept between 5 s and 10 min.
Millis esperaDeRenovacion(std::int64_t expiresAtMs, std::int64_t ahoraMs);

}  // namespace zavilo
