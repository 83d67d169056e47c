/*
 * Builds the handle and title of a sheet and decides which layer and size a picker gets from the
 * navigator's current allocation. The widgets are managed, so the container they are packed into
 * owns them.
 */
#include "features/workspace/presentation/widgets/selectores/hojas.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "core/utils/zavilo_colors.h"

namespace zavilo::selectores {

Gtk::Widget& asaDeHoja() {
  auto* asa = Gtk::make_managed<Gtk::Box>();
  asa->set_name("asa-de-hoja");
  asa->set_size_request(40, 4);
  asa->set_halign(Gtk::ALIGN_CENTER);
  asa->set_margin_top(8);
  asa->get_style_context()->add_class("selector-asa");
  asa->show();
  return *asa;
}

Gtk::Widget& tituloDeHoja(const std::string& titulo) {
  auto* label = Gtk::make_managed<Gtk::Label>(titulo);
  label->set_name("titulo-de-hoja");
  label->set_xalign(0);
  label->set_margin_start(16);
  label->set_margin_top(8);
  label->get_style_context()->add_class("zavilo-titulo");
  label->show();
  return *label;
}

LugarDeSelector lugarDeSelector(const Navegador& navegador, bool dialogoEnEscritorio) {
  if (dialogoEnEscritorio && AppBreakpoints::isDesktop(navegador.get_allocated_width())) {
    return {Capa::dialogo, 420, 560};
  }
  // A width of -1 requests no particular width. The height is truncated to whole pixels: 801 *
  // 0.75 = 600.75 gives 600. It is computed once, when the picker opens.
  return {Capa::hoja, -1, static_cast<int>(navegador.get_allocated_height() * 0.75)};
}

}  // namespace zavilo::selectores
