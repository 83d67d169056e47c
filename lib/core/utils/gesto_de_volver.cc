/*
 * Decides when a press becomes a swipe, how far it has gone and how it ends, with distances and
 * speeds scaled by the view's width.
 */
#include "core/utils/gesto_de_volver.h"

#include <algorithm>
#include <cmath>

namespace zavilo {

GestoDeVolver::Arranque GestoDeVolver::arranque(double dx, double dy) {
  if (std::abs(dx) > kUmbral && std::abs(dx) > std::abs(dy)) return Arranque::empezar;
  if (std::abs(dy) > kUmbral) return Arranque::descartar;
  return Arranque::esperar;
}

double GestoDeVolver::mover(double progreso, double dx) const { return std::clamp(progreso + dx / ancho_, 0.0, 1.0); }

bool GestoDeVolver::completa(double progreso, double velocidadX) const {
  const double v = velocidadX / ancho_;
  // At one view width per second or more the direction alone decides; slower releases go by
  // position.
  if (std::abs(v) >= 1) return v > 0;
  return progreso > 0.5;
}

bool GestoDeVolver::limpiaSeleccion(double recorrido, double velocidadX) const {
  const double v = velocidadX / ancho_;
  if (std::abs(v) >= 1) return v > 0;
  return recorrido > 0.3 * ancho_;
}

std::int64_t GestoDeVolver::duracionMs(double progreso, bool completar) {
  const double resto = completar ? 1 - progreso : progreso;
  // Half way leaves 0.5 * 350 = 175 ms; the lower bound of 1 keeps the duration above zero.
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(resto * 350)));
}

}  // namespace zavilo
