#pragma once
// Small rules of the shared views, kept apart from GTK so they are checked
// without a display.

#include <string>
#include <string_view>

namespace zavilo {

// The unread badge's text: the count below 100, else "99+"; empty below 1
// (no badge at all).
std::string textoDeInsignia(int cantidad);

// Whether a wrapped text has to break inside its words to fit: only when
// one is longer than 20 characters (a search of one long string). A text of
// shorter words breaks between them alone, which lays it out the same at any
// width its longest word fits, and the toolkit then measures its narrowest
// layout with a word a line instead of a character a line (for the empty chat
// page's two lines, about a millisecond each time its style changes).
bool cortaDentroDePalabras(std::string_view texto);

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
