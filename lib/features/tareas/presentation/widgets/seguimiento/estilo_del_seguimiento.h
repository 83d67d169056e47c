#pragma once
// The looks the work log's pieces share (cards, pills, the filter, the
// rail's colour), installed once over the theme's named colours.

namespace zavilo::seguimiento {

void usarEstilos();

}  // namespace zavilo::seguimiento
