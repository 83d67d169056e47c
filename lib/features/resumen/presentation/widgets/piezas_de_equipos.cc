/*
 * Builds the shared pieces of the teams screens as managed widgets, which the caller must put in a
 * container that then owns them. They hold no state and do not follow later changes, so a new
 * status or count needs a new piece. Only seccionDeEquipos loads the style rules itself; the
 * others need usarEstilos() to have run for their classes to take effect.
 */
#include "features/resumen/presentation/widgets/piezas_de_equipos.h"

#include <gtkmm/box.h>
#include <gtkmm/image.h>

#include "features/resumen/presentation/widgets/piezas_de_personas.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"

namespace zavilo {

using personas_del_resumen::texto;

Gtk::Widget& seccionDeEquipos(const std::string& titulo, std::optional<std::int64_t> cantidad, bool conSangria) {
  personas_del_resumen::usarEstilos();
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  if (conSangria) {
    fila->set_margin_start(20);
    fila->set_margin_end(20);
  }
  fila->set_margin_top(8);
  fila->pack_start(texto(titulo, {"resumen-titulo-16"}, true), Gtk::PACK_SHRINK);
  // A missing count adds no label, while a count of zero shows "0".
  if (cantidad) fila->pack_start(texto(std::to_string(*cantidad), {"resumen-bajada-13"}, true), Gtk::PACK_SHRINK);
  fila->get_accessible()->set_role(Atk::ROLE_HEADING);
  return *fila;
}

Gtk::Widget& pastillaDeEquipo(const std::string& contenido, bool acento) {
  Gtk::Label& pastilla = texto(contenido, {"resumen-pastilla"}, true);
  if (acento) pastilla.get_style_context()->add_class("resumen-acento");
  // Keeps the pill at its own height instead of stretching to that of the row.
  pastilla.set_valign(Gtk::ALIGN_CENTER);
  return pastilla;
}

Gtk::Widget& avatarConAro(const AvailabilityPerson& persona, const AvailabilityOption& opcion, double radio) {
  auto* avatar = Gtk::make_managed<PersonAvatar>(persona, opcion, radio, aroDeEquipo(radio));
  avatar->set_tooltip_text(persona.name + " · " + opcion.name);
  return *avatar;
}

Gtk::Widget& mensajeDeEquipos(const std::string& icono, const std::string& titulo, const std::string& contenido) {
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  caja->set_valign(Gtk::ALIGN_CENTER);
  caja->set_halign(Gtk::ALIGN_CENTER);
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  imagen->set_from_icon_name(icono, Gtk::ICON_SIZE_DIALOG);
  // The pixel size overrides the named icon size given above.
  imagen->set_pixel_size(40);
  imagen->get_style_context()->add_class("resumen-apagado");
  caja->pack_start(*imagen, Gtk::PACK_SHRINK);
  Gtk::Label& primera = texto(titulo, {"resumen-titulo-16"});
  primera.set_xalign(0.5);
  caja->pack_start(primera, Gtk::PACK_SHRINK);
  Gtk::Label& segunda = texto(contenido, {"resumen-bajada-13"});
  segunda.set_xalign(0.5);
  // Alignment only places the text block; justification is what centres its wrapped lines against
  // each other.
  segunda.set_justify(Gtk::JUSTIFY_CENTER);
  caja->pack_start(segunda, Gtk::PACK_SHRINK);
  return *caja;
}

}  // namespace zavilo
