/*
 * Keeps the icon and the spinner side by side in one box and shows one of them at a time, as
 * ponerEsperando() decides.
 */
#include "features/tareas/presentation/widgets/seguimiento/boton_con_espera.h"

namespace zavilo {

BotonConEspera::BotonConEspera(const std::string& nombre, const char* icono, const std::string& texto) {
  set_name(nombre);
  get_accessible()->set_name(texto);
  icono_.set_from_icon_name(icono, Gtk::ICON_SIZE_BUTTON);
  girando_.set_size_request(16, 16);
  texto_.set_text(texto);
  contenido_.pack_start(icono_, Gtk::PACK_SHRINK);
  contenido_.pack_start(girando_, Gtk::PACK_SHRINK);
  contenido_.pack_start(texto_, Gtk::PACK_SHRINK);
  contenido_.show_all();
  // An owner's show_all() must not reveal the spinner, since esperando() reads its visibility as
  // the state.
  girando_.set_no_show_all(true);
  girando_.hide();
  add(contenido_);
}

// Leaves sensitivity to the caller.
void BotonConEspera::ponerEsperando(bool esperando, const std::string& texto) {
  texto_.set_text(texto);
  get_accessible()->set_name(texto);
  icono_.set_visible(!esperando);
  girando_.set_visible(esperando);
  if (esperando) girando_.start();
  else girando_.stop();
}

}  // namespace zavilo
