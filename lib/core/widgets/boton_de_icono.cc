/*
 * Builds icon-only buttons in layers: `botonDeIcono` creates a managed one, `prepararBotonDeIcono`
 * sets it up, and `ponerIcono` gives it its image and can be called again later to swap it.
 */
#include "core/widgets/boton_de_icono.h"

#include <gtkmm/image.h>

namespace zavilo {

void ponerIcono(Gtk::Button& boton, const std::string& icono, int tamano) {
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  imagen->set_from_icon_name(icono, Gtk::ICON_SIZE_BUTTON);
  // A pixel size overrides the icon size set above, so it is left alone for 0.
  if (tamano > 0) imagen->set_pixel_size(tamano);
  boton.set_image(*imagen);
}

void prepararBotonDeIcono(Gtk::Button& boton, const std::string& nombre, const std::string& icono,
                          const std::string& tooltip, int tamano) {
  // An empty name keeps whatever name the button already has.
  if (!nombre.empty()) boton.set_name(nombre);
  ponerIcono(boton, icono, tamano);
  boton.set_relief(Gtk::RELIEF_NONE);
  boton.set_tooltip_text(tooltip);
  boton.get_accessible()->set_name(tooltip);
}

Gtk::Button& botonDeIcono(const std::string& nombre, const std::string& icono, const std::string& tooltip,
                          int tamano) {
  auto* boton = Gtk::make_managed<Gtk::Button>();
  prepararBotonDeIcono(*boton, nombre, icono, tooltip, tamano);
  return *boton;
}

}  // namespace zavilo
