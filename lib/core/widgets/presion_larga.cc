#include "core/widgets/presion_larga.h"

#include <cmath>
#include <utility>

#include <glibmm/main.h>

namespace zavilo {
namespace {

// The pointer's press now held, or just let go, became a long press.
bool& tomada() {
  static bool valor = false;
  return valor;
}

}  // namespace

PresionLarga::PresionLarga(Gtk::Widget& widget, Clock& reloj, std::function<void()> alPresionar)
    : reloj_(reloj), alPresionar_(std::move(alPresionar)), gesto_(Gtk::GestureDrag::create(widget)) {
  // Every button, so that any new press forgets a long press whose click
  // never came; only the primary one (or a finger) starts the wait.
  gesto_->set_button(0);
  gesto_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  gesto_->signal_drag_begin().connect([this](double x, double y) { alEmpezar(x, y); });
  gesto_->signal_drag_update().connect([this](double dx, double dy) {
    if (std::hypot(dx, dy) > kHolgura) espera_.cancel();
  });
  gesto_->signal_drag_end().connect([this](double, double) { alTerminar(); });
  // Taken over by another press (another button went down): no click ends it.
  gesto_->signal_cancel().connect([this](GdkEventSequence*) {
    hecha_ = false;
    alTerminar();
  });
}

bool PresionLarga::tomarClic() { return std::exchange(hecha_, false); }

bool PresionLarga::presionTomada() { return tomada(); }

void PresionLarga::alEmpezar(double x, double y) {
  hecha_ = false;
  espera_.cancel();
  if (gesto_->get_current_button() != GDK_BUTTON_PRIMARY) return;
  inicio_ = {x, y};
  espera_ = reloj_.startTimer(kEspera, [this] {
    hecha_ = true;
    tomada() = true;
    // Pressed controls below (buttons, links) let go of it.
    gesto_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
    alPresionar_();
  });
}

void PresionLarga::alTerminar() {
  espera_.cancel();
  if (!tomada()) return;
  // The release is on its way down to what lies under it, which asks
  // `presionTomada`; once it got there, the press is over.
  Glib::signal_idle().connect_once([] { tomada() = false; }, Glib::PRIORITY_HIGH);
}

}  // namespace zavilo
