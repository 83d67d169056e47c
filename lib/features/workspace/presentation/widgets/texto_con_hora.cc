/*
 * Lays out a message text, its footer and an optional line above them inside the bubble's padding
 * and border. GTK gets its widths from anchos and its height from altoPara, and on_size_allocate
 * then places the children; the three share medir, so the space requested and the placement come
 * from the same calculation. The footer's size is cached between them until horaCambiada or a
 * style update clears it. Children are raw pointers that on_remove sets to null when one is taken
 * out.
 */
#include "features/workspace/presentation/widgets/texto_con_hora.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtkmm/stylecontext.h>

#include "core/widgets/fondo_en_piezas.h"
#include "features/workspace/presentation/widgets/caja_de_burbuja.h"

namespace zavilo {

TextoConHora::TextoConHora(EtiquetaDeMensaje& texto, Gtk::Widget& hora) : texto_(&texto), hora_(&hora) {
  set_has_window(false);
  texto_->set_parent(*this);
  hora_->set_parent(*this);
}

// Children already taken out through on_remove are null here and skipped; unparent releases the
// others.
TextoConHora::~TextoConHora() {
  for (Gtk::Widget* hijo : {static_cast<Gtk::Widget*>(texto_), hora_, arriba_}) {
    if (hijo) hijo->unparent();
  }
}

void TextoConHora::ponerArriba(Gtk::Widget& arriba) {
  arriba_ = &arriba;
  arriba.set_parent(*this);
  queue_resize();
}

void TextoConHora::horaCambiada() {
  horaMedida_.reset();
  queue_resize();
}

// Padding plus border on each side for the current style state: 10 of padding and 1 of border on
// the left give 11.
Gtk::Border TextoConHora::marco() const {
  auto estilo = get_style_context();
  const auto estado = estilo->get_state();
  Gtk::Border relleno = estilo->get_padding(estado);
  const Gtk::Border borde = estilo->get_border(estado);
  relleno.set_left(relleno.get_left() + borde.get_left());
  relleno.set_right(relleno.get_right() + borde.get_right());
  relleno.set_top(relleno.get_top() + borde.get_top());
  relleno.set_bottom(relleno.get_bottom() + borde.get_bottom());
  return relleno;
}

// Includes the gap under the line, and is 0 when the line is absent or hidden, so altoPara can add
// it without a check.
int TextoConHora::altoDeArriba(int ancho) const {
  if (!arriba_ || !arriba_->get_visible()) return 0;
  int minimo = 0, natural = 0;
  arriba_->get_preferred_height_for_width(ancho, minimo, natural);
  return natural + kSobreElTexto;
}

Tamano TextoConHora::tamanoDeHora() const {
  if (horaMedida_) return *horaMedida_;
  int minimo = 0, natural = 0, altoMin = 0, altoNat = 0;
  hora_->get_preferred_width(minimo, natural);
  hora_->get_preferred_height(altoMin, altoNat);
  horaMedida_ = Tamano{static_cast<double>(natural), static_cast<double>(altoNat)};
  return *horaMedida_;
}

feed::TextoConHoraMedido TextoConHora::medir(double anchoMaximo) const {
  feed::Restricciones r;
  r.maxAncho = anchoMaximo;
  return feed::medirTextoConHora([this](double maximo) { return texto_->medir(maximo); }, tamanoDeHora(), r);
}

void TextoConHora::anchos(int& minimo, int& natural) const {
  int textoMin = 0, textoNat = 0;
  texto_->get_preferred_width(textoMin, textoNat);
  minimo = std::max(textoMin, static_cast<int>(std::ceil(tamanoDeHora().ancho)));
  // With no width limit this is the width the content would take by choice. Fractions round up:
  // 120.2 asks for 121 rather than falling short.
  natural = std::max(minimo, static_cast<int>(std::ceil(medir(std::numeric_limits<double>::infinity()).tamano.ancho)));
  if (arriba_ && arriba_->get_visible()) {
    int arribaMin = 0, arribaNat = 0;
    arriba_->get_preferred_width(arribaMin, arribaNat);
    minimo = std::max(minimo, arribaMin);
    natural = std::max(natural, arribaNat);
  }
  const Gtk::Border m = marco();
  minimo += m.get_left() + m.get_right();
  natural += m.get_left() + m.get_right();
}

// Text is measured in the width left inside the frame: 300 with 12 on each side leaves 276. A
// width smaller than the frame counts as 0, never negative.
int TextoConHora::altoPara(int ancho) const {
  const Gtk::Border m = marco();
  const int dentro = std::max(0, ancho - m.get_left() - m.get_right());
  return m.get_top() + altoDeArriba(dentro) + static_cast<int>(std::ceil(medir(dentro).tamano.alto)) + m.get_bottom();
}

void TextoConHora::on_size_allocate(Gtk::Allocation& asignacion) {
  set_allocation(asignacion);
  const Gtk::Border m = marco();
  const int x = asignacion.get_x() + m.get_left();
  const int ancho = std::max(0, asignacion.get_width() - m.get_left() - m.get_right());
  int y = asignacion.get_y() + m.get_top();
  if (arriba_ && arriba_->get_visible()) {
    // The gap comes off because the child must not receive it: for a natural height of 18,
    // altoDeArriba gives 20, the child gets 18 and the text starts 20 lower.
    const int alto = altoDeArriba(ancho) - kSobreElTexto;
    Gtk::Allocation deArriba(x, y, ancho, alto);
    arriba_->size_allocate(deArriba);
    y += alto + kSobreElTexto;
  }
  const auto medido = medir(ancho);
  alLado_ = medido.horaAlLado;
  int minimo = 0, natural = 0;
  texto_->get_preferred_width(minimo, natural);
  texto_->get_preferred_height_for_width(ancho, minimo, natural);
  Gtk::Allocation deTexto(x, y, ancho, natural);
  texto_->size_allocate(deTexto);
  const auto hora = tamanoDeHora();
  // The footer hangs from the bottom of the measured block, beside the text or below it. With y at
  // 10 and a height of 40.3, `abajo` is 51 and a footer 14 high starts at 37; in a width of 200,
  // one 35 wide starts 165 from the left.
  const int abajo = y + static_cast<int>(std::ceil(medido.tamano.alto));
  Gtk::Allocation deHora(x + static_cast<int>(std::floor(ancho - hora.ancho)),
                         abajo - static_cast<int>(std::ceil(hora.alto)), static_cast<int>(std::ceil(hora.ancho)),
                         static_cast<int>(std::ceil(hora.alto)));
  hora_->size_allocate(deHora);
  // As a bubble it paints its shadow around itself, past its allocation.
  Gdk::Rectangle recorte(asignacion.get_x() - kAlcanceDeSombra, asignacion.get_y() - kAlcanceDeSombra,
                         asignacion.get_width() + 2 * kAlcanceDeSombra, asignacion.get_height() + 2 * kAlcanceDeSombra);
  // Runs after the children are allocated, when their clips are up to date, so whatever they draw
  // outside their own space is included.
  for (Gtk::Widget* hijo : {static_cast<Gtk::Widget*>(texto_), hora_, arriba_}) {
    if (hijo && hijo->get_visible()) {
      Gdk::Rectangle deHijo = hijo->get_clip();
      recorte.join(deHijo);
    }
  }
  set_clip(recorte);
}

// The look is painted first so that the children drawn by the base class end up over it.
bool TextoConHora::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  pintarAspectoDeBurbuja(*this, cr);
  return AltoSegunAncho<Gtk::Container>::on_draw(cr);
}

void TextoConHora::on_style_updated() {
  AltoSegunAncho<Gtk::Container>::on_style_updated();
  horaMedida_.reset();
}

void TextoConHora::forall_vfunc(gboolean, GtkCallback callback, gpointer datos) {
  // The callback may remove a child (destruction does), so all are taken first.
  Gtk::Widget* const hijos[] = {arriba_, texto_, hora_};
  // on_remove nulls the member of a child removed by an earlier callback, so its saved pointer
  // matches nothing and is skipped without being dereferenced.
  for (Gtk::Widget* hijo : hijos) {
    if (hijo && (hijo == arriba_ || hijo == texto_ || hijo == hora_)) callback(hijo->gobj(), datos);
  }
}

void TextoConHora::on_remove(Gtk::Widget* hijo) {
  if (hijo == texto_) texto_ = nullptr;
  if (hijo == hora_) hora_ = nullptr;
  if (hijo == arriba_) arriba_ = nullptr;
  if (hijo) hijo->unparent();
}

}  // namespace zavilo
