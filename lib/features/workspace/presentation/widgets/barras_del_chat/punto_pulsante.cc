/*
 * Draws a dot whose opacity is a function of the time since it was first mapped. Mapping starts a
 * frame callback that only queues redraws, and each draw asks opacidad for the current value, so
 * late or skipped frames don't shift the rhythm.
 */
#include "features/workspace/presentation/widgets/barras_del_chat/punto_pulsante.h"

#include <numbers>

#include "core/widgets/user_avatar.h"
#include "features/workspace/presentation/barras_del_chat/reglas_de_barras.h"

namespace zavilo {

PulsingRedDot::PulsingRedDot(Clock& reloj) : reloj_(reloj) {
  set_name("punto-grabando");
  set_size_request(kLado, kLado);
  set_valign(Gtk::ALIGN_CENTER);
  set_halign(Gtk::ALIGN_CENTER);
}

PulsingRedDot::~PulsingRedDot() {
  if (marcos_) remove_tick_callback(marcos_);
}

double PulsingRedDot::opacidad() const {
  return desde_ ? barras::opacidadDelPunto(reloj_.monotonicMs() - *desde_) : 0.0;
}

void PulsingRedDot::on_map() {
  Gtk::DrawingArea::on_map();
  // Set only once, so hiding and showing the dot again continues the same cycle.
  if (!desde_) desde_ = reloj_.monotonicMs();
  if (!marcos_) {
    marcos_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
      queue_draw();
      return true;
    });
  }
}

void PulsingRedDot::on_unmap() {
  // Zeroing the id lets on_map register again and keeps the destructor from removing the callback
  // twice.
  if (marcos_) remove_tick_callback(std::exchange(marcos_, 0));
  Gtk::DrawingArea::on_unmap();
}

bool PulsingRedDot::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const Argb rojo = colorDelTema(*this, "red", 0xFFE5484D);
  const double lado = std::min(get_allocated_width(), get_allocated_height());
  cr->set_source_rgba(((rojo >> 16) & 0xFF) / 255.0, ((rojo >> 8) & 0xFF) / 255.0, (rojo & 0xFF) / 255.0,
                      opacidad());
  // The diameter is capped at kLado: a 20 x 12 area gives a radius of 4, a 6 x 6 one a radius of
  // 3.
  cr->arc(get_allocated_width() / 2.0, get_allocated_height() / 2.0, std::min<double>(lado, kLado) / 2, 0,
          2 * std::numbers::pi);
  cr->fill();
  return true;
}

}  // namespace zavilo
