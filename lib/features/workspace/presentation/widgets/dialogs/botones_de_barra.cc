#include "features/workspace/presentation/widgets/dialogs/botones_de_barra.h"

#include <gtkmm/image.h>

namespace zavilo {

void ponerIcono(Gtk::Button& b, const char* icono) {
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  imagen->set_from_icon_name(icono, Gtk::ICON_SIZE_BUTTON);
  b.set_image(*imagen);
}

void botonDeBarra(Gtk::Button& b, const char* nombre, const char* icono, const char* tooltip) {
  b.set_name(nombre);
  ponerIcono(b, icono);
  b.set_tooltip_text(tooltip);
  b.get_accessible()->set_name(tooltip);
}

}  // namespace zavilo
