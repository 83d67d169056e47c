/*
 * Accepts or rejects outside ids by their bytes alone, without looking anything up.
 */
#include "core/desktop/external_ids.h"

namespace zavilo {

bool esIdDeChatValido(std::string_view id) {
  if (id.empty()) return false;
  // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fail as control
  // characters.
  for (unsigned char c : id)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

bool esIdDeEnlaceValido(std::string_view id) {
  if (id.empty() || id == "." || id == "..") return false;
  for (char c : id) {
    const bool permitido = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '.' || c == '-';
    if (!permitido) return false;
  }
  return true;
}

}  // namespace zavilo
