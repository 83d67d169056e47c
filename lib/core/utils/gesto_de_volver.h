#pragma once
// The arithmetic of the swipe that goes back a page: progress from 0 to 1 as
// the finger moves right, whether a release goes back, and how long the
// finishing animation runs. The widget feeds it pointer data and draws it.

#include <cstdint>

namespace zavilo {

class GestoDeVolver {
 public:
  // How far a press must travel before it is a drag at all: a press that
  // stays within it is a click, and the page under it gets it whole.
  static constexpr double kUmbral = 18;
  enum class Arranque { esperar, empezar, descartar };
  // What a press that has moved (dx, dy) since it went down is: still a
  // possible click, a swipe (mostly sideways, past the threshold) or another
  // gesture (a scroll, a selection) that the swipe leaves alone.
  static Arranque arranque(double dx, double dy);

  // Width of the view; anything below 1 counts as 1.
  explicit GestoDeVolver(double ancho) : ancho_(ancho < 1 ? 1 : ancho) {}

  // Progress after a horizontal move of `dx` pixels from `progreso`.
  double mover(double progreso, double dx) const;
  // Whether a release at `velocidadX` px/s with `progreso` goes back.
  bool completa(double progreso, double velocidadX) const;
  // Whether a selection gesture that travelled `recorrido` px and was released
  // at `velocidadX` px/s clears the selection.
  bool limpiaSeleccion(double recorrido, double velocidadX) const;
  // Milliseconds of the finishing animation from `progreso`.
  static std::int64_t duracionMs(double progreso, bool completar);

 private:
  double ancho_;
};

}  // namespace zavilo
