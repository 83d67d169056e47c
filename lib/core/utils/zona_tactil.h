#pragma once
// The enlarged hit zone of a small control: at least `minimo` square, centred
// on the control, and where a point inside that zone lands on the control.

#include <optional>

#include "core/utils/posicion_menu.h"

namespace zavilo {

struct ZonaTactil {
  double minimo = 44;
  bool soloAlto = false;

  // The zone of a control of `ancho` x `alto`, in the control's coordinates.
  Rectangulo zona(double ancho, double alto) const;
  // Where a point in the control's coordinates hits the control: itself when
  // inside the control, clamped to its edge when inside the zone, else none.
  std::optional<Punto> acierto(Punto p, double ancho, double alto) const;
};

}  // namespace zavilo
