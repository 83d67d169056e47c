#pragma once
// The drawings of the photo editors, apart from their widgets: the crop
// overlay and the straightening dial of the crop view, and the checkerboard
// and thirds guides of the sticker editor. Each one has its geometry as a
// plain value, so the rules can be checked without drawing.

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/media/recorte_imagen.h"
#include "core/utils/zavilo_colors.h"

namespace zavilo {

// The crop overlay's corner brackets: arms as long as half the crop's
// shorter side, at most 22 px.
double largoDeEsquina(const Bordes& recorte);

// The scrim outside `recorte` (black at 60 %), its white frame, the thirds
// while `arrastrando`, and the four corner brackets, on a surface of
// `ancho` x `alto`.
void pintarRecorte(cairo_t* cr, double ancho, double alto, const Bordes& recorte, bool arrastrando);

// One dot of the straightening dial.
struct MarcaDeRuleta {
  int grado;         // the whole degree it stands for
  Punto centro;
  double radio;      // 2.6 on tens, 1.6 on fives, 1.0 else
  double opacidad;   // fades away from the pointer
  double angulo;     // radians, where on the arc it sits
  bool conEtiqueta;  // tens carry their number
  Punto etiqueta;    // where the number is centred
};

// The dial's dots for `grados` in a box `ancho` wide: the whole degrees of
// -45..45 within 30 of the value, on an arc of radius 220 above the box.
std::vector<MarcaDeRuleta> marcasDeRuleta(double grados, double ancho);
// The dots, their numbers and the pointer under them.
void pintarRuleta(cairo_t* cr, double ancho, double grados);

// The filled squares of a checkerboard of 12 px squares from the top-left
// corner, edge squares drawn whole: their top-left corners.
std::vector<Punto> cuadrosDelDamero(double ancho, double alto);
void pintarDamero(cairo_t* cr, double ancho, double alto, Argb color);

// The thirds across the whole surface, 1 px in `lineas` at 35 %, and over
// them its outline, 2 px in `borde` just inside its edges.
void pintarGuias(cairo_t* cr, double ancho, double alto, Argb borde, Argb lineas);

}  // namespace zavilo
