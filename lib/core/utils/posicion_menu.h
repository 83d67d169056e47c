#pragma once
// Where an anchored menu card goes: under its anchor when it fits, over it
// when only that fits, else against the margin on the roomier side (the bottom
// on a tie), never closer than 8 to the window's edges.

#include <optional>

#include "core/utils/geometria.h"

namespace zavilo {

// The layout rule of one anchored card, for a view and its bottom inset (the
// keyboard).
struct PosicionMenu {
  static constexpr double kMargen = 8;
  static constexpr double kSeparacion = 4;

  std::optional<Rectangulo> ancla;
  double inferior = 0;

  // The largest card that fits the view of `anchoVista` x `altoVista`.
  Punto tamanoMaximo(double anchoVista, double altoVista) const;
  // The card's top-left corner.
  Punto posicion(double anchoVista, double altoVista, double anchoCard, double altoCard) const;
};

}  // namespace zavilo
