/*
 * Edits marks by value and decides what a pointer touches. Each edit copies the mark, changes the
 * copy and returns it, dispatching over the variant where the kind matters. Edits work in relative
 * coordinates, while tocaCaja expects the box and the pointer in the same pixel space, which
 * aPixeles produces.
 */
#include "core/media/anotaciones_imagen.h"

#include <algorithm>
#include <cmath>

namespace zavilo {
namespace {

constexpr double kMargenDeTexto = 7;
constexpr double kBandaDeFigura = 14;

// A negative d shrinks the box, which tocaCaja uses to cut out a rectangle's interior.
Bordes crecida(const Bordes& b, double d) { return {b.izquierda - d, b.arriba - d, b.derecha + d, b.abajo + d}; }

bool dentro(const Bordes& b, Punto p) {
  return p.x >= b.izquierda && p.y >= b.arriba && p.x < b.derecha && p.y < b.abajo;
}

}  // namespace

Trazo Trazo::conPunto(Punto p) const {
  Trazo t = *this;
  t.puntos.push_back(p);
  return t;
}

Figura Figura::conRect(Bordes r) const {
  Figura f = *this;
  f.rect = r;
  return f;
}

TextoAnotado TextoAnotado::conTexto(std::string t) const {
  TextoAnotado m = *this;
  m.texto = std::move(t);
  return m;
}

Argb colorDe(const Anotacion& a) {
  return std::visit([](const auto& m) { return m.color; }, a);
}

Anotacion conColor(const Anotacion& a, Argb color) {
  return std::visit(
      [color](auto m) -> Anotacion {
        m.color = color;
        return m;
      },
      a);
}

Anotacion movida(const Anotacion& a, Punto d) {
  struct Mover {
    Punto d;
    Anotacion operator()(Trazo t) const {
      for (auto& p : t.puntos) p = {p.x + d.x, p.y + d.y};
      return t;
    }
    Anotacion operator()(Figura f) const {
      f.rect = {f.rect.izquierda + d.x, f.rect.arriba + d.y, f.rect.derecha + d.x, f.rect.abajo + d.y};
      return f;
    }
    Anotacion operator()(TextoAnotado t) const {
      t.posicion = {t.posicion.x + d.x, t.posicion.y + d.y};
      return t;
    }
  };
  return std::visit(Mover{d}, a);
}

Punto aPixeles(Punto relativo, Medida superficie) {
  return {relativo.x * superficie.ancho, relativo.y * superficie.alto};
}

bool tocaCaja(const Anotacion& a, const Bordes& caja, Punto p) {
  if (std::holds_alternative<Trazo>(a)) return false;
  if (std::holds_alternative<TextoAnotado>(a)) return dentro(crecida(caja, kMargenDeTexto), p);
  const auto& figura = std::get<Figura>(a);
  if (figura.tipo == TipoFigura::rectangulo) {
    if (!dentro(crecida(caja, kBandaDeFigura), p)) return false;
    // Too small for a hollow middle: at 20 px wide, shrinking by 14 per side would cross the
    // edges, so the entire box counts.
    if (caja.ancho() < 2 * kBandaDeFigura || caja.alto() < 2 * kBandaDeFigura) return true;
    return !dentro(crecida(caja, -kBandaDeFigura), p);
  }
  // Radii of at least 1 keep a flat or empty box from dividing by zero.
  const double rx = std::max(1.0, caja.ancho() / 2), ry = std::max(1.0, caja.alto() / 2);
  const double dx = p.x - (caja.izquierda + caja.derecha) / 2, dy = p.y - (caja.arriba + caja.abajo) / 2;
  const double e = std::sqrt((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry));
  // e is 1 on the outline, and the shorter radius turns the gap into approximate pixels: with
  // radii 100 and 50, a point 120 right of the centre gives 0.2 * 50 = 10, a touch.
  return std::abs(e - 1) * std::min(rx, ry) <= kBandaDeFigura;
}

}  // namespace zavilo
