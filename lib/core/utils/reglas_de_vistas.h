#pragma once
// Small rules of the shared views, kept apart from GTK so they are checked
// without a display.

#include <string>

namespace zavilo {

// The unread badge's text: the count below 100, else "99+"; empty below 1
// (no badge at all).
std::string textoDeInsignia(int cantidad);

// How far above the window's bottom a toast sits: 88 above the keyboard (or
// the edge), 8 when a keyboard leaves less than 208 px above it.
int distanciaInferiorDelToast(int altoDelTeclado, int altoDeLaVentana);

// A toast's width: the window less 16 on each side, at most 356.
int anchoDelToast(int anchoDeLaVentana);

// Where a strip's horizontal scroll lands after a drag of `dx` that began
// with the scroll at `inicio`: the content follows the pointer, within the
// scroll's range [`inferior`, `superior` - `pagina`].
double desplazamientoTrasArrastrar(double inicio, double dx, double inferior, double superior, double pagina);

// Where the starred-message flower's 24-unit grid sits on a surface: scaled by
// its shorter side and centred.
struct GeometriaDeFlor {
  double escala, dx, dy;
  static GeometriaDeFlor para(double ancho, double alto);
};

}  // namespace zavilo
