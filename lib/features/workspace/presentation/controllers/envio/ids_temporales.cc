/*
 * Issues ids built on a millisecond stamp that always moves forward, and reads that stamp back out
 * of an id.
 */
#include "features/workspace/presentation/controllers/envio/ids_temporales.h"

#include <charconv>

namespace zavilo {

std::int64_t siguienteMarca(std::int64_t ahoraMs, std::int64_t& ultimoMs) {
  // With a last stamp of 1000, a clock at 1000 or 900 gives 1001, and one at 1005 gives 1005.
  ultimoMs = ahoraMs > ultimoMs ? ahoraMs : ultimoMs + 1;
  return ultimoMs;
}

std::optional<std::int64_t> momentoDelIdTemporal(std::string_view id) {
  // "5000-2" gives 5000. "poll-5000-2" gives nothing, as the part before the first dash must be
  // all number and fit 64 bits.
  const std::string_view digitos = id.substr(0, id.find('-'));
  std::int64_t ms = 0;
  const auto [resto, error] = std::from_chars(digitos.data(), digitos.data() + digitos.size(), ms);
  if (digitos.empty() || error != std::errc() || resto != digitos.data() + digitos.size()) return std::nullopt;
  return ms;
}

std::int64_t IdsTemporales::siguiente() { return siguienteMarca(reloj_.nowMs(), ultimoMs_); }

std::string IdsTemporales::deTexto() { return std::to_string(siguiente()); }

std::string IdsTemporales::conSecuencia() {
  const std::int64_t ms = siguiente();
  return std::to_string(ms) + "-" + std::to_string(secuencia_++);
}

std::string IdsTemporales::deEncuestaDeDemo() { return "poll-" + conSecuencia(); }

}  // namespace zavilo
