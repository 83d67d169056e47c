/*
 * Picks the view from the layout first, then from the board by state; the saved view counts only
 * when neither applies.
 */
#include "features/resumen/domain/vista_de_mi_tablero.h"

namespace zavilo {

EleccionDeVista vistaDeMiTablero(const CondicionesDeVista& c) {
  if (c.escritorio) {
    if (c.porEstado) return {VistaDelTablero::porEstadoEscritorio, c.margenDeEscritorio, c.panoramico, true};
    return {VistaDelTablero::clasico, c.margenDeEscritorio, c.panoramico, false};
  }
  if (c.porEstado) {
    // Fields not listed keep their defaults, so the margin is 16.
    if (c.ancho < 600) return {VistaDelTablero::porEstadoMovil};
    return {VistaDelTablero::porEstadoEscritorio};
  }
  return {c.guardada == VistaMiTablero::tablero ? VistaDelTablero::deslizable : VistaDelTablero::lista};
}

}  // namespace zavilo
