/*
 * Loads by icon name at a nominal button size, which the explicit pixel size then overrides.
 */
#include "features/multimedia/presentation/widgets/icono_de_medios.h"

namespace zavilo {

Gtk::Image& iconoDeMedios(const char* nombre, int tamano) {
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  imagen->set_from_icon_name(nombre, Gtk::ICON_SIZE_BUTTON);
  imagen->set_pixel_size(tamano);
  return *imagen;
}

}  // namespace zavilo
