#pragma once
// The colour of an availability status, the same for every dot, ring and
// chip of the overview: the option's own "#RRGGBB" exactly as written (no
// blanks trimmed, either case), else the muted text colour the caller gives.

#include "core/utils/zavilo_colors.h"
#include "features/workspace/domain/models/availability.h"

namespace zavilo {

Argb colorDeDisponibilidad(const AvailabilityOption& opcion, Argb apagado);

}  // namespace zavilo
