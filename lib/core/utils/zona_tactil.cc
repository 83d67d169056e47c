#include "core/utils/zona_tactil.h"

#include <algorithm>

namespace zavilo {

Rectangulo ZonaTactil::zona(double ancho, double alto) const {
  const double w = soloAlto || ancho >= minimo ? ancho : minimo;
  const double h = alto >= minimo ? alto : minimo;
  return {(ancho - w) / 2, (alto - h) / 2, w, h};
}

std::optional<Punto> ZonaTactil::acierto(Punto p, double ancho, double alto) const {
  if (p.x >= 0 && p.y >= 0 && p.x < ancho && p.y < alto) return p;
  const Rectangulo z = zona(ancho, alto);
  if (p.x < z.x || p.y < z.y || p.x >= z.derecha() || p.y >= z.abajo()) return std::nullopt;
  auto borde = [](double lado) { return lado <= 1 ? 0.0 : lado - 1; };
  return Punto{std::clamp(p.x, 0.0, borde(ancho)), std::clamp(p.y, 0.0, borde(alto))};
}

}  // namespace zavilo
