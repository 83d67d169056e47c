/*
 * Turns a team's colour text into paint and draws the two marks that carry it, the square and the
 * pill that contains one. Both go through `colorDeEquipo`, so a team without a usable colour looks
 * the same in either.
 */
#include "features/tableros/presentation/widgets/marcas_de_equipo.h"

#include <cmath>

#include <gtkmm/label.h>

#include "core/media/superficie_de_imagen.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/pintura.h"
#include "features/tableros/domain/rueda_de_color.h"

namespace zavilo {

// A missing text and one that `colorFromHex` cannot read end alike, in the theme's muted ink; the
// light theme's value is passed along as the fallback.
Argb colorDeEquipo(const Gtk::Widget& contexto, const std::optional<std::string>& texto) {
  if (texto)
    if (auto color = colorFromHex(*texto)) return *color;
  return colorDelTema(contexto, "inkMuted", ZaviloColors::light().inkMuted);
}

CuadradoDeEquipo::CuadradoDeEquipo(std::string color, double size) : color_(std::move(color)), size_(size) {
  // Rounded up so that a fractional size is not cut off: 7.5 asks for 8 px.
  const int lado = static_cast<int>(std::ceil(size));
  set_size_request(lado, lado);
  set_valign(Gtk::ALIGN_CENTER);
}

// The colour is resolved on each draw, so a square in muted ink follows a change of theme. The
// corner radius is a quarter of the side, 2 px for a side of 8.
bool CuadradoDeEquipo::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  trazarRectanguloRedondeado(cr, 0, 0, size_, size_, size_ / 4);
  usarColor(cr->cobj(), colorDeEquipo(*this, color_));
  cr->fill();
  return true;
}

PastillaDesdeEquipo::PastillaDesdeEquipo(const EquipoRef& equipo) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6) {
  set_name("pastilla-desde-equipo");
  set_halign(Gtk::ALIGN_START);
  get_style_context()->add_class("tablero-pastilla");
  pack_start(*Gtk::make_managed<CuadradoDeEquipo>(equipo.color, 8), Gtk::PACK_SHRINK);
  auto* texto = Gtk::make_managed<Gtk::Label>("Desde " + equipo.nombre);
  texto->set_ellipsize(Pango::ELLIPSIZE_END);
  texto->get_style_context()->add_class("zavilo-apagado");
  texto->get_style_context()->add_class("tablero-semibold");
  pack_start(*texto, Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace zavilo
