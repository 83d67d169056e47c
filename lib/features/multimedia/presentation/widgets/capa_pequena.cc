/*
 * Turns the navigator's allocated width into a layer placement and sets the dialog's own margins
 * along the way; at 599 the layer is filled and bottom-aligned, at 600 it keeps its default
 * alignment.
 */
#include "features/multimedia/presentation/widgets/capa_pequena.h"

namespace zavilo {

OpcionesDeCapa capaPequena(const Navegador& navegador, Gtk::Widget& dialogo, int anchoAncho) {
  OpcionesDeCapa capa;
  if (esCompacta(navegador.get_allocated_width())) {
    capa.horizontal = Gtk::ALIGN_FILL;
    capa.vertical = Gtk::ALIGN_END;
    dialogo.set_margin_start(10);
    dialogo.set_margin_end(10);
    dialogo.set_margin_bottom(20);
  } else {
    dialogo.set_size_request(anchoAncho, -1);
    dialogo.set_margin_start(20);
    dialogo.set_margin_end(20);
  }
  return capa;
}

}  // namespace zavilo
