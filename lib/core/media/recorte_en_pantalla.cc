/*
 * Works out the crop's gestures without drawing: which part of the frame a pointer takes, and what
 * a drag does to the crop. Hit testing uses the crop in the pointer's own coordinates, while a
 * drag is divided by the display scale before it is applied to the adjustment. escalaParaCaber
 * gives a scale of that kind, and ValorDeRuleta filters the dial's values.
 */
#include "core/media/recorte_en_pantalla.h"

#include <algorithm>
#include <cmath>

namespace zavilo {
namespace {

constexpr double kEsquina = 28;
constexpr double kBorde = 14;

}  // namespace

Agarre queSeAgarra(const Bordes& r, Punto p) {
  struct Esquina {
    double x, y;
    Agarre agarre;
  } esquinas[] = {{r.izquierda, r.arriba, Agarre::supIzq},
                  {r.derecha, r.arriba, Agarre::supDer},
                  {r.izquierda, r.abajo, Agarre::infIzq},
                  {r.derecha, r.abajo, Agarre::infDer}};
  // Corners go first, since their reach overlaps that of the edges. Where several corners are
  // within reach, the first in the list wins, not the nearest.
  for (const auto& e : esquinas) {
    if (std::hypot(p.x - e.x, p.y - e.y) <= kEsquina) return e.agarre;
  }
  // The edges reach as far past their ends as the corners do, so no gap is left just outside a
  // corner's circle.
  const bool enAncho = p.x >= r.izquierda - kEsquina && p.x <= r.derecha + kEsquina;
  const bool enAlto = p.y >= r.arriba - kEsquina && p.y <= r.abajo + kEsquina;
  if (enAncho) {
    if (std::abs(p.y - r.arriba) <= kBorde) return Agarre::sup;
    if (std::abs(p.y - r.abajo) <= kBorde) return Agarre::inf;
  }
  if (enAlto) {
    if (std::abs(p.x - r.izquierda) <= kBorde) return Agarre::izq;
    if (std::abs(p.x - r.derecha) <= kBorde) return Agarre::der;
  }
  const bool dentro = p.x >= r.izquierda && p.x <= r.derecha && p.y >= r.arriba && p.y <= r.abajo;
  return dentro ? Agarre::mover : Agarre::ninguno;
}

AjusteDeImagen arrastrarRecorte(const AjusteDeImagen& ajuste, Agarre agarre, Punto movimiento, double escala) {
  if (agarre == Agarre::ninguno || escala <= 0) return ajuste;
  // From screen pixels to the crop's units: 30 px at a scale of 0.5 move it by 60.
  const double dx = movimiento.x / escala, dy = movimiento.y / escala;
  const Bordes c = ajuste.recorte();
  const double m = AjusteDeImagen::kLadoMinimoAlArrastrar;
  Bordes r = c;
  const bool arriba = agarre == Agarre::sup || agarre == Agarre::supIzq || agarre == Agarre::supDer;
  const bool abajo = agarre == Agarre::inf || agarre == Agarre::infIzq || agarre == Agarre::infDer;
  const bool izquierda = agarre == Agarre::izq || agarre == Agarre::supIzq || agarre == Agarre::infIzq;
  const bool derecha = agarre == Agarre::der || agarre == Agarre::supDer || agarre == Agarre::infDer;
  if (agarre == Agarre::mover) r = {c.izquierda + dx, c.arriba + dy, c.derecha + dx, c.abajo + dy};
  // A dragged edge stops `m` short of the opposite one, so the crop cannot turn inside out. With
  // top 100, bottom 500 and dy 600, the top becomes 500 - m, not 700. A corner moves two edges,
  // each by its own rule.
  if (arriba) r.arriba = std::min(c.arriba + dy, c.abajo - m);
  if (abajo) r.abajo = std::max(c.abajo + dy, c.arriba + m);
  if (izquierda) r.izquierda = std::min(c.izquierda + dx, c.derecha - m);
  if (derecha) r.derecha = std::max(c.derecha + dx, c.izquierda + m);
  return ajuste.conRecorte(ajuste.limitar(c, r));
}

double escalaParaCaber(Medida lienzo, Medida espacio) {
  if (lienzo.ancho <= 0 || lienzo.alto <= 0) return 1;
  // The tighter side decides: 4000 x 3000 in 400 x 400 gives 0.1. A small canvas is enlarged, as
  // nothing caps the scale at 1.
  return std::min(espacio.ancho / lienzo.ancho, espacio.alto / lienzo.alto);
}

std::optional<double> ValorDeRuleta::cambiar(double actual, double pedido) {
  double v = std::clamp(pedido, -AjusteDeImagen::kFinoMaximo, AjusteDeImagen::kFinoMaximo);
  // Values near zero snap to exactly zero, so the level position is easy to hit.
  if (std::abs(v) < kNivel) v = 0;
  // Compared after the limits and the snap, so pushing on past the maximum or moving within the
  // snap zone reports no change.
  if (v == actual) return std::nullopt;
  return v;
}

}  // namespace zavilo
