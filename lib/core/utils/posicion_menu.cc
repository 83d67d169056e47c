/*
 * Places a menu card in the part of the view above the bottom inset. Without an anchor the card is
 * centred there; with one, the room under and over it picks the side, and both coordinates are
 * then clamped.
 */
#include "core/utils/posicion_menu.h"

#include <algorithm>

namespace zavilo {

Punto PosicionMenu::tamanoMaximo(double anchoVista, double altoVista) const {
  return {std::max(0.0, anchoVista - 2 * kMargen), std::max(0.0, altoVista - 2 * kMargen - inferior)};
}

Punto PosicionMenu::posicion(double W, double H, double cw, double ch) const {
  const double usable = std::clamp(H - inferior, 0.0, std::max(0.0, H));
  if (!ancla) return {(W - cw) / 2, (usable - ch) / 2};
  const Rectangulo& a = *ancla;
  const double debajo = usable - a.abajo() - kMargen;
  const double encima = a.y - kMargen;
  const double necesario = ch + kSeparacion;
  double y;
  // In a view 600 high without inset, an anchor from 500 to 540 leaves 52 under it and 492 over
  // it; a card 100 high needs 104, so it goes over, at 396.
  if (debajo >= necesario) y = a.abajo() + kSeparacion;
  else if (encima >= necesario) y = a.y - necesario;
  else if (debajo >= encima) y = usable - kMargen - ch;
  else y = kMargen;
  const double x = std::clamp(a.x, kMargen, std::max(kMargen, W - kMargen - cw));
  // A view shorter than the margins leaves no range; the top margin wins.
  y = std::max(kMargen, std::min(y, usable));
  return {x, y};
}

}  // namespace zavilo
