/*
 * Computes how a picture lies under the square sticker frame and which part of it is cut out. The
 * constructor fixes the scale that covers the frame, zoomEn hands its result to limitar, and
 * recorte turns a placement into fractions.
 */
#include "core/media/marco_de_sticker.h"

#include <algorithm>

namespace zavilo {

double MarcoDeSticker::lado(double ancho, double alto) {
  // An 800 x 600 body gives min(800, 480) - 32 = 448, cut to 440.
  return std::clamp(std::min(ancho, alto - 120) - 32, 160.0, 440.0);
}

MarcoDeSticker::MarcoDeSticker(double lado, double w, double h)
    : lado_(lado), w_(std::max(1.0, w)), h_(std::max(1.0, h)), k_(std::max(lado_ / w_, lado_ / h_)) {}

EncuadreDeSticker MarcoDeSticker::inicial() const {
  return {1, (lado_ - anchoMostrado()) / 2, (lado_ - altoMostrado()) / 2};
}

EncuadreDeSticker MarcoDeSticker::limitar(EncuadreDeSticker v) const {
  // Zoom is limited first because the pan range below depends on it.
  v.zoom = std::clamp(v.zoom, 1.0, kZoomMaximo);
  v.tx = std::clamp(v.tx, lado_ - anchoMostrado() * v.zoom, 0.0);
  v.ty = std::clamp(v.ty, lado_ - altoMostrado() * v.zoom, 0.0);
  return v;
}

EncuadreDeSticker MarcoDeSticker::zoomEn(const EncuadreDeSticker& v, double factor, double px, double py) const {
  const double zoom = std::clamp(v.zoom * factor, 1.0, kZoomMaximo);
  // Uses the clamped zoom: from 6 with factor 2 it is 8 / 6, not 2.
  const double f = zoom / v.zoom;
  return limitar({zoom, px - (px - v.tx) * f, py - (py - v.ty) * f});
}

RecorteDeSticker MarcoDeSticker::recorte(const EncuadreDeSticker& v) const {
  const double s = v.zoom, W = anchoMostrado(), H = altoMostrado();
  const double x = std::clamp(-v.tx / s / W, 0.0, 1.0);
  const double y = std::clamp(-v.ty / s / H, 0.0, 1.0);
  // The square never reaches past the picture's right or bottom edge.
  const double ancho = std::clamp(lado_ / s / W, 0.0, 1.0 - x);
  const double alto = std::clamp(lado_ / s / H, 0.0, 1.0 - y);
  return {x, y, ancho, alto};
}

}  // namespace zavilo
