#pragma once
// The sticker editor's rules without widgets: the square frame's side for
// the space the page has, the picture's placement at zoom 1 (covering the
// frame, centred), how far pan and zoom may go, and the framed part as
// fractions of the picture, always inside it.

#include "core/media/crear_sticker.h"

namespace zavilo {

// Where the picture sits under the frame: shown size at zoom 1 times `zoom`,
// moved by (tx, ty) from the frame's top-left corner.
struct EncuadreDeSticker {
  double zoom = 1;
  double tx = 0;
  double ty = 0;
  bool operator==(const EncuadreDeSticker&) const = default;
};

class MarcoDeSticker {
 public:
  static constexpr double kZoomMaximo = 8;

  // The frame's side for a page body of `ancho` x `alto`: 160 to 440.
  static double lado(double ancho, double alto);

  // The picture of `w` x `h` pixels in a frame of side `lado`.
  MarcoDeSticker(double lado, double w, double h);

  double lado() const { return lado_; }
  // The zoom-1 scale that makes the picture cover the frame.
  double k() const { return k_; }
  double anchoMostrado() const { return w_ * k_; }
  double altoMostrado() const { return h_ * k_; }
  // Centred at zoom 1.
  EncuadreDeSticker inicial() const;
  // Kept between zoom 1 and 8 and with the frame always covered.
  EncuadreDeSticker limitar(EncuadreDeSticker v) const;
  // Zooms by `factor` about the frame point (px, py).
  EncuadreDeSticker zoomEn(const EncuadreDeSticker& v, double factor, double px, double py) const;

  // The framed part as fractions of the picture, within 0..1 on both axes.
  RecorteDeSticker recorte(const EncuadreDeSticker& v) const;

 private:
  double lado_, w_, h_, k_;
};

}  // namespace zavilo
