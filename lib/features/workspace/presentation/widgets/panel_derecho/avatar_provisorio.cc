/*
 * Turns a name into a label of its initials that asks for twice the radius on each side, so 52
 * gives 104 px.
 */
#include "features/workspace/presentation/widgets/panel_derecho/avatar_provisorio.h"

#include <gtkmm/label.h>

#include "core/utils/utf16.h"

namespace zavilo {

Gtk::Widget& avatarDeNombre(const std::string& nombre, int radio, const std::optional<std::string>&) {
  auto* iniciales = Gtk::make_managed<Gtk::Label>(inicialesDe(nombre));
  iniciales->set_name("avatar");
  iniciales->set_size_request(radio * 2, radio * 2);
  iniciales->set_halign(Gtk::ALIGN_CENTER);
  iniciales->get_style_context()->add_class("zavilo-circulo-de-icono");
  // Screen readers get the full name, not the initials alone.
  iniciales->get_accessible()->set_name(nombre);
  return *iniciales;
}

}  // namespace zavilo
