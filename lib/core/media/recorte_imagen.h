#pragma once
// The turn, straightening and crop a photo gets before it is sent, as one
// immutable value, and its rendering to new PNG bytes. The crop lives in
// canvas pixels: the box that holds the whole turned photo, origin at its
// top-left corner, so the crop stays axis-aligned while the photo turns.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/runtime/task.h"
#include "core/utils/posicion_menu.h"

namespace zavilo {

// A rectangle by its four edges; the edges may come in any order.
struct Bordes {
  double izquierda = 0, arriba = 0, derecha = 0, abajo = 0;
  double ancho() const { return derecha - izquierda; }
  double alto() const { return abajo - arriba; }
  Bordes ordenado() const;
  bool operator==(const Bordes&) const = default;
};

// Width and height of something, in pixels.
struct Medida {
  double ancho = 0, alto = 0;
  bool operator==(const Medida&) const = default;
};

// The size of the box around a `ancho` x `alto` rectangle turned by `radianes`.
Medida lienzoDe(double ancho, double alto, double radianes);

// Quarter turns, a fine angle and a crop of one photo.
class AjusteDeImagen {
 public:
  static constexpr double kLadoMinimo = 15.99;
  static constexpr double kLadoMinimoAlArrastrar = 16;
  static constexpr double kFinoMaximo = 45;

  static AjusteDeImagen inicial(double ancho, double alto);

  double ancho() const { return ancho_; }
  double alto() const { return alto_; }
  int cuartos() const { return cuartos_; }
  double fino() const { return fino_; }
  const Bordes& recorte() const { return recorte_; }

  double radianes() const;
  Medida lienzo() const;
  bool sinCambios() const;

  AjusteDeImagen restablecer() const { return inicial(ancho_, alto_); }
  AjusteDeImagen girarCuarto() const;
  AjusteDeImagen conFino(double grados) const;
  // The crop, ordered and kept within the canvas (a crop past the photo's box
  // would render pixels that do not exist).
  AjusteDeImagen conRecorte(const Bordes& recorte) const;
  Bordes limitar(const Bordes& actual, const Bordes& deseado) const;
  bool recorteValido(const Bordes& r) const;
  bool puntoDentro(Punto p) const;
  Bordes recorteInscripto() const;
  bool mismoQue(const AjusteDeImagen& otro) const;

 private:
  AjusteDeImagen(double ancho, double alto, int cuartos, double fino, Bordes recorte)
      : ancho_(ancho), alto_(alto), cuartos_(cuartos), fino_(fino), recorte_(recorte) {}
  Bordes encoger(const Bordes& r) const;
  Bordes hastaDondeSePueda(const Bordes& desde, const Bordes& hacia) const;

  double ancho_, alto_;
  int cuartos_;
  double fino_;
  Bordes recorte_;
};

// The photo turned and cropped as `ajuste` says, upright as shown, encoded
// as PNG at most `kAnchoDeFoto` wide (the width it is stored at anyway); the
// very bytes given when the value changes nothing. `ajuste` measures the
// photo upright (`medirImagen`). Throws std::runtime_error with the text for
// the user when the bytes do not decode or no PNG comes out.
std::vector<std::uint8_t> aplicarAjuste(std::span<const std::uint8_t> bytes, const AjusteDeImagen& ajuste);
// The same on the image worker; the task fails as the call would.
Task<std::vector<std::uint8_t>> aplicarAjusteEnSegundoPlano(std::vector<std::uint8_t> bytes, AjusteDeImagen ajuste);

}  // namespace zavilo
