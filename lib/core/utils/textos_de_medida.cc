/*
 * Formats seconds and byte counts into fixed local buffers and returns them as strings.
 */
#include "core/utils/textos_de_medida.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace zavilo {

std::string minutosYSegundos(std::int64_t segundos) {
  // Clamped before dividing, since a negative count would leave a negative remainder in the
  // seconds.
  const long long s = std::max<std::int64_t>(segundos, 0);
  char texto[32];
  std::snprintf(texto, sizeof texto, "%02lld:%02lld", s / 60, s % 60);
  return texto;
}

std::string duracionDeMedio(std::int64_t segundos) {
  const long long s = std::max<std::int64_t>(segundos, 0);
  const long long h = s / 3600, m = (s % 3600) / 60, ss = s % 60;
  char texto[48];
  if (h == 0) std::snprintf(texto, sizeof texto, "%lld:%02lld", m, ss);
  else std::snprintf(texto, sizeof texto, "%lld:%02lld:%02lld", h, m, ss);
  return texto;
}

std::string formatoDePeso(std::int64_t bytes) {
  const double k = static_cast<double>(bytes) / 1024.0;
  // The unit is chosen before rounding: 1048577 bytes is just past the limit and reads "1.0 MB".
  const bool megas = k > 1024.0;
  // to_chars ignores the locale: a Spanish desktop would otherwise print a comma.
  char numero[64];
  const auto fin = std::to_chars(numero, numero + sizeof numero, megas ? k / 1024.0 : k, std::chars_format::fixed, 1);
  // to_chars writes no terminating zero, so the end it returns bounds the string.
  return std::string(numero, fin.ptr) + (megas ? " MB" : " KB");
}

}  // namespace zavilo
