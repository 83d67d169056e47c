#pragma once
// The arithmetic of a board's auto-scroll while a card or a column is
// dragged near an edge: how wide the edge zones are, how hard a point inside
// them pushes, and the state of one axis that arms a zone only once the
// pointer came in from outside (or went 12 px deeper) and held 250 ms, and
// that boosts the speed after a long hold at the very edge.

#include <cstdint>

namespace zavilo::autodesplazamiento {

// Pixels per second at full intensity.
inline constexpr double kVelocidadDelTablero = 1200;
inline constexpr double kVelocidadDeColumna = 900;

// The width of the side zones of a board `ancho` wide: 7.5 %, within 80..104.
double zonaPara(double ancho);
// −1..1: negative towards the start, growing linearly to the board's edge;
// 0 outside the zones and on boards narrower than three zones.
double intensidadEnBorde(double x, double ancho);
// The same for a column `alto` high, whose zones reach 48 px beyond it.
double intensidadVertical(double y, double alto);

// One axis of the auto-scroll.
class Zona {
 public:
  // Forgets the direction and the arming (a new drag).
  void reiniciar();
  // The signed speed factor for this frame. `ahoraMs` is the frame time,
  // `posicion` the pointer along the axis, `dt` seconds since the last
  // frame; `objetivo` names what this axis scrolls (a change starts over).
  double actualizar(std::int64_t ahoraMs, bool impulso, double intensidad, double posicion, double dt,
                    const void* objetivo = nullptr);

 private:
  int direccion_ = 0;
  std::int64_t desde_ = 0;
  double inicio_ = 0;
  bool estuvoFuera_ = false;
  bool armada_ = false;
  double segundosIntensos_ = 0;
  const void* objetivo_ = nullptr;
};

}  // namespace zavilo::autodesplazamiento
