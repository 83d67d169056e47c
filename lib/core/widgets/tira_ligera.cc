#include "core/widgets/tira_ligera.h"

#include <algorithm>

#include "core/utils/paso_de_rueda.h"

namespace zavilo {

TiraLigera::TiraLigera() {
  set_hadjustment(horizontal_);
  add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
}

void TiraLigera::poner(Gtk::Widget& hijo) {
  hijo_ = &hijo;
  put(hijo, 0, 0);
}

double TiraLigera::pasoDeRueda() const { return pasoDeRuedaPara(horizontal_->get_page_size()); }

void TiraLigera::on_size_allocate(Gtk::Allocation& lugar) {
  Gtk::Layout::on_size_allocate(lugar);
  if (!hijo_ || !hijo_->get_visible()) return;
  // The layer places its children at their smallest size: the child takes
  // the strip's height (chips centred in it are pressed anywhere across it)
  // and the width it would like, the room the adjustment scrolls over.
  int minimo = 0, natural = 0;
  hijo_->get_preferred_width_for_height(lugar.get_height(), minimo, natural);
  const int ancho = std::max(natural, lugar.get_width());
  hijo_->size_allocate(Gtk::Allocation(0, 0, ancho, lugar.get_height()));
  guint anchoActual = 0, altoActual = 0;
  get_size(anchoActual, altoActual);
  if (anchoActual != static_cast<guint>(ancho) || altoActual != static_cast<guint>(lugar.get_height())) {
    set_size(ancho, lugar.get_height());
  }
}

bool TiraLigera::on_scroll_event(GdkEventScroll* evento) {
  double delta = 0;
  const bool mayusculas = (evento->state & GDK_SHIFT_MASK) != 0;
  switch (evento->direction) {
    case GDK_SCROLL_LEFT: delta = -pasoDeRueda(); break;
    case GDK_SCROLL_RIGHT: delta = pasoDeRueda(); break;
    // A vertical wheel moves it only with Shift, notched or smooth alike.
    case GDK_SCROLL_UP: delta = mayusculas ? -pasoDeRueda() : 0; break;
    case GDK_SCROLL_DOWN: delta = mayusculas ? pasoDeRueda() : 0; break;
    case GDK_SCROLL_SMOOTH: delta = (mayusculas ? evento->delta_y : evento->delta_x) * pasoDeRueda(); break;
  }
  if (delta == 0) return false;
  const double hasta = std::max(0.0, horizontal_->get_upper() - horizontal_->get_page_size());
  horizontal_->set_value(std::clamp(horizontal_->get_value() + delta, 0.0, hasta));
  return true;
}

}  // namespace zavilo
