#pragma once
// How far one wheel notch scrolls a view of `vista` pixels: GTK's scrolled
// windows move the view's size to the power 2/3, at most half the view, and
// the light lists and strips that stand in for them move the same.

#include <algorithm>
#include <cmath>

namespace zavilo {

inline double pasoDeRuedaPara(double vista) { return std::min(std::pow(vista, 2.0 / 3.0), vista / 2); }

}  // namespace zavilo
