/*
 * Shortens file names in the middle by counting UTF-16 units and converting back to UTF-8.
 * ajustarNombre searches for the longest start that still fits, calling recortarNombre for each
 * candidate and the caller's predicate to measure it. Both cutting functions share extension16, so
 * the extension stays whole.
 */
#include "features/workspace/presentation/contenidos/nombre_de_archivo.h"

#include <algorithm>

#include "core/utils/utf16.h"

namespace zavilo::contenidos {
namespace {

bool esAlta(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// A cut never splits a surrogate pair: it moves to the pair's start.
std::size_t aLimite(const std::u16string& texto, std::size_t i) {
  if (i > 0 && i < texto.size() && esAlta(texto[i - 1])) return i - 1;
  return i;
}

// The dot counts towards the size: ".pdf" is 4 and is kept, while ".torrent" is 8, so it stays
// part of the base and can be cut.
std::u16string extension16(const std::u16string& nombre) {
  const auto punto = nombre.rfind(u'.');
  if (punto == std::u16string::npos || punto == 0 || punto + 1 == nombre.size()) return {};
  std::u16string ext = nombre.substr(punto);
  if (ext.size() >= 8 || ext.find(u' ') != std::u16string::npos) return {};
  return ext;
}

}  // namespace

std::string extensionParaRecorte(std::string_view nombre) { return utf16::aUtf8(extension16(utf16::aUtf16(nombre))); }

std::string recortarNombre(std::string_view nombre8, int a, int k) {
  const std::u16string nombre = utf16::aUtf16(nombre8);
  const std::u16string ext = extension16(nombre);
  const std::u16string base = nombre.substr(0, nombre.size() - ext.size());
  const int largo = static_cast<int>(base.size());
  // Start of the kept tail: a base of 20 with k = 5 gives 15.
  const int c = largo - std::min(largo, std::max(k, 0));
  if (a >= c) return std::string(nombre8);
  const std::size_t inicio = aLimite(base, static_cast<std::size_t>(std::max(a, 0)));
  const std::size_t cola = aLimite(base, static_cast<std::size_t>(c));
  return utf16::aUtf8(base.substr(0, inicio)) + "\u2026" + utf16::aUtf8(base.substr(cola)) + utf16::aUtf8(ext);
}

std::string ajustarNombre(std::string_view nombre, const Entra& entra, bool anchoFinito) {
  const std::string entero(nombre);
  if (!anchoFinito || entra(entero)) return entero;
  const int largo = static_cast<int>(utf16::aUtf16(nombre).size());
  // Binary search that assumes a longer start never fits where a shorter one did not; it returns 0
  // even if nothing fits.
  auto inicioQueEntra = [&](int k) {
    int bajo = 0, alto = largo;
    while (bajo < alto) {
      // Rounding up keeps the loop moving: with bajo 3 and alto 4 it tests 4, not 3 again.
      const int medio = (bajo + alto + 1) / 2;
      if (entra(recortarNombre(nombre, medio, k))) {
        bajo = medio;
      } else {
        alto = medio - 1;
      }
    }
    return bajo;
  };
  // A tail character is given up only while fewer than 4 would remain at the start.
  for (int k = 5; k >= 1; --k) {
    const int a = inicioQueEntra(k);
    if (a >= 4) return recortarNombre(nombre, a, k);
  }
  return recortarNombre(nombre, inicioQueEntra(0), 0);
}

}  // namespace zavilo::contenidos
