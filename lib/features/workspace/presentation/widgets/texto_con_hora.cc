#include "features/workspace/presentation/widgets/texto_con_hora.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zavilo {

TextoConHora::TextoConHora(Gtk::Label& texto, Gtk::Widget& hora) : texto_(&texto), hora_(&hora) {
  set_has_window(false);
  texto_->set_parent(*this);
  hora_->set_parent(*this);
}

TextoConHora::~TextoConHora() {
  if (texto_) texto_->unparent();
  if (hora_) hora_->unparent();
}

feed::TextoMedido TextoConHora::medirTexto(double anchoMaximo) const {
  for (const auto& guardada : medidas_) {
    if (guardada && (guardada->ancho == anchoMaximo || (std::isinf(guardada->ancho) && std::isinf(anchoMaximo)))) {
      return guardada->medido;
    }
  }
  // A copy of the label's layout, so measuring never disturbs what is drawn.
  auto layout = texto_->get_layout()->copy();
  layout->set_width(std::isfinite(anchoMaximo) ? static_cast<int>(anchoMaximo * PANGO_SCALE) : -1);
  int ancho = 0, alto = 0;
  layout->get_pixel_size(ancho, alto);
  feed::TextoMedido medido{{static_cast<double>(ancho), static_cast<double>(alto)}, 0};
  const auto texto = layout->get_text();
  // The caret after the last character: the end of the last line.
  const Pango::Rectangle fin = layout->index_to_pos(static_cast<int>(texto.bytes()));
  medido.finDelUltimoRenglon = static_cast<double>(fin.get_x()) / PANGO_SCALE;
  if (texto.bytes() > 0 && texto.raw().back() == '\n') medido.finDelUltimoRenglon = 0;
  medidas_[proxima_] = MedidaGuardada{anchoMaximo, medido};
  proxima_ = (proxima_ + 1) % medidas_.size();
  return medido;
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
  return feed::medirTextoConHora([this](double maximo) { return medirTexto(maximo); }, tamanoDeHora(), r);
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
  medidas_.fill(std::nullopt);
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
