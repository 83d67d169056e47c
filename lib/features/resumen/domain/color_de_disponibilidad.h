#pragma once
// The colour of an availability status, the same for every dot, ring and
// chip of the overview: the option's own "#RRGGBB" exactly as written (no
// blanks trimmed, either case), else the muted text colour the caller gives;
// and the ring an avatar wears in that colour.

#include "core/utils/zavilo_colors.h"
#include "features/workspace/domain/models/availability.h"

namespace zavilo {

Argb colorDeDisponibilidad(const AvailabilityOption& opcion, Argb apagado);

// A status ring around an avatar: its stroke and the gap between the stroke
// and the picture. The avatar sits `grosor + hueco` inside the ring's box.
struct AroDeAvatar {
  double grosor = 2.5;
  double hueco = 0.5;
  double margen() const { return grosor + hueco; }
  bool operator==(const AroDeAvatar&) const = default;
};

// The ring of the people views: 2.5 wide, the picture inset 3.
inline constexpr AroDeAvatar kAroDePersona{2.5, 0.5};
// The ring of the teams views, by the avatar's radius: 2.5 wide with a gap
// of 2.5 above a radius of 14; smaller avatars (member rows, the tiny
// faces of a card) get 2 with 1.5, so the picture keeps its room.
AroDeAvatar aroDeEquipo(double radio);

}  // namespace zavilo
