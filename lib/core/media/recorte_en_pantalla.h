#pragma once
// The crop view's rules without its widgets: which part of the crop a press
// holds, how a drag moves it (limited to the photo), the scale that fits the
// canvas in the view, and the straightening wheel's value steps.

#include <optional>

#include "core/media/recorte_imagen.h"

namespace zavilo {

// What the pointer holds of the crop.
enum class Agarre { ninguno, mover, sup, inf, izq, der, supIzq, supDer, infIzq, infDer };

// The part of the crop on screen `r` that a press at `p` grabs: a corner
// within 28 px, else an edge within 14 px of it and 28 px of its span, else
// the whole crop from inside.
Agarre queSeAgarra(const Bordes& r, Punto p);

// The adjustment after moving what `agarre` holds by `movimiento` screen
// pixels, at `escala` screen pixels per canvas pixel.
AjusteDeImagen arrastrarRecorte(const AjusteDeImagen& ajuste, Agarre agarre, Punto movimiento, double escala);

// Screen pixels per canvas pixel that fit the canvas in the space.
double escalaParaCaber(Medida lienzo, Medida espacio);

// The straightening wheel's value rules.
struct ValorDeRuleta {
  static constexpr double kPixelesPorGrado = 330 * 3.14159265358979323846 / 180;
  static constexpr double kNivel = 0.6;

  // The value clamped to -45..45 and snapped to 0 below 0.6; none when it
  // does not differ from `actual`.
  static std::optional<double> cambiar(double actual, double pedido);
  // A horizontal drag of dx pixels: dragging right lowers the angle.
  static std::optional<double> arrastrar(double actual, double dx) {
    return cambiar(actual, actual - dx / kPixelesPorGrado);
  }
};

}  // namespace zavilo
