/*
 * Holds a photo's edit as a value whose changes return new values, and renders it to PNG. The crop
 * is kept in canvas coordinates, so a turn first carries it over to the new canvas and then
 * shrinks it until its four corners lie on the photo. For a requested crop, limitar finds how far
 * it can go and conRecorte stores one in a new value. Rendering decodes the photo near the output
 * size, repeats the same turn and canvas as a cairo transform, and encodes the result, directly or
 * on the image worker.
 */
#include "core/media/recorte_imagen.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "core/media/achicar_foto.h"
#include "core/media/superficie_de_imagen.h"
#include "core/media/trabajador_de_imagenes.h"

namespace zavilo {
namespace {

// Slack in pixels, so that a corner lying exactly on the photo's edge passes despite rounding in
// the sine and cosine.
constexpr double kTolerancia = 1e-6;
// Slightly above kLadoMinimo (15.99), so rounding in centre ± 8 does not make the rescue square
// too small.
constexpr double kLadoDeRescate = 16;
// Each halving doubles the precision: 20 leave about a millionth of the path, 16 leave 1/65536, or
// 0.06 px over a 4000 px move.
constexpr int kMitadesAlEncoger = 20;
constexpr int kMitadesAlLimitar = 16;

Bordes interpolar(const Bordes& a, const Bordes& b, double t) {
  auto mezcla = [t](double x, double y) { return x + (y - x) * t; };
  return {mezcla(a.izquierda, b.izquierda), mezcla(a.arriba, b.arriba), mezcla(a.derecha, b.derecha),
          mezcla(a.abajo, b.abajo)};
}

// Halves the path from `a` (t = 0) to `b` (t = 1) `veces` times toward the
// border between valid and invalid crops; `validoEnB` says which end is the
// valid one. Gives the rectangle at the valid end of the last interval.
template <typename Valido>
Bordes frontera(const Bordes& a, const Bordes& b, int veces, bool validoEnB, Valido valido) {
  double bajo = 0, alto = 1;
  for (int i = 0; i < veces; ++i) {
    // A middle that agrees with b's validity pulls `alto` down; otherwise `bajo` moves up. The end
    // returned has therefore tested valid, or is the valid end the caller passed in.
    const double medio = (bajo + alto) / 2;
    (valido(interpolar(a, b, medio)) == validoEnB ? alto : bajo) = medio;
  }
  return interpolar(a, b, validoEnB ? alto : bajo);
}

bool cerca(double a, double b, double tolerancia) { return std::abs(a - b) < tolerancia; }

}  // namespace

Bordes Bordes::ordenado() const {
  return {std::min(izquierda, derecha), std::min(arriba, abajo), std::max(izquierda, derecha),
          std::max(arriba, abajo)};
}

// 400 x 300 at 90 degrees gives 300 x 400; the absolute values make the direction of the turn
// irrelevant.
Medida lienzoDe(double ancho, double alto, double radianes) {
  const double c = std::abs(std::cos(radianes));
  const double s = std::abs(std::sin(radianes));
  return {ancho * c + alto * s, ancho * s + alto * c};
}

AjusteDeImagen AjusteDeImagen::inicial(double ancho, double alto) {
  return AjusteDeImagen(ancho, alto, 0, 0, Bordes{0, 0, ancho, alto});
}

// Positive angles turn clockwise on screen and quarter turns go the other way: one quarter with a
// fine angle of 10 gives -80 degrees.
double AjusteDeImagen::radianes() const { return (fino_ - 90.0 * cuartos_) * std::numbers::pi / 180.0; }

Medida AjusteDeImagen::lienzo() const { return lienzoDe(ancho_, alto_, radianes()); }

bool AjusteDeImagen::sinCambios() const {
  return cuartos_ % 4 == 0 && std::abs(fino_) < 0.01 && std::abs(recorte_.izquierda) < 0.5 &&
         std::abs(recorte_.arriba) < 0.5 && std::abs(recorte_.ancho() - ancho_) < 0.5 &&
         std::abs(recorte_.alto() - alto_) < 0.5;
}

// Undoes the turn around the canvas centre, which is also the photo's centre, so the test becomes
// a comparison with the photo's half sides.
bool AjusteDeImagen::puntoDentro(Punto p) const {
  const Medida l = lienzo();
  const double dx = p.x - l.ancho / 2, dy = p.y - l.alto / 2;
  const double r = -radianes();
  const double x = dx * std::cos(r) - dy * std::sin(r);
  const double y = dx * std::sin(r) + dy * std::cos(r);
  return std::abs(x) <= ancho_ / 2 + kTolerancia && std::abs(y) <= alto_ / 2 + kTolerancia;
}

// Testing the corners is enough because the photo is convex. Edges in the wrong order give a
// negative side and fail.
bool AjusteDeImagen::recorteValido(const Bordes& r) const {
  return r.ancho() >= kLadoMinimo && r.alto() >= kLadoMinimo && puntoDentro({r.izquierda, r.arriba}) &&
         puntoDentro({r.derecha, r.arriba}) && puntoDentro({r.izquierda, r.abajo}) &&
         puntoDentro({r.derecha, r.abajo});
}

Bordes AjusteDeImagen::recorteInscripto() const {
  const bool impar = cuartos_ % 2 != 0;
  const double a = impar ? alto_ : ancho_;
  const double b = impar ? ancho_ : alto_;
  const double f = fino_ * std::numbers::pi / 180.0;
  const double c = std::abs(std::cos(f)), s = std::abs(std::sin(f));
  // The largest scale at which the photo's own shape, upright, still fits inside the tilted photo.
  // For 400 x 300 at 45 degrees the limits are 0.808 and 0.606, so the crop is about 242 x 182.
  const double d = std::min(a / (a * c + b * s), b / (a * s + b * c));
  const Medida l = lienzo();
  const double w = a * d, h = b * d;
  return {(l.ancho - w) / 2, (l.alto - h) / 2, (l.ancho + w) / 2, (l.alto + h) / 2};
}

Bordes AjusteDeImagen::encoger(const Bordes& r) const {
  if (recorteValido(r)) return r;
  const double cx = (r.izquierda + r.derecha) / 2, cy = (r.arriba + r.abajo) / 2;
  const double m = kLadoDeRescate / 2;
  const Bordes rescate{cx - m, cy - m, cx + m, cy + m};
  // Shrinking keeps the crop's centre, which works only if a minimal square fits there; with the
  // centre too near or past the edge, the centred inscribed crop replaces it.
  if (!recorteValido(rescate)) return recorteInscripto();
  return frontera(r, rescate, kMitadesAlEncoger, true, [this](const Bordes& b) { return recorteValido(b); });
}

Bordes AjusteDeImagen::hastaDondeSePueda(const Bordes& desde, const Bordes& hacia) const {
  if (recorteValido(hacia)) return hacia;
  // The search needs a valid start, so an invalid one is returned unmoved.
  if (!recorteValido(desde)) return desde;
  return frontera(desde, hacia, kMitadesAlLimitar, false, [this](const Bordes& b) { return recorteValido(b); });
}

// The axes are tried one after the other, so a drag blocked sideways can still slide up or down.
// The vertical step starts from the horizontal result, which keeps the combination valid when
// `actual` is.
Bordes AjusteDeImagen::limitar(const Bordes& actual, const Bordes& deseado) const {
  const Bordes horizontal =
      hastaDondeSePueda(actual, {deseado.izquierda, actual.arriba, deseado.derecha, actual.abajo});
  return hastaDondeSePueda(horizontal, {horizontal.izquierda, deseado.arriba, horizontal.derecha, deseado.abajo});
}

AjusteDeImagen AjusteDeImagen::conFino(double grados) const {
  const double nuevo = std::clamp(grados, -kFinoMaximo, kFinoMaximo);
  AjusteDeImagen siguiente(ancho_, alto_, cuartos_, nuevo, recorte_);
  const Medida antes = lienzo(), despues = siguiente.lienzo();
  // The canvas grows around its centre, so the crop shifts by half the growth to stay over the
  // same spot. Straightening 400 x 300 from 0 to 45 degrees makes the canvas about 495 x 495 and
  // shifts it by 47.5 and 97.5.
  const double dx = (despues.ancho - antes.ancho) / 2, dy = (despues.alto - antes.alto) / 2;
  const Bordes movido{recorte_.izquierda + dx, recorte_.arriba + dy, recorte_.derecha + dx, recorte_.abajo + dy};
  siguiente.recorte_ = siguiente.encoger(movido);
  return siguiente;
}

AjusteDeImagen AjusteDeImagen::girarCuarto() const {
  AjusteDeImagen siguiente(ancho_, alto_, (cuartos_ + 1) % 4, fino_, recorte_);
  const Medida antes = lienzo(), despues = siguiente.lienzo();
  auto girar = [&](double x, double y) {
    // A quarter turn counterclockwise about the centre: on a 400 x 300 canvas the top right corner
    // (400, 0) becomes (0, 0) on the 300 x 400 one.
    const double dx = x - antes.ancho / 2, dy = y - antes.alto / 2;
    return Punto{dy + despues.ancho / 2, -dx + despues.alto / 2};
  };
  const Punto a = girar(recorte_.izquierda, recorte_.arriba);
  const Punto b = girar(recorte_.derecha, recorte_.abajo);
  // The turned corners are now bottom left and top right, so they must be ordered before
  // recorteValido can accept them.
  siguiente.recorte_ = siguiente.encoger(Bordes{a.x, a.y, b.x, b.y}.ordenado());
  return siguiente;
}

// Clamps to the canvas box alone; the minimum side and the edges of a tilted photo are what
// limitar checks.
AjusteDeImagen AjusteDeImagen::conRecorte(const Bordes& recorte) const {
  const Medida l = lienzo();
  const Bordes r = recorte.ordenado();
  auto dentro = [](double v, double maximo) { return std::clamp(v, 0.0, maximo); };
  return AjusteDeImagen(ancho_, alto_, cuartos_, fino_,
                        {dentro(r.izquierda, l.ancho), dentro(r.arriba, l.alto), dentro(r.derecha, l.ancho),
                         dentro(r.abajo, l.alto)});
}

bool AjusteDeImagen::mismoQue(const AjusteDeImagen& otro) const {
  // The second remainder brings negative counts into 0..3, so -1 and 3 compare equal.
  auto modulo4 = [](int c) { return ((c % 4) + 4) % 4; };
  return cerca(ancho_, otro.ancho_, 0.5) && cerca(alto_, otro.alto_, 0.5) &&
         modulo4(cuartos_) == modulo4(otro.cuartos_) && cerca(fino_, otro.fino_, 0.01) &&
         cerca(recorte_.izquierda, otro.recorte_.izquierda, 0.5) && cerca(recorte_.arriba, otro.recorte_.arriba, 0.5) &&
         cerca(recorte_.derecha, otro.recorte_.derecha, 0.5) && cerca(recorte_.abajo, otro.recorte_.abajo, 0.5);
}

std::vector<std::uint8_t> aplicarAjuste(std::span<const std::uint8_t> bytes, const AjusteDeImagen& ajuste) {
  if (ajuste.sinCambios()) return {bytes.begin(), bytes.end()};
  const Bordes& r = ajuste.recorte();
  // Rendered at the size it is sent: a crop wider than photos are stored is
  // scaled down here, and the photo is decoded no larger than that needs.
  const double escala = std::min(1.0, kAnchoDeFoto / std::max(1.0, r.ancho()));
  auto foto = superficieDeBytes(bytes, static_cast<int>(std::ceil(ajuste.ancho() * escala)));
  if (!foto) throw std::runtime_error("No se pudo leer la imagen");
  // A very thin crop can round to 0 pixels, hence the floor of 1.
  const int ancho = std::max(1, static_cast<int>(std::lround(r.ancho() * escala)));
  const int alto = std::max(1, static_cast<int>(std::lround(r.alto() * escala)));
  auto salida = superficieNueva(ancho, alto);
  if (!salida) throw std::runtime_error("No se pudo generar la imagen recortada");
  Contexto cr(cairo_create(salida.get()));
  const Medida l = ajuste.lienzo();
  // Cairo applies these calls to the photo in reverse: centre it on the origin, turn it, move it
  // to the canvas centre, shift by the crop's corner, then scale. Changing the order changes the
  // picture.
  cairo_scale(cr.get(), escala, escala);
  cairo_translate(cr.get(), -r.izquierda, -r.arriba);
  cairo_translate(cr.get(), l.ancho / 2, l.alto / 2);
  cairo_rotate(cr.get(), ajuste.radianes());
  cairo_translate(cr.get(), -ajuste.ancho() / 2, -ajuste.alto() / 2);
  // Pure crops and quarter turns at the photo's own size copy pixels; a fine
  // angle or a smaller size resamples.
  const double factor = escala * ajuste.ancho() / cairo_image_surface_get_width(foto->superficie.get());
  // The factor uses the width really decoded, which may exceed the one asked for: a 4000 px photo
  // at scale 0.5, decoded 2500 px wide, gives 0.8.
  pintarEstirada(cr.get(), foto->superficie.get(), ajuste.ancho(), ajuste.alto(), factor,
                 std::abs(ajuste.fino()) < 0.01);
  cr.reset();
  auto png = pngDeSuperficie(salida.get());
  if (png.empty()) throw std::runtime_error("No se pudo generar la imagen recortada");
  return png;
}

Task<std::vector<std::uint8_t>> aplicarAjusteEnSegundoPlano(std::vector<std::uint8_t> bytes, AjusteDeImagen ajuste) {
  // The job owns the moved bytes and a copy of the adjustment, so neither depends on the caller's
  // variables while it waits.
  return trabajadorDeImagenes().run([bytes = std::move(bytes), ajuste] { return aplicarAjuste(bytes, ajuste); });
}

}  // namespace zavilo
