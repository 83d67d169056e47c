/*
 * Cuts a drag to the open ways, then judges its end by that same cut distance.
 */
#include "features/tableros/domain/deslizar_para_mover.h"

#include <cmath>

namespace zavilo {

double DeslizarParaMover::desplazamiento(double dx) const {
  if (dx > 0) return siguiente_ ? dx : 0;
  return anterior_ ? dx : 0;
}

std::optional<SentidoDeMovida> DeslizarParaMover::alSoltar(double dx, double ancho) const {
  const double hecho = desplazamiento(dx);
  // On a card 200 wide, 59 moves nothing; a blocked way counts as 0.
  if (ancho <= 0 || hecho == 0 || std::abs(hecho) < kUmbral * ancho) return std::nullopt;
  return hecho > 0 ? SentidoDeMovida::siguiente : SentidoDeMovida::anterior;
}

}  // namespace zavilo
