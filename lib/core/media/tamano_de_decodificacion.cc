/*
 * Chooses decode sizes and remembers the original sizes of pictures. Sizes are compared and scaled
 * in 64-bit integers, rounding up so the result still covers the box. The table pairs a list in
 * recording order with an index of iterators into it, and both must change together.
 */
#include "core/media/tamano_de_decodificacion.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace zavilo {
namespace {

std::int64_t ceilDiv(std::int64_t a, std::int64_t b, std::int64_t c) { return (a * b + c - 1) / c; }

int atLeastOne(std::int64_t value) { return static_cast<int>(std::max<std::int64_t>(1, value)); }

}  // namespace

int anchoDeDecodificacion(double anchoLogico, double proporcion) {
  const double p = anchoLogico * proporcion;
  if (!std::isfinite(p) || p <= 0) return kAnchosDeDecodificacion.back();
  // 300 logical pixels at a ratio of 2 need 600, so 1024 is chosen.
  for (int ancho : kAnchosDeDecodificacion)
    if (ancho >= p) return ancho;
  return kAnchosDeDecodificacion.back();
}

std::optional<TamanoDeImagen> tamanoObjetivo(int ancho, int alto, int anchoObjetivo, std::optional<int> altoObjetivo) {
  if (ancho <= 0 || alto <= 0) return std::nullopt;
  const std::int64_t w = ancho, h = alto, W = anchoObjetivo;
  // Compares the two scales without dividing. For 4000 x 3000 in a 1000 x 1000 box the height
  // decides, giving 1334 x 1000.
  if (altoObjetivo && h * W < w * *altoObjetivo) {
    const std::int64_t H = *altoObjetivo;
    if (H >= h) return std::nullopt;
    return TamanoDeImagen{.alto = static_cast<int>(H), .ancho = atLeastOne(ceilDiv(w, H, h))};
  }
  if (W >= w) return std::nullopt;
  return TamanoDeImagen{.alto = atLeastOne(ceilDiv(h, W, w)), .ancho = static_cast<int>(W)};
}

std::size_t HashDeClaveImagenATamano::operator()(const ClaveImagenATamano& clave) const {
  std::size_t hash = std::hash<std::string>{}(clave.origen);
  hash = hash * 31 + std::hash<int>{}(clave.ancho);
  return hash * 31 + (clave.alto ? std::hash<int>{}(*clave.alto) + 1 : 0);
}

void OriginalesDeImagenes::recordar(const ClaveImagenATamano& clave, TamanoOriginal tamano) {
  if (auto viejo = indice_.find(clave); viejo != indice_.end()) {
    // A leftover older entry would, on reaching the front, erase the index of the newer one.
    orden_.erase(viejo->second);
    indice_.erase(viejo);
  }
  orden_.emplace_back(clave, tamano);
  indice_[clave] = std::prev(orden_.end());
  if (orden_.size() > kMaximo) {
    // The index goes first because its key is read from the list node about to be removed.
    indice_.erase(orden_.front().first);
    orden_.pop_front();
  }
}

// Looking a size up does not renew its place in the order.
std::optional<TamanoOriginal> OriginalesDeImagenes::de(const ClaveImagenATamano& clave) const {
  auto found = indice_.find(clave);
  if (found == indice_.end()) return std::nullopt;
  return found->second->second;
}

OriginalesDeImagenes& OriginalesDeImagenes::compartidos() {
  static OriginalesDeImagenes originales;
  return originales;
}

}  // namespace zavilo
