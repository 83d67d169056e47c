/*
 * Draws a group's picture in one of two ways. A group without a photo but with a readable team
 * colour gets a rounded square in that colour, holding a letter or the group icon; otherwise a
 * `UserAvatar` shows the photo, or the icon when there is none. The painting is a free function
 * that takes a centre and a radius, so it needs no widget.
 */
#include "features/workspace/presentation/widgets/equipos/avatar_de_grupo.h"

#include <cmath>

#include <gdkmm/general.h>
#include <pangomm/layout.h>

#include "core/media/superficie_de_imagen.h"
#include "core/utils/reglas_de_avatar.h"
#include "core/utils/utf16.h"
#include "core/widgets/pintura.h"
#include "core/widgets/user_avatar.h"

namespace zavilo {
AvatarDeGrupo::AvatarDeGrupo(double radio, std::optional<std::string> avatarUrl,
                             std::optional<std::string> equipoColor, const std::string& nombre) {
  set_name("avatar-de-grupo");
  const std::optional<Argb> color = equipoColor ? colorDeTexto(*equipoColor) : std::nullopt;
  const bool sinFoto = !avatarUrl || avatarUrl->empty();
  if (sinFoto && color) {
    std::optional<std::string> letra;
    // A blank name leaves the letter empty, and the square then shows the icon.
    if (!trim(nombre).empty()) letra = avatar::letraDe(nombre);
    add(*Gtk::make_managed<CuadroDeEquipo>(radio, *color, std::move(letra)));
  } else {
    OpcionesDeAvatar opciones;
    if (!sinFoto) opciones.imageUrl = avatarUrl;
    opciones.icon = kIconoDeGrupo;
    opciones.radius = radio;
    add(*Gtk::make_managed<UserAvatar>(std::move(opciones)));
  }
  get_accessible()->set_name(nombre);
  show_all_children();
}

CuadroDeEquipo::CuadroDeEquipo(double radio, Argb color, std::optional<std::string> letra)
    : radio_(radio), color_(color), letra_(std::move(letra)) {
  set_name("avatar-grupo-equipo");
  // Rounded up so a fractional radius is not cut: 18.3 asks for 37 px, not 36.
  set_size_request(static_cast<int>(std::ceil(2 * radio)), static_cast<int>(std::ceil(2 * radio)));
}

bool CuadroDeEquipo::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // Centred in the space given, which may exceed the request; the square keeps its size.
  pintarCuadroDeEquipo(cr, letra_ ? create_pango_layout(*letra_) : Glib::RefPtr<Pango::Layout>(),
                       get_style_context()->get_font(), color_, get_allocated_width() / 2.0,
                       get_allocated_height() / 2.0, radio_);
  return true;
}

// `fuente` is taken by value because weight and size are changed here.
void pintarCuadroDeEquipo(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Layout>& letra,
                          Pango::FontDescription fuente, Argb color, double cx, double cy, double radio) {
  const double lado = 2 * radio, r = 0.6 * radio;
  const double x = cx - radio, y = cy - radio;
  trazarRectanguloRedondeado(cr, x, y, lado, lado, r);
  usarColor(cr->cobj(), color);
  cr->fill();

  const Argb tinta = ZaviloColors::inkOn(color);
  if (letra) {
    fuente.set_weight(Pango::WEIGHT_HEAVY);
    // An absolute size is in Pango units, hence the scale. A radius of 20 gives a 17 px letter.
    fuente.set_absolute_size(0.85 * radio * PANGO_SCALE);
    letra->set_font_description(fuente);
    int ancho = 0, alto = 0;
    // Measured only after the font is set, since the centring depends on it.
    letra->get_pixel_size(ancho, alto);
    usarColor(cr->cobj(), tinta);
    cr->move_to(x + (lado - ancho) / 2.0, y + (lado - alto) / 2.0);
    letra->show_in_cairo_context(cr);
    return;
  }
  auto icono = iconoTenido(kIconoDeGrupo, static_cast<int>(radio), tinta);
  // Without the icon, the plain coloured square remains.
  if (!icono) return;
  Gdk::Cairo::set_source_pixbuf(cr, icono, x + (lado - icono->get_width()) / 2.0, y + (lado - icono->get_height()) / 2.0);
  cr->paint();
}

}  // namespace zavilo
