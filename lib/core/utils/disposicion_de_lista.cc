/*
 * Keeps row heights by key and by index and sums them into prefix offsets, from which positions
 * are read. A change of keys or heights marks the sums stale, and queries that need them call
 * recalcular first. The sums stay in data order even for a reversed list, so arriba, enRango and
 * ancla do the flip. To hold the view still, take an ancla before a change and pass it to
 * desplazamientoPara afterwards.
 */
#include "core/utils/disposicion_de_lista.h"

#include <algorithm>

namespace zavilo {

void DisposicionDeLista::ponerClaves(std::vector<std::string> claves) {
  claves_ = std::move(claves);
  indices_.clear();
  indices_.reserve(claves_.size());
  alturaPorIndice_.assign(claves_.size(), estimada_);
  for (std::size_t i = 0; i < claves_.size(); ++i) {
    indices_.emplace(claves_[i], i);
    if (auto it = alturas_.find(claves_[i]); it != alturas_.end()) alturaPorIndice_[i] = it->second;
  }
  sucio_ = true;
}

bool DisposicionDeLista::medir(const std::string& clave, double alto) {
  auto [it, nueva] = alturas_.try_emplace(clave, alto);
  // A first measurement is compared with the estimate the row was laid out at, so a height equal
  // to it is stored but moves nothing.
  const double antes = nueva ? estimada_ : it->second;
  it->second = alto;
  if (antes == alto) return false;
  if (auto i = indices_.find(clave); i != indices_.end()) alturaPorIndice_[i->second] = alto;
  sucio_ = true;
  return true;
}

void DisposicionDeLista::olvidarMedidas() {
  alturas_.clear();
  alturaPorIndice_.assign(claves_.size(), estimada_);
  sucio_ = true;
}

void DisposicionDeLista::recalcular() const {
  if (!sucio_) return;
  prefijo_.assign(claves_.size() + 1, 0);
  for (std::size_t i = 0; i < claves_.size(); ++i) prefijo_[i + 1] = prefijo_[i] + alturaPorIndice_[i];
  sucio_ = false;
}

double DisposicionDeLista::total() const {
  recalcular();
  return prefijo_.back();
}

double DisposicionDeLista::alto(std::size_t i) const {
  recalcular();
  return prefijo_[i + 1] - prefijo_[i];
}

double DisposicionDeLista::arriba(std::size_t i) const {
  recalcular();
  // Reversed, a row added at index 0 leaves the other tops as they were, since the total and the
  // prefix grow alike.
  return invertida_ ? prefijo_.back() - prefijo_[i + 1] : prefijo_[i];
}

std::optional<std::size_t> DisposicionDeLista::indiceDe(const std::string& clave) const {
  auto it = indices_.find(clave);
  if (it == indices_.end()) return std::nullopt;
  return it->second;
}

std::size_t DisposicionDeLista::indiceEnPrefijo(double y) const {
  // The last i with prefijo_[i] <= y.
  auto it = std::upper_bound(prefijo_.begin(), prefijo_.end(), y);
  const std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - prefijo_.begin()) - 1));
  // At y equal to the total the search lands one past the last row: three rows of 60 at 180 give
  // 3, cut here to 2.
  return std::min(i, claves_.empty() ? 0 : claves_.size() - 1);
}

std::vector<std::size_t> DisposicionDeLista::enRango(double desde, double hasta) const {
  recalcular();
  std::vector<std::size_t> filas;
  if (claves_.empty() || hasta <= desde) return filas;
  const double total = prefijo_.back();
  // Reversed, content offset y is data-order offset total - y.
  const double a = invertida_ ? total - hasta : desde;
  const double b = invertida_ ? total - desde : hasta;
  if (b <= 0 || a >= total) return filas;
  // Three reversed rows of 60 asked for 0 to 60 search 120 to 180 and give row 2, the one on top.
  for (std::size_t i = indiceEnPrefijo(std::max(0.0, a)); i < claves_.size() && prefijo_[i] < b; ++i) {
    if (prefijo_[i + 1] > a) filas.push_back(i);
  }
  return filas;
}

std::optional<DisposicionDeLista::Ancla> DisposicionDeLista::ancla(double desplazamiento, double vista) const {
  recalcular();
  if (claves_.empty()) return std::nullopt;
  // The reader's eye rests at the top of a list and at the bottom of a feed.
  const double ojo = invertida_ ? desplazamiento + vista : desplazamiento;
  const double enDatos = invertida_ ? prefijo_.back() - ojo : ojo;
  const std::size_t i = indiceEnPrefijo(std::clamp(enDatos, 0.0, prefijo_.back()));
  // In a plain list with rows of 60, offset 70 gives row 1 at 60 - 70 = -10. Two such rows added
  // before it move its top to 180, and the restored offset is 190.
  return Ancla{claves_[i], arriba(i) - ojo};
}

std::optional<double> DisposicionDeLista::desplazamientoPara(const Ancla& ancla, double vista) const {
  const auto i = indiceDe(ancla.clave);
  if (!i) return std::nullopt;
  const double ojo = arriba(*i) - ancla.distancia;
  return invertida_ ? ojo - vista : ojo;
}

}  // namespace zavilo
