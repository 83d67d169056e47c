/*
 * Loads a picture for a box of fixed size and paints it, fading it in over the previous one if
 * asked. Realizing the widget or calling mostrar leads to cargar, which takes the picture from
 * memory or starts esperar to wait for it; both end in poner, which swaps the pictures and
 * signals. turno_ numbers the loads so that only the latest may change what is shown.
 */
#include "core/widgets/imagen_de_red.h"

#include <gdkmm/general.h>

#include <algorithm>

#include "core/media/tamano_de_decodificacion.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/widgets/animaciones.h"

namespace zavilo {

ImagenDeRed::ImagenDeRed(Opciones opciones, CargadorDeImagenes& cargador)
    : cargador_(cargador), opciones_(std::move(opciones)) {
  set_name("imagen-de-red");
  if (auto* atk = gtk_widget_get_accessible(GTK_WIDGET(gobj()))) {
    atk_object_set_role(atk, ATK_ROLE_IMAGE);
    if (!opciones_.descripcion.empty()) atk_object_set_name(atk, opciones_.descripcion.c_str());
  }
  // A picture already decoded at this size shows at once, without a flash.
  imagen_ = cargador_.enMemoria(pedido());
}

ImagenDeRed::~ImagenDeRed() {
  // An esperar still waiting sees its token dead and leaves without touching this object.
  alive_.dispose();
  pararFundido();
}

void ImagenDeRed::pararFundido() {
  // The callback holds a bare pointer to this object, so it must be gone before the object is.
  if (fundido_) gtk_widget_remove_tick_callback(GTK_WIDGET(gobj()), std::exchange(fundido_, 0));
  anterior_.reset();
  opacidad_ = 1.0;
}

void ImagenDeRed::poner(ImagenCompartida imagen) {
  pararFundido();
  // A fade of zero never gets here, which also keeps the division by the duration sound.
  if (opciones_.fundido.count() > 0 && hayAnimaciones(*this) && get_realized()) {
    anterior_ = std::move(imagen_);
    opacidad_ = 0.0;
    // Zero means not started: the first frame sets the start. With a fade of 200 ms, a frame
    // 50,000 microseconds later gives an opacity of 0.25.
    inicioDelFundido_ = 0;
    fundido_ = gtk_widget_add_tick_callback(
        GTK_WIDGET(gobj()),
        [](GtkWidget*, GdkFrameClock* reloj, gpointer data) -> gboolean {
          auto* self = static_cast<ImagenDeRed*>(data);
          const std::int64_t ahora = gdk_frame_clock_get_frame_time(reloj);
          if (!self->inicioDelFundido_) self->inicioDelFundido_ = ahora;
          const double duracion = std::chrono::duration<double, std::micro>(self->opciones_.fundido).count();
          self->opacidad_ = std::min(1.0, (ahora - self->inicioDelFundido_) / duracion);
          self->queue_draw();
          if (self->opacidad_ < 1.0) return G_SOURCE_CONTINUE;
          // Returning G_SOURCE_REMOVE ends the callback, so its id is cleared lest pararFundido
          // remove it again.
          self->fundido_ = 0;
          self->anterior_.reset();
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
  }
  imagen_ = std::move(imagen);
  fallo_ = false;
  queue_draw();
  lista_.emit();
}

PedidoDeImagen ImagenDeRed::pedido() const {
  // The constructor's lookup runs unrealized and so at scale 1; on_realize asks again at the real
  // scale.
  const int escala = get_realized() ? std::max(1, get_scale_factor()) : 1;
  const int ancho = opciones_.anchoDeDecodificacion.value_or(anchoDeDecodificacion(opciones_.ancho, escala));
  std::optional<int> alto = opciones_.altoDeDecodificacion;
  // A covering picture may be scaled by its height: 400 x 200 in a 100 x 100 box takes 0.5 from
  // the height, not 0.25 from the width.
  if (!opciones_.anchoDeDecodificacion && opciones_.ajuste == Ajuste::cubrir && opciones_.alto > 0)
    alto = anchoDeDecodificacion(opciones_.alto, escala);
  return PedidoDeImagen{opciones_.url, opciones_.almacen, opciones_.claveDeCache, ancho, alto};
}

void ImagenDeRed::mostrar(Opciones opciones) {
  const bool otroTamano = opciones.ancho != opciones_.ancho || opciones.alto != opciones_.alto;
  opciones_ = std::move(opciones);
  if (otroTamano) queue_resize();
  if (get_realized()) cargar();
}

void ImagenDeRed::on_realize() {
  Gtk::DrawingArea::on_realize();
  cargar();
}

void ImagenDeRed::cargar() {
  // Counted even when memory has the picture, so that an older load still waiting can't replace
  // it.
  const std::uint64_t turno = ++turno_;
  const PedidoDeImagen actual = pedido();
  if (auto enMemoria = cargador_.enMemoria(actual)) {
    // The same picture isn't faded over itself, but listeners still hear that it is ready.
    if (enMemoria == imagen_) return lista_.emit();
    return poner(std::move(enMemoria));
  }
  spawn(esperar(actual, turno), "[media] ");
}

Task<> ImagenDeRed::esperar(PedidoDeImagen pedido, std::uint64_t turno) {
  auto vivo = alive_.token();
  ImagenCompartida imagen;
  std::string error;
  try {
    imagen = co_await cargador_.cargar(pedido);
  } catch (...) {
    error = describeError(std::current_exception());
  }
  // The token comes first: turno_ belongs to this object and may be read only while it lives.
  if (!vivo || turno != turno_) co_return;
  if (!imagen) {
    debugLog("[media] ", "no se pudo mostrar la imagen: " + error);
    // The previous picture, if there is one, stays; the failure shows only as a stronger
    // placeholder.
    fallo_ = true;
    queue_draw();
    falloSenal_.emit();
    co_return;
  }
  poner(std::move(imagen));
}

Gtk::SizeRequestMode ImagenDeRed::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_CONSTANT_SIZE; }

void ImagenDeRed::get_preferred_width_vfunc(int& minimo, int& natural) const {
  minimo = natural = std::max(0, opciones_.ancho);
}

void ImagenDeRed::get_preferred_height_vfunc(int& minimo, int& natural) const {
  minimo = natural = std::max(0, opciones_.alto);
}

bool ImagenDeRed::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!imagen_ || opacidad_ < 1.0) {
    if (!anterior_) {
      // The placeholder: a faint surface of the final size.
      auto color = get_style_context()->get_color(get_state_flags());
      cr->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(), fallo_ ? 0.12 : 0.06);
      cr->paint();
    } else {
      pintar(cr, anterior_.get(), 1.0);
    }
  }
  if (imagen_) pintar(cr, imagen_.get(), opacidad_);
  return true;
}

void ImagenDeRed::pintar(const Cairo::RefPtr<Cairo::Context>& cr, GdkPixbuf* imagen, double alfa) const {
  const double caja = get_allocated_width();
  const double altoCaja = get_allocated_height();
  const double ancho = gdk_pixbuf_get_width(imagen);
  const double alto = gdk_pixbuf_get_height(imagen);
  if (caja <= 0 || altoCaja <= 0 || ancho <= 0 || alto <= 0) return;
  double sx = caja / ancho;
  double sy = altoCaja / alto;
  // For 400 x 200 in 100 x 100, cubrir gives 200 x 100 starting at x = -50 with the sides clipped,
  // contener gives 100 x 50 starting at y = 25, and llenar keeps both scales and distorts.
  if (opciones_.ajuste == Ajuste::cubrir) sx = sy = std::max(sx, sy);
  if (opciones_.ajuste == Ajuste::contener) sx = sy = std::min(sx, sy);
  cr->save();
  cr->rectangle(0, 0, caja, altoCaja);
  cr->clip();
  cr->translate((caja - ancho * sx) / 2, (altoCaja - alto * sy) / 2);
  cr->scale(sx, sy);
  // The wrapper releases a reference when it goes, so it takes one of its own.
  Gdk::Cairo::set_source_pixbuf(cr, Glib::wrap(imagen, true), 0, 0);
  cr->paint_with_alpha(alfa);
  cr->restore();
}

}  // namespace zavilo
