/*
 * Keeps widths within bounds by answering GTK's size questions and, in the limited bin, by placing
 * the child itself. AnchoLimitado is measured height for width: it asks its child for a height at
 * no more than the maximum, then hands it a centred allocation of that same width through
 * acotarAncho. ColumnaDeAnchoFijo replaces only the width its box reports and leaves height and
 * layout to Gtk::Box.
 */
#include "core/widgets/ancho_limitado.h"

#include <algorithm>

namespace zavilo {

Gtk::Allocation acotarAncho(const Gtk::Allocation& espacio, int anchoMaximo) {
  Gtk::Allocation acotado = espacio;
  if (espacio.get_width() > anchoMaximo) {
    // With a maximum of 600, a space at x 10 and 1000 wide gives x = 10 + 400 / 2 = 210.
    acotado.set_x(espacio.get_x() + (espacio.get_width() - anchoMaximo) / 2);
    acotado.set_width(anchoMaximo);
  }
  return acotado;
}

AnchoLimitado::AnchoLimitado(int anchoMaximo) : anchoMaximo_(anchoMaximo) {
  set_has_window(false);
  set_hexpand(true);
}

Gtk::SizeRequestMode AnchoLimitado::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

void AnchoLimitado::get_preferred_width_vfunc(int& minimo, int& natural) const {
  minimo = natural = 0;
  if (const Gtk::Widget* hijo = get_child(); hijo && hijo->get_visible()) {
    hijo->get_preferred_width(minimo, natural);
    minimo = std::min(minimo, anchoMaximo_);
  }
  // The child's own natural width is dropped: the bin asks for the maximum even when it is empty.
  natural = std::max(minimo, anchoMaximo_);
}

void AnchoLimitado::get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const {
  minimo = natural = 0;
  // Measured at the width on_size_allocate will give, so wrapped text gets the height it needs.
  if (const Gtk::Widget* hijo = get_child(); hijo && hijo->get_visible())
    hijo->get_preferred_height_for_width(std::min(ancho, anchoMaximo_), minimo, natural);
}

void AnchoLimitado::get_preferred_height_vfunc(int& minimo, int& natural) const {
  get_preferred_height_for_width_vfunc(anchoMaximo_, minimo, natural);
}

void AnchoLimitado::on_size_allocate(Gtk::Allocation& espacio) {
  set_allocation(espacio);
  Gtk::Widget* hijo = get_child();
  if (!hijo || !hijo->get_visible()) return;
  Gtk::Allocation suyo = acotarAncho(espacio, anchoMaximo_);
  hijo->size_allocate(suyo);
}

ColumnaDeAnchoFijo::ColumnaDeAnchoFijo() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {}

void ColumnaDeAnchoFijo::ponerAncho(int ancho) {
  if (ancho == ancho_) return;
  ancho_ = ancho;
  queue_resize();
}

void ColumnaDeAnchoFijo::get_preferred_width_vfunc(int& minimo, int& natural) const {
  if (ancho_ < 0) {
    Gtk::Box::get_preferred_width_vfunc(minimo, natural);
    return;
  }
  minimo = natural = ancho_;
}

// A row lays out its children by this one, knowing their height.
void ColumnaDeAnchoFijo::get_preferred_width_for_height_vfunc(int alto, int& minimo, int& natural) const {
  if (ancho_ < 0) {
    Gtk::Box::get_preferred_width_for_height_vfunc(alto, minimo, natural);
    return;
  }
  minimo = natural = ancho_;
}

}  // namespace zavilo
