#include "features/workspace/presentation/widgets/caja_de_burbuja.h"

#include <gtkmm/stylecontext.h>

#include "core/widgets/fondo_en_piezas.h"

namespace zavilo {

void pintarAspectoDeBurbuja(Gtk::Widget& burbuja, const Cairo::RefPtr<Cairo::Context>& cr) {
  const int ancho = burbuja.get_allocated_width(), alto = burbuja.get_allocated_height();
  pintarFondoEnPiezas(burbuja, cr, ancho, alto);
  burbuja.get_style_context()->render_frame(cr, 0, 0, ancho, alto);
}

CajaDeBurbuja::CajaDeBurbuja(int espacio) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, espacio) {}

bool CajaDeBurbuja::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // GTK's own drawing of a box paints its background first, shadow blurred
  // included: the look is painted here and only the parts are left to draw.
  pintarAspectoDeBurbuja(*this, cr);
  foreach([this, &cr](Gtk::Widget& parte) { propagate_draw(parte, cr); });
  return false;
}

}  // namespace zavilo
