/*
 * Turns a vertical drag or an arrow key into a signed number of rows and hands it to the one
 * callback, `mover_`. Nothing here moves the row, and the slider's value is the place captured at
 * construction.
 */
#include "core/widgets/asa_de_orden.h"

#include <gtkmm/image.h>

#include <algorithm>
#include <cmath>

#include "core/widgets/deslizador_accesible.h"
#include "core/widgets/foco_y_toque.h"

namespace zavilo {

AsaDeOrden::AsaDeOrden(const std::string& etiqueta, std::size_t indice, std::size_t total, const Gtk::Widget& fila,
                       int espacio, std::function<void(int)> mover)
    : Glib::ObjectBase("ZaviloAsaDeOrden"), mover_(std::move(mover)) {
  set_can_focus(true);
  add_events(Gdk::KEY_PRESS_MASK);
  const double lugar = static_cast<double>(indice + 1);
  comoDeslizador(*this, etiqueta,
                 {[lugar] { return lugar; },
                  [total](double v) { return std::to_string(std::lround(v)) + " de " + std::to_string(total); }, 1,
                  static_cast<double>(total), 1});
  get_accessible()->set_description("Alt+Flecha arriba o Alt+Flecha abajo lo mueve");
  anilloAlEnfocar(*this);
  auto* icono = Gtk::make_managed<Gtk::Image>();
  icono->set_from_icon_name("list-drag-handle-symbolic", Gtk::ICON_SIZE_BUTTON);
  add(*icono);
  arrastre_ = Gtk::GestureDrag::create(*this);
  arrastre_->signal_drag_end().connect([this, &fila, espacio](double, double dy) {
    // Measured when the drag ends, so `fila` must still exist then. With a 48 px row and 8 px of
    // space, 30 px down is 30 / 56 = 0.54 and rounds to 1; 20 px rounds to 0 and calls nothing.
    // The least height of 1 keeps the division valid.
    const int alto = std::max(1, fila.get_allocated_height() + espacio);
    const int pasos = static_cast<int>(std::lround(dy / alto));
    if (pasos != 0 && mover_) mover_(pasos);
  });
}

// Modifiers are not looked at, so Alt with an arrow acts as the arrow alone. Other keys go on to
// the base class.
bool AsaDeOrden::on_key_press_event(GdkEventKey* evento) {
  const guint k = evento->keyval;
  const int paso = k == GDK_KEY_Up || k == GDK_KEY_KP_Up ? -1 : k == GDK_KEY_Down || k == GDK_KEY_KP_Down ? 1 : 0;
  if (paso == 0) return Gtk::EventBox::on_key_press_event(evento);
  if (mover_) mover_(paso);
  return true;
}

}  // namespace zavilo
