#include "features/auth/domain/reglas_de_ingreso.h"

#include <algorithm>

namespace zavilo {
namespace {

// What "\s" matches in the pasted text: ASCII blanks and line breaks.
bool esBlanco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view recortar(std::string_view texto) {
  while (!texto.empty() && esBlanco(texto.front())) texto.remove_prefix(1);
  while (!texto.empty() && esBlanco(texto.back())) texto.remove_suffix(1);
  return texto;
}

}  // namespace

std::string extraerCredencial(std::string_view texto) {
  texto = recortar(texto);
  constexpr std::string_view kMarca = "/activar/";
  if (const std::size_t ultima = texto.rfind(kMarca); ultima != std::string_view::npos) {
    std::string_view resto = texto.substr(ultima + kMarca.size());
    const auto fin = std::find_if(resto.begin(), resto.end(),
                                  [](char c) { return c == '?' || c == '#' || c == '/' || esBlanco(c); });
    return std::string(resto.begin(), fin);
  }
  std::string codigo;
  std::copy_if(texto.begin(), texto.end(), std::back_inserter(codigo), [](char c) { return !esBlanco(c); });
  return codigo;
}

bool usuarioValido(std::string_view usuario) {
  if (usuario.size() < 2 || usuario.size() > 32) return false;
  return std::all_of(usuario.begin(), usuario.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

Millis esperaDeRenovacion(std::int64_t expiresAtMs, std::int64_t ahoraMs) {
  constexpr std::int64_t kMinimo = 5'000;
  constexpr std::int64_t kMaximo = 600'000;
  return Millis(std::clamp(expiresAtMs - ahoraMs - 5'000, kMinimo, kMaximo));
}

}  // namespace zavilo
