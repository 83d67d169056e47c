/*
 * Builds a popup menu from a list of option records and hands back a task for the value picked.
 * `elegirEnMenu` installs the style rules and wraps the options in a builder, which stacks one row
 * per option in a vertical box when it is called. Each choosable row carries its own value, and a
 * click passes it to `cerrarSiSigueAbierta`; dividers and notes have no click handler, so they
 * cannot answer.
 */
#include "core/widgets/menu_de_opciones.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/pintura.h"

namespace zavilo {
namespace {

// The menu's own rules: it opens from screens that never install the left
// panel's sheet (a chat header, the pinned bar).
constexpr const char* kEstilo = R"css(
.panel-menu-opcion { background-image: none; background-color: transparent; border: none; border-radius: 8px;
  padding: 8px 12px; font-size: 13px; color: @ink; }
.panel-menu-opcion:hover { background-color: @surfaceRaised; }
.panel-menu-opcion image { color: @primary; }
.panel-menu-opcion.destructiva, .panel-menu-opcion.destructiva label, .panel-menu-opcion.destructiva image { color: @error; }
.panel-menu-opcion:disabled label { color: @inkMuted; }
.panel-menu-opcion:disabled image { color: @inkMuted; opacity: 0.5; }
.panel-menu-nota { font-size: 12px; color: @inkMuted; padding: 4px 12px 8px 12px; }
.panel-menu-divisor { min-height: 1px; background-color: @outline; margin: 7px 0; }
)css";

// The flags are tested in order: `divisor` wins over `nota`, and both win over a button, so a
// divider ignores its text and key. The widget comes back managed and without a parent, for the
// caller to pack.
Gtk::Widget& filaDe(const OpcionDeMenu& opcion) {
  if (opcion.divisor) {
    auto* linea = Gtk::make_managed<Gtk::Box>();
    linea->get_style_context()->add_class("panel-menu-divisor");
    return *linea;
  }
  if (opcion.nota) {
    auto* nota = Gtk::make_managed<Gtk::Label>(opcion.texto);
    nota->set_name(opcion.clave);
    nota->set_xalign(0);
    nota->set_line_wrap(true);
    nota->set_max_width_chars(30);
    nota->get_style_context()->add_class("panel-menu-nota");
    return *nota;
  }
  auto* boton = Gtk::make_managed<Gtk::Button>();
  boton->set_name(opcion.clave);
  boton->get_style_context()->add_class("panel-menu-opcion");
  if (opcion.destructiva) boton->get_style_context()->add_class("destructiva");
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // The row becomes this widget's parent, so it must arrive without one and cannot serve two
  // options at once.
  Gtk::Widget* icono = opcion.iconoPropio;
  if (!icono) {
    auto* imagen = Gtk::make_managed<Gtk::Image>();
    imagen->set_from_icon_name(opcion.icono, Gtk::ICON_SIZE_BUTTON);
    imagen->set_pixel_size(18);
    icono = imagen;
  }
  fila->pack_start(*icono, false, false);
  auto* texto = Gtk::make_managed<Gtk::Label>(opcion.texto);
  texto->set_xalign(0);
  texto->set_ellipsize(Pango::ELLIPSIZE_END);
  fila->pack_start(*texto, true, true);
  boton->add(*fila);
  boton->get_accessible()->set_name(opcion.texto);
  boton->set_sensitive(opcion.habilitada);
  // The value is copied into the handler because `opcion` is only a reference; the raw `boton` is
  // valid there, as the handler goes with the button.
  boton->signal_clicked().connect([boton, valor = opcion.valor] { cerrarSiSigueAbierta(*boton, valor); });
  return *boton;
}

}  // namespace

Task<std::optional<std::string>> elegirEnMenu(const Gtk::Widget& contexto, std::vector<OpcionDeMenu> opciones,
                                              std::optional<Rectangulo> zona, int ancho) {
  instalarCss(kEstilo);
  // Captured by copy: this function is no coroutine, so its parameters end when it returns, while
  // the builder may run later.
  ConstructorDeMenu construir = [opciones]() -> Gtk::Widget& {
    auto* lista = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    lista->set_name("panel-menu");
    lista->set_margin_top(6);
    lista->set_margin_bottom(6);
    for (const OpcionDeMenu& opcion : opciones) lista->pack_start(filaDe(opcion), false, false);
    lista->show_all();
    return *lista;
  };
  OpcionesDeMenu opcionesDeMenu;
  opcionesDeMenu.ancla = &contexto;
  opcionesDeMenu.anclarSiempre = true;
  opcionesDeMenu.zona = zona;
  return mostrarMenuAdaptativo<std::string>(contexto, construir, ancho, opcionesDeMenu);
}

}  // namespace zavilo
