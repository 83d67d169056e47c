/*
 * Strokes the four lines as one path, so a translucent source does not darken where they cross.
 */
#include "core/media/tercios.h"

#include <initializer_list>

namespace zavilo {

void pintarTercios(cairo_t* cr, double w, double h) {
  cairo_set_line_width(cr, 1);
  for (double f : {1.0 / 3, 2.0 / 3}) {
    cairo_move_to(cr, w * f, 0);
    cairo_line_to(cr, w * f, h);
    cairo_move_to(cr, 0, h * f);
    cairo_line_to(cr, w, h * f);
  }
  cairo_stroke(cr);
}

}  // namespace zavilo
