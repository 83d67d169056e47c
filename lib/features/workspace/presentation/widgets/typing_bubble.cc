/*
 * Draws three dots whose opacity follows a phase driven by the frame clock. alCuadro computes the
 * phase and queues a redraw, and the draw handler reads it; without animations the phase stays at
 * 0 and the dots stand still.
 */
#include "features/workspace/presentation/widgets/typing_bubble.h"

#include <cmath>

#include <gdkmm/frameclock.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>

#include "core/widgets/animaciones.h"
#include "features/workspace/presentation/feed/avisos_y_escritura.h"

namespace zavilo {
namespace {

constexpr double kCicloUs = 1'200'000;  // one pulse of the three dots
constexpr int kPunto = 7, kHolgura = 2;

}  // namespace

TypingBubble::TypingBubble(std::optional<std::string> etiqueta) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  set_name("typing-bubble");
  set_halign(Gtk::ALIGN_START);
  get_style_context()->add_class("zavilo-escribiendo");
  if (etiqueta && !etiqueta->empty()) {
    auto* label = Gtk::make_managed<Gtk::Label>(*etiqueta);
    label->set_name("quien-escribe");
    pack_start(*label, false, false);
  }
  // A dot takes 7 + 2 * 2 = 11 pixels with its margins, so the area is 33 wide and the centres
  // fall at 5.5, 16.5 and 27.5.
  puntos_.set_size_request(3 * (kPunto + 2 * kHolgura), kPunto);
  puntos_.set_valign(Gtk::ALIGN_CENTER);
  puntos_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    const Gdk::RGBA color = puntos_.get_style_context()->get_color(puntos_.get_state_flags());
    for (int i = 0; i < 3; ++i) {
      cr->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(), feed::opacidadDePunto(i, fase_));
      const double x = i * (kPunto + 2 * kHolgura) + kHolgura + kPunto / 2.0;
      cr->arc(x, kPunto / 2.0, kPunto / 2.0, 0, 2 * M_PI);
      cr->fill();
    }
    return true;
  });
  pack_start(puntos_, false, false);
  // The dots move only while the desktop allows animations.
  if (hayAnimaciones()) {
    tick_ = add_tick_callback(sigc::mem_fun(*this, &TypingBubble::alCuadro));
  }
}

TypingBubble::~TypingBubble() {
  if (tick_) remove_tick_callback(tick_);
}

// Time counts from the first frame seen, for which `inicio_` is still -1. After 1.5 seconds,
// 1,500,000 / 1,200,000 is 1.25 and fmod leaves 0.25. Returning true keeps the callback running.
bool TypingBubble::alCuadro(const Glib::RefPtr<Gdk::FrameClock>& reloj) {
  const gint64 ahora = reloj->get_frame_time();
  if (inicio_ < 0) inicio_ = ahora;
  fase_ = std::fmod(static_cast<double>(ahora - inicio_) / kCicloUs, 1.0);
  puntos_.queue_draw();
  return true;
}

}  // namespace zavilo
