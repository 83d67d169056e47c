#include "features/workspace/presentation/widgets/etiqueta_de_mensaje.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtkmm/stylecontext.h>

namespace zavilo {

const EtiquetaDeMensaje::MedidaGuardada& EtiquetaDeMensaje::medida(double anchoMaximo) const {
  const bool sinCortes = !std::isfinite(anchoMaximo);
  for (const auto& guardada : medidas_) {
    if (!guardada) continue;
    if (guardada->ancho == anchoMaximo) return *guardada;
    // At any width its widest line fits in, the text lays out as it does
    // unwrapped: most messages are that short, and need no other measure.
    const bool sinCortarse = !std::isfinite(guardada->ancho);
    if (sinCortarse && (sinCortes || anchoMaximo >= guardada->medido.tamano.ancho)) return *guardada;
  }
  // A copy, so that measuring never disturbs the layout that is drawn.
  auto layout = const_cast<EtiquetaDeMensaje*>(this)->get_layout()->copy();
  layout->set_width(sinCortes ? -1 : static_cast<int>(anchoMaximo * PANGO_SCALE));
  int ancho = 0, alto = 0;
  layout->get_pixel_size(ancho, alto);
  MedidaGuardada nueva{anchoMaximo, {{static_cast<double>(ancho), static_cast<double>(alto)}, 0},
                       std::max(1, layout->get_line_count())};
  const auto texto = layout->get_text();
  // The caret after the last character: the end of the last line.
  const Pango::Rectangle fin = layout->index_to_pos(static_cast<int>(texto.bytes()));
  nueva.medido.finDelUltimoRenglon = static_cast<double>(fin.get_x()) / PANGO_SCALE;
  if (texto.bytes() > 0 && texto.raw().back() == '\n') nueva.medido.finDelUltimoRenglon = 0;
  auto& lugar = medidas_[proxima_];
  proxima_ = (proxima_ + 1) % medidas_.size();
  lugar = nueva;
  return *lugar;
}

bool EtiquetaDeMensaje::ponerMarkup(const std::string& markup) {
  if (markup == markup_) return false;
  markup_ = markup;
  medidas_.fill(std::nullopt);
  set_markup(markup_);
  // A selection made in the text shown before is not the new text's.
  if (int inicio = 0, fin = 0; get_selection_bounds(inicio, fin)) select_region(0, 0);
  return true;
}

feed::TextoMedido EtiquetaDeMensaje::medir(double anchoMaximo) const { return medida(anchoMaximo).medido; }

void EtiquetaDeMensaje::get_preferred_width_vfunc(int& minimo, int& natural) const {
  const auto& unRenglon = medida(std::numeric_limits<double>::infinity());
  const int ancho = static_cast<int>(std::ceil(unRenglon.medido.tamano.ancho));
  const int renglon = static_cast<int>(unRenglon.medido.tamano.alto) / unRenglon.renglones;
  auto estilo = get_style_context();
  const auto estado = estilo->get_state();
  const Gtk::Border relleno = estilo->get_padding(estado), borde = estilo->get_border(estado);
  const int extra = relleno.get_left() + relleno.get_right() + borde.get_left() + borde.get_right();
  natural = ancho + extra;
  minimo = std::min(ancho, 2 * renglon) + extra;
}

void EtiquetaDeMensaje::on_style_updated() {
  Gtk::Label::on_style_updated();
  medidas_.fill(std::nullopt);
}

}  // namespace zavilo
