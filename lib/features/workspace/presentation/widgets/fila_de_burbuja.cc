#include "features/workspace/presentation/widgets/fila_de_burbuja.h"

#include <algorithm>

#include "features/workspace/presentation/feed/reglas_de_burbuja.h"

namespace zavilo {

FilaDeBurbuja::FilaDeBurbuja(bool propio, bool alCostado) : propio_(propio), alCostado_(alCostado) {
  set_has_window(false);
}

int FilaDeBurbuja::anchoDelHijo(int anchoDeFila) const {
  const Gtk::Widget* hijo = get_child();
  if (!hijo || !hijo->get_visible()) return 0;
  int minimo = 0, natural = 0;
  hijo->get_preferred_width(minimo, natural);
  const int maximo = static_cast<int>(feed::anchoMaximoDeBurbuja(anchoDeFila, alCostado_));
  return std::min(anchoDeFila, std::max(minimo, std::min(natural, maximo)));
}

void FilaDeBurbuja::anchos(int& minimo, int& natural) const {
  minimo = natural = 0;
  if (const Gtk::Widget* hijo = get_child(); hijo && hijo->get_visible()) hijo->get_preferred_width(minimo, natural);
}

int FilaDeBurbuja::altoPara(int ancho) const {
  const Gtk::Widget* hijo = get_child();
  if (!hijo || !hijo->get_visible()) return 0;
  int minimo = 0, natural = 0;
  hijo->get_preferred_height_for_width(anchoDelHijo(ancho), minimo, natural);
  return natural;
}

void FilaDeBurbuja::get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const {
  ultimoAncho_ = ancho;
  AltoSegunAncho<Gtk::Bin>::get_preferred_height_for_width_vfunc(ancho, minimo, natural);
}

void FilaDeBurbuja::get_preferred_height_vfunc(int& minimo, int& natural) const {
  // The bubble's row asks this on every allocation before the width for its
  // height, which a bubble never reads: the height at the width already
  // asked answers from the texts' kept measures, where the natural width
  // would measure them once more at a width of its own.
  if (ultimoAncho_ < 0) return AltoSegunAncho<Gtk::Bin>::get_preferred_height_vfunc(minimo, natural);
  minimo = natural = altoPara(ultimoAncho_);
}

void FilaDeBurbuja::on_size_allocate(Gtk::Allocation& asignacion) {
  set_allocation(asignacion);
  Gtk::Widget* hijo = get_child();
  if (!hijo || !hijo->get_visible()) return;
  const int ancho = anchoDelHijo(asignacion.get_width());
  int minimo = 0, natural = 0;
  hijo->get_preferred_height_for_width(ancho, minimo, natural);
  const int x = propio_ ? asignacion.get_x() + asignacion.get_width() - ancho : asignacion.get_x();
  Gtk::Allocation deHijo(x, asignacion.get_y(), ancho, std::max(natural, asignacion.get_height()));
  hijo->size_allocate(deHijo);
}

}  // namespace zavilo
