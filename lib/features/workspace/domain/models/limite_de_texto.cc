/*
 * Writes the text limit for people and cuts texts down to it.
 */
#include "features/workspace/domain/models/limite_de_texto.h"

#include "core/utils/utf16.h"

namespace zavilo {

std::string conMiles() {
  std::string digits = std::to_string(kMaximoDeTexto);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A dot goes in when the digits left are a multiple of three: for "8000", before index 1.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

std::string recortarAlMaximo(std::string_view text) {
  return std::string(utf16::cutAt(text, kMaximoDeTexto));
}

}  // namespace zavilo
