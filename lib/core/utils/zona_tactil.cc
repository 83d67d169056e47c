/*
 * Grows a control's box to the minimum size around its centre, trims it at each neighbour in turn,
 * and maps a point in the result back onto the control.
 */
#include "core/utils/zona_tactil.h"

#include <algorithm>

namespace zavilo {
namespace {

// Strict comparisons: boxes that only touch do not cross, so a zone already cut at a neighbour's
// edge is not cut there again.
bool seCruzan(const Rectangulo& a, const Rectangulo& b) {
  return a.x < b.derecha() && b.x < a.derecha() && a.y < b.abajo() && b.y < a.abajo();
}

double area(const Rectangulo& r) { return std::max(0.0, r.ancho) * std::max(0.0, r.alto); }

Rectangulo conBordes(double izquierda, double arriba, double derecha, double abajo) {
  return {izquierda, arriba, derecha - izquierda, abajo - arriba};
}

}  // namespace

Rectangulo ZonaTactil::zona(double ancho, double alto) const {
  // A 20 x 60 control with minimo 44 gives x -12, y 0, width 44 and height 60.
  const double w = soloAlto || ancho >= minimo ? ancho : minimo;
  const double h = alto >= minimo ? alto : minimo;
  return {(ancho - w) / 2, (alto - h) / 2, w, h};
}

Rectangulo ZonaTactil::zona(double ancho, double alto, const std::vector<Rectangulo>& vecinos) const {
  Rectangulo z = zona(ancho, alto);
  for (const Rectangulo& v : vecinos) {
    if (!seCruzan(z, v)) continue;
    // Each side the neighbour lies beyond gives one way to cut.
    std::vector<Rectangulo> cortes;
    if (v.derecha() <= 0) cortes.push_back(conBordes(v.derecha(), z.y, z.derecha(), z.abajo()));
    if (v.x >= ancho) cortes.push_back(conBordes(z.x, z.y, v.x, z.abajo()));
    if (v.abajo() <= 0) cortes.push_back(conBordes(z.x, v.abajo(), z.derecha(), z.abajo()));
    if (v.y >= alto) cortes.push_back(conBordes(z.x, z.y, z.derecha(), v.y));
    if (cortes.empty()) continue;
    // The cut that leaves the larger area wins, and the first one on a tie. No cut enters the
    // control, since each edge used lies at or beyond its sides.
    z = *std::max_element(cortes.begin(), cortes.end(),
                          [](const Rectangulo& a, const Rectangulo& b) { return area(a) < area(b); });
  }
  return z;
}

std::optional<Punto> ZonaTactil::acierto(Punto p, double ancho, double alto,
                                         const std::vector<Rectangulo>& vecinos) const {
  if (p.x >= 0 && p.y >= 0 && p.x < ancho && p.y < alto) return p;
  const Rectangulo z = zona(ancho, alto, vecinos);
  if (p.x < z.x || p.y < z.y || p.x >= z.derecha() || p.y >= z.abajo()) return std::nullopt;
  // The far edge is exclusive, so the clamp stops one unit short: on a 20-wide control, x 30
  // becomes 19.
  auto borde = [](double lado) { return lado <= 1 ? 0.0 : lado - 1; };
  return Punto{std::clamp(p.x, 0.0, borde(ancho)), std::clamp(p.y, 0.0, borde(alto))};
}

}  // namespace zavilo
