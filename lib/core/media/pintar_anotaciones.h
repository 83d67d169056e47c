#pragma once
// Drawing the marks of a photo with cairo, the same on screen and burnt into
// the photo as it is sent: lines are 0.008 and text 0.055 of the surface's shorter
// side, texts carry a blurred halo that contrasts with their colour.

#include <cairo.h>

#include <cstdint>
#include <span>
#include <vector>

#include "core/media/anotaciones_imagen.h"
#include "core/runtime/task.h"

namespace zavilo {

// Line width of strokes and shapes on a surface of this size.
double grosorEnPixeles(Medida superficie);
// Font size of texts on a surface of this size.
double tamanoDeFuente(Medida superficie);

// The halo colour of a mark's text: near black for light colours, near
// white for dark ones, at 75 % opacity.
Argb sombraDe(Argb color);

// The mark's box in pixels of a surface of this size (a stroke's points
// without its width; a text's laid-out size from its corner).
Bordes limitesEnPantalla(const Anotacion& a, Medida superficie);
// Whether a pointer at `p` (pixels of a photo shown at `superficie`) touches
// the mark.
bool tocaAnotacion(const Anotacion& a, Punto p, Medida superficie);

// Draws the marks in order, later ones on top.
void pintarAnotaciones(cairo_t* cr, Medida superficie, const std::vector<Anotacion>& marcas);

// The photo, upright, with its marks burnt in at the size it is sent (at
// most `kAnchoDeFoto` wide), as PNG; the very bytes given when there are no
// marks. Throws std::runtime_error with the text for
// the user when the photo does not decode or no PNG comes out.
std::vector<std::uint8_t> aplicarAnotaciones(std::span<const std::uint8_t> bytes,
                                             const std::vector<Anotacion>& marcas);
// The same on the image worker, so a large photo never holds the main loop.
Task<std::vector<std::uint8_t>> aplicarAnotacionesEnSegundoPlano(std::vector<std::uint8_t> bytes,
                                                                 std::vector<Anotacion> marcas);

}  // namespace zavilo
