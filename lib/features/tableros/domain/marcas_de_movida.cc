/*
 * Keeps two maps by task id: marks waiting for a card, and pulses already running. `marcar` fills
 * the first, and `tomarPulso` turns a fresh mark into a pulse tied to one place.
 */
#include "features/tableros/domain/marcas_de_movida.h"

#include <iterator>

namespace zavilo {

MarcasDeMovida& MarcasDeMovida::delProceso() {
  static MarcasDeMovida marcas(Clock::system());
  return marcas;
}

std::int64_t MarcasDeMovida::marcar(const std::string& id) {
  const std::int64_t ahora = reloj_->monotonicMs();
  std::erase_if(marcas_, [ahora](const auto& marca) { return ahora - marca.second >= kVigenciaMs; });
  marcas_[id] = ahora;
  return ahora;
}

std::optional<std::int64_t> MarcasDeMovida::quitar(const std::string& id) {
  // A failed move must also stop a pulse that has already used up its mark.
  pulsos_.erase(id);
  return extraer(id);
}

std::optional<std::int64_t> MarcasDeMovida::extraer(const std::string& id) {
  const auto marca = marcas_.find(id);
  if (marca == marcas_.end()) return std::nullopt;
  const std::int64_t cuando = marca->second;
  marcas_.erase(marca);
  return cuando;
}

bool MarcasDeMovida::tomar(const std::string& id) {
  const auto cuando = extraer(id);
  return cuando && reloj_->monotonicMs() - *cuando < kVigenciaMs;
}

std::optional<std::int64_t> MarcasDeMovida::tomarPulso(const std::string& id, const std::string& lugar) {
  const std::int64_t ahora = reloj_->monotonicMs();
  std::erase_if(pulsos_, [ahora](const auto& pulso) { return ahora - pulso.second.desde >= kPulsoMs; });
  // Marked at 0 and built at 200, a card answers 0; rebuilt there at 500 it answers 300, and at
  // 650 the pulse is gone. Another place gets none.
  if (tomar(id)) pulsos_[id] = {ahora, lugar};
  const auto pulso = pulsos_.find(id);
  if (pulso == pulsos_.end() || pulso->second.lugar != lugar) return std::nullopt;
  return ahora - pulso->second.desde;
}

void MarcasDeMovida::usarReloj(Clock* reloj) { reloj_ = reloj ? reloj : &Clock::system(); }

}  // namespace zavilo
