#include "features/workspace/presentation/widgets/fila_de_burbuja.h"

#include <algorithm>

#include <gtkmm/stylecontext.h>

#include "features/workspace/presentation/feed/reglas_de_burbuja.h"

namespace zavilo {

FilaDeBurbuja::FilaDeBurbuja() { set_has_window(false); }

FilaDeBurbuja::~FilaDeBurbuja() {
  for (Gtk::Widget* hijo : {cuerpo_, alCostado_}) {
    if (hijo) hijo->unparent();
  }
}

void FilaDeBurbuja::ponerCuerpo(Gtk::Widget& cuerpo, Lado lado) {
  cuerpo_ = &cuerpo;
  lado_ = lado;
  cuerpo.set_parent(*this);
}

void FilaDeBurbuja::ponerAlCostado(Gtk::Widget& boton) {
  alCostado_ = &boton;
  boton.set_parent(*this);
}

void FilaDeBurbuja::ponerHolgura(int lados, int arriba, int abajo) {
  if (lados == lados_ && arriba == arriba_ && abajo == abajo_) return;
  lados_ = lados;
  arriba_ = arriba;
  abajo_ = abajo;
  queue_resize();
}

int FilaDeBurbuja::anchoDelBoton() const {
  if (!alCostado_ || !alCostado_->get_visible()) return 0;
  int minimo = 0, natural = 0;
  alCostado_->get_preferred_width(minimo, natural);
  return natural;
}

int FilaDeBurbuja::altoDelBoton() const {
  if (!alCostado_ || !alCostado_->get_visible()) return 0;
  int minimo = 0, natural = 0;
  alCostado_->get_preferred_height(minimo, natural);
  return natural;
}

int FilaDeBurbuja::anchoDelLado(int anchoDeFila) const {
  const int boton = alCostado_ && alCostado_->get_visible() ? anchoDelBoton() + kAntesDelBoton : 0;
  return std::max(0, anchoDeFila - 2 * lados_ - boton);
}

int FilaDeBurbuja::anchoDelCuerpo(int anchoDeFila) const {
  if (!cuerpo_ || !cuerpo_->get_visible()) return 0;
  const int lado = anchoDelLado(anchoDeFila);
  if (lado_ == Lado::todo) return lado;
  int minimo = 0, natural = 0;
  cuerpo_->get_preferred_width(minimo, natural);
  const int maximo = static_cast<int>(feed::anchoMaximoDeBurbuja(lado, alCostado_ != nullptr));
  return std::min(lado, std::max(minimo, std::min(natural, maximo)));
}

void FilaDeBurbuja::anchos(int& minimo, int& natural) const {
  // The row's style, which only its painting reads, is worked out while it
  // is measured: worked out first when painted, right after the list laid
  // out a row it built in that layout, it would ask for one more.
  get_style_context()->get_border(get_style_context()->get_state());
  minimo = natural = 0;
  if (cuerpo_ && cuerpo_->get_visible()) cuerpo_->get_preferred_width(minimo, natural);
  const int boton = alCostado_ && alCostado_->get_visible() ? anchoDelBoton() + kAntesDelBoton : 0;
  minimo += 2 * lados_ + boton;
  natural += 2 * lados_ + boton;
}

int FilaDeBurbuja::altoPara(int ancho) const {
  int alto = altoDelBoton();
  if (cuerpo_ && cuerpo_->get_visible()) {
    int minimo = 0, natural = 0;
    cuerpo_->get_preferred_height_for_width(anchoDelCuerpo(ancho), minimo, natural);
    alto = std::max(alto, natural);
  }
  return arriba_ + alto + abajo_;
}

void FilaDeBurbuja::get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const {
  ultimoAncho_ = ancho;
  AltoSegunAncho<Gtk::Container>::get_preferred_height_for_width_vfunc(ancho, minimo, natural);
}

void FilaDeBurbuja::get_preferred_height_vfunc(int& minimo, int& natural) const {
  // The feed's row asks this on every allocation before the width for its
  // height, which a bubble never reads: the height at the width already
  // asked answers from the texts' kept measures, where the natural width
  // would measure them once more at a width of its own.
  if (ultimoAncho_ < 0) return AltoSegunAncho<Gtk::Container>::get_preferred_height_vfunc(minimo, natural);
  minimo = natural = altoPara(ultimoAncho_);
}

void FilaDeBurbuja::on_size_allocate(Gtk::Allocation& asignacion) {
  set_allocation(asignacion);
  const int alto = std::max(0, asignacion.get_height() - arriba_ - abajo_);
  const int y = asignacion.get_y() + arriba_;
  if (cuerpo_ && cuerpo_->get_visible()) {
    const int lado = anchoDelLado(asignacion.get_width());
    const int ancho = anchoDelCuerpo(asignacion.get_width());
    int minimo = 0, natural = 0;
    cuerpo_->get_preferred_height_for_width(ancho, minimo, natural);
    const int inicio = asignacion.get_x() + lados_;
    const int x = lado_ == Lado::derecha ? inicio + lado - ancho : inicio;
    Gtk::Allocation deCuerpo(x, y, ancho, std::max(natural, alto));
    cuerpo_->size_allocate(deCuerpo);
  }
  if (alCostado_ && alCostado_->get_visible()) {
    const int ancho = anchoDelBoton(), altoBoton = std::min(altoDelBoton(), alto);
    Gtk::Allocation deBoton(asignacion.get_x() + asignacion.get_width() - lados_ - ancho,
                            y + (alto - altoBoton) / 2, ancho, altoBoton);
    alCostado_->size_allocate(deBoton);
  }
}

bool FilaDeBurbuja::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // The row's own look: the band's tints.
  auto estilo = get_style_context();
  estilo->render_background(cr, 0, 0, get_allocated_width(), get_allocated_height());
  return AltoSegunAncho<Gtk::Container>::on_draw(cr);
}

void FilaDeBurbuja::forall_vfunc(gboolean, GtkCallback callback, gpointer datos) {
  // The callback may remove a child (destruction does), so both are taken first.
  Gtk::Widget* const hijos[] = {cuerpo_, alCostado_};
  for (Gtk::Widget* hijo : hijos) {
    if (hijo && (hijo == cuerpo_ || hijo == alCostado_)) callback(hijo->gobj(), datos);
  }
}

void FilaDeBurbuja::on_remove(Gtk::Widget* hijo) {
  if (!hijo) return;
  if (hijo == cuerpo_) cuerpo_ = nullptr;
  if (hijo == alCostado_) alCostado_ = nullptr;
  hijo->unparent();
}

}  // namespace zavilo
