/*
 * Turns a sideways drag into a page that slides off to the right, or into one call that clears a
 * selection. The gesture handlers wait for the threshold, then feed empezar, mover and soltar in
 * that order, with cancelar as the other way out. What empezar decides is kept in shared state,
 * and the later steps read it to choose between moving the page, only adding up distance, or doing
 * nothing. A page drag ends in terminar, which animates the progress to 0 or 1 on the clock and
 * runs the back action last.
 */
#include "core/navegacion/volver_deslizando.h"

#include <cmath>
#include <utility>

#include <gtkmm/window.h>

#include "core/navegacion/navegador.h"
#include "core/utils/curvas.h"

namespace zavilo {
namespace {

constexpr Millis kPaso{16};

}  // namespace

VolverDeslizando::VolverDeslizando(Gtk::Widget& child, Opciones opciones, Clock& reloj)
    : pagina_(child), opciones_(std::move(opciones)), reloj_(reloj) {
  set_name("volver-deslizando");
  add_overlay(pagina_);
  pagina_.show();
  arrastre_ = Gtk::GestureDrag::create(*this);
  arrastre_->set_propagation_phase(Gtk::PHASE_BUBBLE);
  // A press is only a possible swipe: the swipe starts once the pointer has
  // moved sideways past the threshold, so clicks (into the composer, on a
  // bubble's buttons) reach the page and keep the focus where they put it.
  arrastre_->signal_drag_begin().connect([this](double, double) { posible_ = true; });
  arrastre_->signal_drag_update().connect([this](double dx, double dy) {
    const gint64 ahora = g_get_monotonic_time();
    if (posible_) {
      switch (GestoDeVolver::arranque(dx, dy)) {
        case GestoDeVolver::Arranque::esperar:
          return;
        case GestoDeVolver::Arranque::descartar:
          posible_ = false;
          arrastre_->set_state(Gtk::EVENT_SEQUENCE_DENIED);
          return;
        case GestoDeVolver::Arranque::empezar:
          posible_ = false;
          arrastre_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
          // Measuring from here, not from the press, keeps the page from jumping by the threshold
          // distance on its first move.
          ultimoX_ = dx;
          velocidad_ = 0;
          ultimoMomento_ = ahora;
          empezar();
          return;
      }
    }
    // GTK 3's drag gesture reports no speed: it is taken from the last move.
    if (ahora > ultimoMomento_) velocidad_ = (dx - ultimoX_) * 1e6 / static_cast<double>(ahora - ultimoMomento_);
    ultimoMomento_ = ahora;
    // The gesture reports offsets from the press, while mover takes steps: offsets of 30 and then
    // 42 give a step of 12, and 16 ms between them a speed of 750 px/s.
    mover(dx - ultimoX_);
    ultimoX_ = dx;
  });
  arrastre_->signal_drag_end().connect([this](double, double) {
    if (std::exchange(posible_, false)) return;  // a click, not a swipe
    soltar(velocidad_);
  });
  arrastre_->signal_cancel().connect([this](GdkEventSequence*) {
    posible_ = false;
    cancelar();
  });
}

double VolverDeslizando::ancho() const { return std::max(1, get_allocated_width()); }

void VolverDeslizando::empezar() {
  gestoActivo_ = true;
  accionDeSeleccion_.reset();
  if (opciones_.seleccion) {
    if (auto accion = opciones_.seleccion()) accionDeSeleccion_ = std::move(accion);
  }
  if (accionDeSeleccion_) {
    recorrido_ = 0;
    return;
  }
  if (opciones_.puedeVolver && !opciones_.puedeVolver()) {
    // With this off, the mover and soltar calls that still follow for the same drag return at
    // once.
    gestoActivo_ = false;
    return;
  }
  if (auto* ventana = dynamic_cast<Gtk::Window*>(get_toplevel())) ventana->unset_focus();
  if (opciones_.alEmpezar) opciones_.alEmpezar();
  animacion_.cancel();  // an interrupted finish never runs the back action
  progreso_ = 0;
  arrastrando_ = true;
  completando_ = false;
  // Asked for once and kept for later swipes. It becomes the overlay's main child, so it lies
  // under the page, which was added as an overlay.
  if (!debajo_ && opciones_.debajo) {
    debajo_ = &opciones_.debajo();
    add(*debajo_);
    debajo_->show();
  }
  dibujar();
}

void VolverDeslizando::mover(double dx) {
  if (!gestoActivo_) return;
  if (accionDeSeleccion_) {
    recorrido_ += dx;
    return;
  }
  if (!arrastrando_ || completando_) return;
  progreso_ = GestoDeVolver(ancho()).mover(progreso_, dx);
  dibujar();
}

void VolverDeslizando::soltar(double velocidadX) {
  if (!gestoActivo_) return;
  gestoActivo_ = false;
  if (accionDeSeleccion_) {
    // Taken out and reset first, so the action runs with no selection swipe pending.
    auto accion = std::move(*accionDeSeleccion_);
    accionDeSeleccion_.reset();
    if (GestoDeVolver(ancho()).limpiaSeleccion(recorrido_, velocidadX) && accion) accion();
    return;
  }
  if (!arrastrando_ || completando_) return;
  terminar(GestoDeVolver(ancho()).completa(progreso_, velocidadX));
}

void VolverDeslizando::cancelar() {
  gestoActivo_ = false;
  accionDeSeleccion_.reset();
  if (arrastrando_ && !completando_) terminar(false);
}

// Also used to spring back; completando_ blocks further moves and releases until the animation
// ends.
void VolverDeslizando::terminar(bool completar) {
  completando_ = true;
  const double desde = progreso_;
  const double hasta = completar ? 1 : 0;
  const auto duracion = GestoDeVolver::duracionMs(desde, completar);
  const std::int64_t inicio = reloj_.monotonicMs();
  animacion_ = reloj_.startPeriodic(kPaso, [this, desde, hasta, duracion, inicio, completar] {
    const double t = std::min(1.0, static_cast<double>(reloj_.monotonicMs() - inicio) / duracion);
    // From 0.6 towards 1, an eased value of 0.5 gives 0.8.
    progreso_ = desde + (hasta - desde) * salidaCuadratica(t);
    dibujar();
    if (t < 1) return;
    animacion_.cancel();
    arrastrando_ = false;
    completando_ = false;
    progreso_ = 0;
    dibujar();
    if (completar && opciones_.atras) opciones_.atras();
  });
}

void VolverDeslizando::dibujar() {
  // Progress 0.25 on a width of 400 shifts the page by 100 pixels.
  pagina_.set_margin_start(static_cast<int>(std::lround(progreso_ * ancho())));
  if (debajo_) debajo_->set_visible(arrastrando_);
}

}  // namespace zavilo
