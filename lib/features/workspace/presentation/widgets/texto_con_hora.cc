#include "features/workspace/presentation/widgets/texto_con_hora.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zavilo {

TextoConHora::TextoConHora(EtiquetaDeMensaje& texto, Gtk::Widget& hora) : texto_(&texto), hora_(&hora) {
  set_has_window(false);
  texto_->set_parent(*this);
  hora_->set_parent(*this);
}

TextoConHora::~TextoConHora() {
  if (texto_) texto_->unparent();
  if (hora_) hora_->unparent();
}

feed::Tamano TextoConHora::tamanoDeHora() const {
  if (horaMedida_) return *horaMedida_;
  int minimo = 0, natural = 0, altoMin = 0, altoNat = 0;
  hora_->get_preferred_width(minimo, natural);
  hora_->get_preferred_height(altoMin, altoNat);
  horaMedida_ = feed::Tamano{static_cast<double>(natural), static_cast<double>(altoNat)};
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
  natural = std::max(minimo, static_cast<int>(std::ceil(medir(std::numeric_limits<double>::infinity()).tamano.ancho)));
}

int TextoConHora::altoPara(int ancho) const { return static_cast<int>(std::ceil(medir(ancho).tamano.alto)); }

void TextoConHora::on_size_allocate(Gtk::Allocation& asignacion) {
  set_allocation(asignacion);
  const auto medido = medir(asignacion.get_width());
  alLado_ = medido.horaAlLado;
  int minimo = 0, natural = 0;
  texto_->get_preferred_width(minimo, natural);
  texto_->get_preferred_height_for_width(asignacion.get_width(), minimo, natural);
  Gtk::Allocation deTexto(asignacion.get_x(), asignacion.get_y(), asignacion.get_width(), natural);
  texto_->size_allocate(deTexto);
  const auto hora = tamanoDeHora();
  Gtk::Allocation deHora(asignacion.get_x() + static_cast<int>(std::floor(asignacion.get_width() - hora.ancho)),
                         asignacion.get_y() + static_cast<int>(std::floor(asignacion.get_height() - hora.alto)),
                         static_cast<int>(std::ceil(hora.ancho)), static_cast<int>(std::ceil(hora.alto)));
  hora_->size_allocate(deHora);
}

void TextoConHora::on_style_updated() {
  AltoSegunAncho<Gtk::Container>::on_style_updated();
  horaMedida_.reset();
}

void TextoConHora::forall_vfunc(gboolean, GtkCallback callback, gpointer datos) {
  // The callback may remove a child (destruction does), so both are taken first.
  Gtk::Widget* texto = texto_;
  Gtk::Widget* hora = hora_;
  if (texto) callback(texto->gobj(), datos);
  if (hora && hora == hora_) callback(hora->gobj(), datos);
}

void TextoConHora::on_remove(Gtk::Widget* hijo) {
  if (hijo == texto_) texto_ = nullptr;
  if (hijo == hora_) hora_ = nullptr;
  if (hijo) hijo->unparent();
}

}  // namespace zavilo
