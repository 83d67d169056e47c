/*
 * Turns upload progress and send failures into the values and texts to show.
 */
#include "features/workspace/presentation/feed/estado_de_envio.h"

#include <algorithm>
#include <cmath>

namespace zavilo::feed {

CirculoDeSubidaVisto circuloDeSubida(double progreso) {
  // NaN would pass both comparisons below and reach `lround`, so it counts as 0.
  const double v = std::isnan(progreso) ? 0 : std::clamp(progreso, 0.0, 1.0);
  if (v <= 0 || v >= 1) return {};
  return {false, v, std::to_string(static_cast<int>(std::lround(v * 100))) + " % subido"};
}

DetalleDeFallo detalleDeFallo(const std::optional<FalloDeEnvio>& fallo) {
  DetalleDeFallo d;
  const bool cancelado = fallo && fallo->codigo == CodigoDeFallo::cancelado;
  d.titulo = cancelado ? "Envío cancelado" : "No se pudo enviar";
  d.cuerpo = fallo && !fallo->texto.empty() ? fallo->texto : "No se pudo enviar";
  if (fallo) d.detalle = fallo->detalle;
  // Without a known failure a retry is offered; otherwise its code decides.
  d.conReintento = !fallo || permiteReintento(fallo->codigo);
  return d;
}

}  // namespace zavilo::feed
