/*
 * Keeps one number, the raw pull, which pointer moves overwrite and scroll steps adjust; the
 * indicator's offset, progress and armed state all derive from it.
 */
#include "core/utils/tiron_para_actualizar.h"

#include <algorithm>
#include <cmath>

namespace zavilo {

TironParaActualizar::Arranque TironParaActualizar::arranque(double dx, double dy, bool enLaCima) {
  if (std::hypot(dx, dy) <= kHolgura) return Arranque::esperar;
  // An exact diagonal is no pull: (10, 10) is discarded, (9, 10) begins one.
  if (!enLaCima || dy <= 0 || std::abs(dx) >= dy) return Arranque::descartar;
  return Arranque::empezar;
}

void TironParaActualizar::arrastrar(double dy) { tirado_ = std::max(0.0, dy); }

void TironParaActualizar::rueda(double pasos) { tirado_ = std::max(0.0, tirado_ - pasos * kPasoDeRueda); }

// A raw pull of 128 shows 64 and arms the refresh; from 240 on the indicator stays at 120.
double TironParaActualizar::desplazamiento() const { return std::min(kMaximo, tirado_ * kResistencia); }

double TironParaActualizar::progreso() const { return std::min(1.0, desplazamiento() / kUmbral); }

bool TironParaActualizar::soltar() {
  // Read before the reset, because armado() depends on the pull being cleared.
  const bool actualiza = armado();
  tirado_ = 0;
  return actualiza;
}

}  // namespace zavilo
