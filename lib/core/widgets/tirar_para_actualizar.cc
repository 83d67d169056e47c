/*
 * Turns a downward drag, or an upward scroll at the top of the content, into a pull that can start
 * a refresh. Both inputs feed `tiron_` and end in `soltar`, which starts the task through `correr`
 * if the pull was enough and none is running. A press goes from `posible_` to `arrastrando_` or is
 * given up, and the wheel is ignored while a drag holds the pull. `mostrar` brings the indicator
 * in line with that state, so it follows each change.
 */
#include "core/widgets/tirar_para_actualizar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <gtkmm/adjustment.h>
#include <gtkmm/scrolledwindow.h>

#include "core/media/superficie_de_imagen.h"
#include "core/widgets/animaciones.h"
#include "core/widgets/color_del_tema.h"

namespace zavilo {
namespace {

constexpr int kLado = 40;
constexpr double kGrosor = 2.5;
// Where the indicator rests while the refresh runs.
constexpr int kReposo = static_cast<int>(TironParaActualizar::kUmbral) - kLado;

// Runs `despues` whether the task ends or throws, and passes the error on to the caller. The
// normal call sits outside the try, so an error thrown by `despues` itself can't run it twice.
Task<> esperarY(Task<> tarea, std::function<void()> despues) {
  try {
    co_await tarea;
  } catch (...) {
    despues();
    throw;
  }
  despues();
}

}  // namespace

TirarParaActualizar::TirarParaActualizar(Gtk::Widget& contenido, Opciones opciones)
    : contenido_(contenido),
      opciones_(std::move(opciones)),
      reloj_(opciones_.reloj ? *opciones_.reloj : Clock::system()) {
  set_name("tirar-para-actualizar");
  if (!opciones_.enLaCima) {
    if (auto* desplazable = dynamic_cast<Gtk::ScrolledWindow*>(&contenido_)) {
      // Half a pixel of tolerance: with a lower bound of 0, an offset of 0.4 is still the top and
      // 0.6 is not.
      opciones_.enLaCima = [desplazable] {
        const Glib::RefPtr<const Gtk::Adjustment> ajuste = desplazable->get_vadjustment();
        return !ajuste || ajuste->get_value() <= ajuste->get_lower() + 0.5;
      };
    }
  }
  add(contenido_);
  indicador_.set_name("tirar-para-actualizar-indicador");
  indicador_.set_size_request(kLado, kLado);
  indicador_.set_halign(Gtk::ALIGN_CENTER);
  indicador_.set_valign(Gtk::ALIGN_START);
  // Keeps a `show_all` from an ancestor from revealing it; `mostrar` alone decides when it is
  // seen.
  indicador_.set_no_show_all(true);
  indicador_.get_accessible()->set_name("Actualizar");
  indicador_.get_accessible()->set_role(Atk::ROLE_PROGRESS_BAR);
  indicador_.signal_draw().connect(sigc::mem_fun(*this, &TirarParaActualizar::dibujar), false);
  add_overlay(indicador_);
  set_overlay_pass_through(indicador_, true);

  arrastre_ = Gtk::GestureDrag::create(contenido_);
  arrastre_->set_button(GDK_BUTTON_PRIMARY);
  // Before the rows: a pull must be able to take the press from them.
  arrastre_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  arrastre_->signal_drag_begin().connect([this](double, double) {
    posible_ = true;
    arrastrando_ = false;
  });
  arrastre_->signal_drag_update().connect([this](double dx, double dy) { alMoverPresion(dx, dy); });
  arrastre_->signal_drag_end().connect([this](double, double) { alSoltarPresion(); });
  arrastre_->signal_cancel().connect([this](GdkEventSequence*) {
    posible_ = false;
    if (!std::exchange(arrastrando_, false)) return;
    // A cancelled drag drops the pull to zero and ignores what `soltar` returns, so it can't start
    // a refresh.
    tiron_.arrastrar(0);
    tiron_.soltar();
    mostrar();
  });
  contenido_.add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
  contenido_.signal_scroll_event().connect([this](GdkEventScroll* evento) { return alRueda(evento); }, false);
  contenido_.show();
}

TirarParaActualizar::~TirarParaActualizar() { *vivo_ = false; }

// Content that is no scrolled window and comes with no test counts as being at the top.
bool TirarParaActualizar::enLaCima() const { return !opciones_.enLaCima || opciones_.enLaCima(); }

void TirarParaActualizar::alMoverPresion(double dx, double dy) {
  if (posible_) {
    switch (TironParaActualizar::arranque(dx, dy, enLaCima())) {
      case TironParaActualizar::Arranque::esperar:
        return;
      case TironParaActualizar::Arranque::descartar:
        posible_ = false;
        arrastre_->set_state(Gtk::EVENT_SEQUENCE_DENIED);
        return;
      case TironParaActualizar::Arranque::empezar:
        posible_ = false;
        arrastrando_ = true;
        // The pull is measured from where it was recognised, so it starts at zero without a jump:
        // begun at dy 12, a later dy of 50 pulls 38.
        inicioDelTiron_ = dy;
        // Claiming the press cancels the click the row under it waited for.
        arrastre_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
        break;
    }
  }
  if (!arrastrando_) return;
  tiron_.arrastrar(dy - inicioDelTiron_);
  mostrar();
}

void TirarParaActualizar::alSoltarPresion() {
  posible_ = false;
  if (std::exchange(arrastrando_, false)) soltar();
}

bool TirarParaActualizar::alRueda(GdkEventScroll* evento) {
  if (arrastrando_) return false;
  double pasos = 0;
  switch (evento->direction) {
    case GDK_SCROLL_UP:
      pasos = -1;
      break;
    case GDK_SCROLL_DOWN:
      pasos = 1;
      break;
    case GDK_SCROLL_SMOOTH:
      pasos = evento->delta_y;
      break;
    default:
      return false;
  }
  const bool parada = gdk_event_is_scroll_stop_event(reinterpret_cast<GdkEvent*>(evento));
  // With no pull in progress, only an upward step at the top starts one; other steps go on to the
  // content. Once pulling, downward steps are taken here too.
  if (!tiron_.tirando() && !(pasos < 0 && enLaCima())) return false;
  tiron_.rueda(pasos);
  mostrar();
  if (parada || !tiron_.tirando()) {
    soltar();
  } else {
    // A mouse wheel need not send a stop event, so this pause stands in for letting go.
    pausa_ = reloj_.startTimer(kPausaDeRueda, [this] { soltar(); });
  }
  return true;
}

void TirarParaActualizar::soltar() {
  pausa_.cancel();
  // `tiron_.soltar()` comes first so that the pull is also let go while a refresh runs; the later
  // conditions only prevent a second one.
  if (tiron_.soltar() && !actualizando_ && opciones_.actualizar) correr();
  mostrar();
}

void TirarParaActualizar::correr() {
  actualizando_ = true;
  if (hayAnimaciones(*this) && tic_ == 0) {
    tic_ = indicador_.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
      // Steps by frame, not by time: about 52 frames make a turn, and the remainder keeps the
      // angle below a full circle.
      giro_ = std::fmod(giro_ + 0.12, 2 * M_PI);
      indicador_.queue_draw();
      return true;
    });
  }
  // The task can outlast this widget, so its ending checks this before it touches any member.
  std::weak_ptr<bool> vivo = vivo_;
  spawn(esperarY(opciones_.actualizar(),
                 [this, vivo] {
                   if (vivo.expired()) return;
                   actualizando_ = false;
                   // Back to zero, so that the next refresh can add its own callback.
                   if (tic_ != 0) indicador_.remove_tick_callback(std::exchange(tic_, 0));
                   mostrar();
                 }),
        "[actualizar] ");
}

void TirarParaActualizar::mostrar() {
  // The indicator's bottom edge follows the pull.
  const int bajada = static_cast<int>(std::lround(tiron_.desplazamiento())) - kLado;
  indicador_.set_visible(actualizando_ || tiron_.tirando());
  // A pull of 55 pixels puts the top at 15; one of 30 would give -10 and stays at 0.
  indicador_.set_margin_top(actualizando_ ? kReposo : std::max(0, bajada));
  indicador_.queue_draw();
}

bool TirarParaActualizar::dibujar(const Cairo::RefPtr<Cairo::Context>& cr) {
  const ZaviloColors colores = coloresDelTema(*this);
  const double centro = kLado / 2.0;
  cr->arc(centro, centro, centro - 2, 0, 2 * M_PI);
  usarColor(cr->cobj(), colores.surface);
  cr->fill_preserve();
  usarColor(cr->cobj(), colores.outline);
  cr->set_line_width(1);
  cr->stroke();
  // The arc grows with the pull, and turns while the refresh runs.
  const double barrido = actualizando_ ? 1.5 * M_PI : tiron_.progreso() * 1.75 * M_PI;
  // Cairo's angle zero points right, so a quarter turn back starts the arc at the top. At a
  // progress of 0.5 it sweeps 157.5 degrees clockwise from there.
  const double desde = (actualizando_ ? giro_ : 0) - M_PI / 2;
  cr->begin_new_path();
  cr->arc(centro, centro, centro - 10, desde, desde + barrido);
  usarColor(cr->cobj(), colores.primary);
  cr->set_line_width(kGrosor);
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  cr->stroke();
  return true;
}

}  // namespace zavilo
