/*
 * Keeps one shared notifier per id, so whoever took it sees later values until the entry is
 * extracted from the map.
 */
#include "features/workspace/presentation/controllers/progreso_de_subidas.h"

#include <algorithm>

namespace zavilo {

std::shared_ptr<ProgresoDeSubidas::Barra> ProgresoDeSubidas::de(const std::string& id) const {
  auto it = barras_.find(id);
  return it == barras_.end() ? nullptr : it->second;
}

void ProgresoDeSubidas::poner(const std::string& id, double fraccion) {
  const double valor = std::clamp(fraccion, 0.0, 1.0);
  // Looking up a new id inserts a null pointer, which the else branch then fills.
  auto& barra = barras_[id];
  if (barra) {
    barra->setValue(valor);
  } else {
    barra = std::make_shared<Barra>(valor);
  }
}

std::shared_ptr<ProgresoDeSubidas::Barra> ProgresoDeSubidas::terminar(const std::string& id) {
  auto node = barras_.extract(id);
  return node ? std::move(node.mapped()) : nullptr;
}

}  // namespace zavilo
