/*
 * Pure text and time rules for signing in: they hold no state, so the same input gives the same
 * answer.
 */
#include "features/auth/domain/reglas_de_ingreso.h"

#include <algorithm>

#include "core/utils/utf16.h"

namespace zavilo {

std::string extraerCredencial(std::string_view texto) {
  // White space is Unicode's: codes pasted from chats and documents carry
  // no-break and narrow spaces where a person sees a blank.
  texto = trim(texto);
  constexpr std::string_view kMarca = "/activar/";
  if (const std::size_t ultima = texto.rfind(kMarca); ultima != std::string_view::npos) {
    const std::string_view resto = texto.substr(ultima + kMarca.size());
    std::size_t fin = 0;
    // `whiteSpaceAt` gives the byte length of the white space at a position, 0 for none.
    // "x/activar/ab12?s=1" stops at "?" and gives "ab12".
    while (fin < resto.size() && std::string_view("?#/").find(resto[fin]) == std::string_view::npos &&
           whiteSpaceAt(resto, fin) == 0)
      ++fin;
    return std::string(resto.substr(0, fin));
  }
  std::string codigo;
  for (std::size_t i = 0; i < texto.size();) {
    if (const std::size_t blanco = whiteSpaceAt(texto, i)) {
      i += blanco;
    } else {
      codigo += texto[i++];
    }
  }
  return codigo;
}

bool usuarioValido(std::string_view usuario) {
  // The size counts bytes, which equals characters here because the check below rejects non-ASCII
  // bytes.
  if (usuario.size() < 2 || usuario.size() > 32) return false;
  return std::all_of(usuario.begin(), usuario.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

Millis esperaDeRenovacion(std::int64_t expiresAtMs, std::int64_t ahoraMs) {
  constexpr std::int64_t kMinimo = 5'000;
  constexpr std::int64_t kMaximo = 600'000;
  // With 60,000 ms left the wait is 55,000. An expired code gives a negative difference, raised to
  // 5,000, and a day left is cut to 600,000.
  return Millis(std::clamp(expiresAtMs - ahoraMs - 5'000, kMinimo, kMaximo));
}

}  // namespace zavilo
