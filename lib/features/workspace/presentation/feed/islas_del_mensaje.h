#pragma once
// The rules of the message islands (the task island and the quick reactions
// shown beside the one selected message on phones and tablets), without GTK:
// where they stand next to the row and inside the visible feed, which emoji
// the quick row offers, when the task island has room for its label, how
// each island appears, and what a row reads of the selection.

#include <optional>
#include <string>
#include <vector>

#include "core/utils/posicion_menu.h"

namespace zavilo::feed {

// All rectangles of one question share one coordinate space.
using Rect = Rectangulo;

struct UbicacionDeIslas {
  double x = 0, y = 0;
  bool arriba = true;  // above the message, else below it
  bool operator==(const UbicacionDeIslas&) const = default;
};

// Islands of `ancho` x `alto` next to row `fila` inside the visible `vista`:
// 12 in from the row's right edge (own) or left edge, above the row when they
// fit, else below, else over the row's visible top; none when the row is out
// of sight.
std::optional<UbicacionDeIslas> ubicarIslas(bool propio, const Rect& fila, double ancho, double alto,
                                            const Rect& vista);

// The islands' height when the side is decided before they are built.
inline constexpr double kAltoDeIslas = 52;
// The islands' widest: min(screen width - 24, 400).
double anchoDeIslas(double anchoDePantalla);

// The quick reactions: the three usual ones, or the first two and the
// user's own when it is another.
std::vector<std::string> reaccionesRapidas(const std::optional<std::string>& mia);

// Whether the task island shows its label at the width offered (the
// reactions row takes 192 of it): `anchoConRotulo` is the label's width + 58.
bool islaConRotulo(double anchoOfrecido, bool conReacciones, double anchoConRotulo);

// How one island looks at appearance value `valor` (0..1) of its own span:
// the task island over the first 75 % of the animation, the reactions from
// 25 % to 100 %, both eased out (cubic).
enum class Isla { tarea, reacciones };
struct Aparicion {
  double opacidad = 1;
  double escala = 1;
  double desplazamiento = 0;  // vertical; positive moves down
  bool operator==(const Aparicion&) const = default;
};
Aparicion aparicionDe(Isla isla, double animacion, bool arriba);

// What a row reads of the selection on every change.
struct LecturaDeSeleccion {
  bool modo = false;        // the selection mode is on
  bool seleccionada = false;
  bool solaEsta = false;    // selected, and the only one
  bool operator==(const LecturaDeSeleccion&) const = default;
};
// `marcable`: the row has an id that can be selected.
LecturaDeSeleccion leerSeleccion(bool modo, bool marcable, bool contenida, std::size_t cantidad);

}  // namespace zavilo::feed
