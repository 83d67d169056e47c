#include "features/resumen/domain/color_de_disponibilidad.h"

namespace zavilo {

Argb colorDeDisponibilidad(const AvailabilityOption& opcion, Argb apagado) {
  return colorDeTexto(opcion.color).value_or(apagado);
}

}  // namespace zavilo
