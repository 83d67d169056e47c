/*
 * Uses the caller's colour when the option's does not parse; a radius of exactly 14 takes the
 * smaller ring.
 */
#include "features/resumen/domain/color_de_disponibilidad.h"

namespace zavilo {

Argb colorDeDisponibilidad(const AvailabilityOption& opcion, Argb apagado) {
  return colorDeTexto(opcion.color).value_or(apagado);
}

AroDeAvatar aroDeEquipo(double radio) { return radio > 14 ? AroDeAvatar{2.5, 2.5} : AroDeAvatar{2, 1.5}; }

}  // namespace zavilo
