#pragma once
// The rule-of-thirds lines drawn over a picture (the camera preview, the
// sticker frame), in whatever source the caller has set.

#include <cairo.h>

namespace zavilo {

// Two vertical and two horizontal 1-pixel lines at one and two thirds of `w` x `h`.
void pintarTercios(cairo_t* cr, double w, double h);

}  // namespace zavilo
