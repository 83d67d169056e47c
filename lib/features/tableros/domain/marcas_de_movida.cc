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
  const auto marca = marcas_.find(id);
  if (marca == marcas_.end()) return std::nullopt;
  const std::int64_t cuando = marca->second;
  marcas_.erase(marca);
  return cuando;
}

bool MarcasDeMovida::tomar(const std::string& id) {
  const auto cuando = quitar(id);
  return cuando && reloj_->monotonicMs() - *cuando < kVigenciaMs;
}

void MarcasDeMovida::usarReloj(Clock* reloj) { reloj_ = reloj ? reloj : &Clock::system(); }

}  // namespace zavilo
