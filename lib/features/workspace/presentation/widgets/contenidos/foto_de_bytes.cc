/*
 * Decodes in-memory picture bytes away from the drawing code and paints the result. The
 * constructor starts the coroutine, which either stores the image and asks for a redraw or records
 * the failure and emits its signal.
 */
#include "features/workspace/presentation/widgets/contenidos/foto_de_bytes.h"

#include <gdkmm/general.h>

#include "core/media/decodificar_a_tamano.h"
#include "core/widgets/pintura.h"

namespace zavilo {

FotoDeBytes::FotoDeBytes(const std::vector<std::uint8_t>& bytes, int ancho, int alto, const std::string& descripcion,
                         double radio, int anchoDeDecodificacion)
    : radio_(radio) {
  set_size_request(ancho, alto);
  get_accessible()->set_name(descripcion);
  const int escala = get_scale_factor();
  // A 200x100 box at scale 2 decodes for 400x200; with a decoding width of 600 the height becomes
  // 300, keeping the box's proportions.
  const int anchoReal = anchoDeDecodificacion > 0 ? anchoDeDecodificacion : ancho * escala;
  const int altoReal = anchoDeDecodificacion > 0 ? anchoDeDecodificacion * alto / std::max(ancho, 1) : alto * escala;
  spawn(decodificar(bytes, anchoReal, altoReal), "[media] ");
}

FotoDeBytes::~FotoDeBytes() { vida_.dispose(); }

bool FotoDeBytes::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = get_allocated_width(), h = get_allocated_height();
  if (radio_ > 0) {
    trazarRectanguloRedondeado(cr, 0, 0, w, h, radio_);
    cr->clip();
  }
  if (!imagen_) {
    get_style_context()->render_background(cr, 0, 0, w, h);
    return true;
  }
  // The larger ratio covers the box: a 400x400 image in 200x100 uses 0.5, becomes 200x200 and
  // loses 50 above and below.
  const double escala = std::max(w / imagen_->get_width(), h / imagen_->get_height());
  cr->rectangle(0, 0, w, h);
  cr->clip();
  cr->translate((w - imagen_->get_width() * escala) / 2, (h - imagen_->get_height() * escala) / 2);
  cr->scale(escala, escala);
  Gdk::Cairo::set_source_pixbuf(cr, imagen_, 0, 0);
  cr->paint();
  return true;
}

Task<> FotoDeBytes::decodificar(std::vector<std::uint8_t> bytes, int ancho, int alto) {
  auto vivo = vida_.token();
  auto imagen = co_await decodificarATamanoEnSegundoPlano(std::move(bytes), ancho, alto);
  // The widget may be gone after the wait, so no member is touched before this check.
  if (!vivo) co_return;
  if (!imagen) {
    fallo_ = true;
    falloSenal_.emit();
    co_return;
  }
  imagen_ = Glib::wrap(imagen.release());
  queue_draw();
}

}  // namespace zavilo
