/*
 * Turns a pointer position near an edge into a signed scroll factor. The free functions give an
 * intensity from −1 to 1; `Zona::actualizar`, called once per frame, holds it at 0 until the zone
 * is armed, then squares it so that shallow positions scroll gently.
 */
#include "core/utils/autodesplazamiento.h"

#include <algorithm>
#include <cmath>

namespace zavilo::autodesplazamiento {

double zonaPara(double ancho) { return std::clamp(0.075 * ancho, 80.0, 104.0); }

double intensidadEnBorde(double x, double ancho) {
  const double w = zonaPara(ancho);
  // The zone is at least 80 px wide, so a board under 240 px gets no push.
  if (ancho < 3 * w) return 0;
  if (x < w) return -(1 - std::clamp(x, 0.0, w) / w);
  if (x > ancho - w) return 1 - std::clamp(ancho - x, 0.0, w) / w;
  return 0;
}

double intensidadVertical(double y, double alto) {
  const double z = std::clamp(alto / 5, 0.0, 64.0);
  if (z < 8 || y < -48 || y > alto + 48) return 0;
  if (y < z) return -(1 - std::clamp(y, 0.0, z) / z);
  if (y > alto - z) return 1 - std::clamp(alto - y, 0.0, z) / z;
  return 0;
}

void Zona::reiniciar() {
  direccion_ = 0;
  estuvoFuera_ = false;
  armada_ = false;
  segundosIntensos_ = 0;
  objetivo_ = nullptr;
}

double Zona::actualizar(std::int64_t ahoraMs, bool impulso, double intensidad, double posicion, double dt,
                        const void* objetivo) {
  if (objetivo != objetivo_) {
    objetivo_ = objetivo;
    direccion_ = 0;
    armada_ = false;
    segundosIntensos_ = 0;
  }
  const int d = (intensidad > 0) - (intensidad < 0);
  if (d == 0) {
    direccion_ = 0;
    armada_ = false;
    segundosIntensos_ = 0;
    estuvoFuera_ = true;
    return 0;
  }
  if (d != direccion_) {
    direccion_ = d;
    desde_ = ahoraMs;
    inicio_ = posicion;
    armada_ = false;
    segundosIntensos_ = 0;
  }
  if (!armada_) {
    if (ahoraMs - desde_ < 250) return 0;
    // Multiplying by `d` makes deeper positive on both sides: from 50 to 38 at the start, −12 × −1
    // = 12 arms it.
    armada_ = (posicion - inicio_) * d >= 12 || estuvoFuera_;
    if (!armada_) return 0;
  }
  const double a = std::fabs(intensidad);
  segundosIntensos_ = a >= 0.7 ? segundosIntensos_ + dt : 0;
  double factor = a * a;
  // After 1.2 s the boost is 1 + 1.5 × 0.5 = 1.75; from 1.8 s it stays at 2.5.
  if (impulso && segundosIntensos_ > 0.6) factor *= 1 + 1.5 * std::clamp((segundosIntensos_ - 0.6) / 1.2, 0.0, 1.0);
  return d * factor;
}

}  // namespace zavilo::autodesplazamiento
