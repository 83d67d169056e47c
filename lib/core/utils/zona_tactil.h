#pragma once
// The enlarged hit zone of a small control: at least `minimo` square, centred
// on the control, never over a neighbour's content, and where a point inside
// that zone lands on the control.

#include <optional>
#include <vector>

#include "core/utils/posicion_menu.h"

namespace zavilo {

struct ZonaTactil {
  double minimo = 44;
  bool soloAlto = false;

  // The zone of a control of `ancho` x `alto`, in the control's coordinates.
  Rectangulo zona(double ancho, double alto) const;
  // The same zone cut back at every neighbour it would cover (boxes in the
  // control's coordinates, such as the texts and controls beside it): on the
  // side where the neighbour lies, or, for one lying off a corner, on the
  // side that keeps more of the zone. A neighbour over the control itself
  // cuts nothing.
  Rectangulo zona(double ancho, double alto, const std::vector<Rectangulo>& vecinos) const;
  // Where a point in the control's coordinates hits the control: itself when
  // inside the control, clamped to its edge when inside the zone, else none.
  std::optional<Punto> acierto(Punto p, double ancho, double alto, const std::vector<Rectangulo>& vecinos = {}) const;
};

}  // namespace zavilo
