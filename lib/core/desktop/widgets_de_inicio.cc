/*
 * Creates each widget bridge on first use and shares that one instance process-wide.
 */
#include "core/desktop/widgets_de_inicio.h"

namespace zavilo {

WidgetEstado& WidgetEstado::instancia() {
  static WidgetEstado widget;
  return widget;
}

WidgetTareas& WidgetTareas::instancia() {
  static WidgetTareas widget;
  return widget;
}

}  // namespace zavilo
