/*
 * Prepares an icon-only button with the shared helper, then gives it normal relief, a raised
 * frame.
 */
#include "features/workspace/presentation/widgets/dialogs/botones_de_barra.h"

#include "core/widgets/boton_de_icono.h"

namespace zavilo {

void botonDeBarra(Gtk::Button& b, const char* nombre, const char* icono, const char* tooltip) {
  prepararBotonDeIcono(b, nombre, icono, tooltip);
  b.set_relief(Gtk::RELIEF_NORMAL);
}

}  // namespace zavilo
