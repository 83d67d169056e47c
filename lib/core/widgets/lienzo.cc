/*
 * Turns off the drawing area's own window on construction.
 */
#include "core/widgets/lienzo.h"

namespace zavilo {

Lienzo::Lienzo() { set_has_window(false); }

}  // namespace zavilo
