#include "core/widgets/lista_ligera.h"

#include <algorithm>
#include <optional>
#include <cmath>

#include "core/utils/paso_de_rueda.h"

namespace zavilo {
namespace {

// A touch moves this far along the list before it scrolls it rather than
// pressing what it started on.
constexpr double kUmbralDeToque = 8;

}  // namespace

ListaLigera::ListaLigera(Fabrica fabrica, double alturaEstimada, Clock& reloj, double margen)
    : FilasBajoDemanda(std::move(fabrica), Gtk::Adjustment::create(0, 0, 0), alturaEstimada, false, margen),
      reloj_(reloj) {
  // The layer's window is the only one under the rows: the wheel, the
  // pointer and touches over them reach this host through it.
  capa().add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK | Gdk::POINTER_MOTION_MASK | Gdk::TOUCH_MASK);
  add(capa());
  vertical()->signal_value_changed().connect([this] { mostrarBarra(); });

  toque_ = Gtk::GestureDrag::create(*this);
  toque_->set_touch_only(true);
  toque_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  toque_->signal_drag_begin().connect([this](double, double) { empezarToque(); });
  toque_->signal_drag_update().connect([this](double dx, double dy) { moverToque(dx, dy); });
}

bool ListaLigera::puedeDesplazarse() const {
  return vertical()->get_upper() - vertical()->get_page_size() > 0;
}

double ListaLigera::pasoDeRueda() const { return pasoDeRuedaPara(vertical()->get_page_size()); }

bool ListaLigera::mover(double delta) {
  const auto& ajuste = vertical();
  const double valor =
      std::clamp(ajuste->get_value() + delta, ajuste->get_lower(), ajuste->get_upper() - ajuste->get_page_size());
  if (valor == ajuste->get_value()) return false;
  ajuste->set_value(valor);
  return true;
}

bool ListaLigera::on_scroll_event(GdkEventScroll* evento) {
  double delta = 0;
  switch (evento->direction) {
    case GDK_SCROLL_UP:
      delta = -pasoDeRueda();
      break;
    case GDK_SCROLL_DOWN:
      delta = pasoDeRueda();
      break;
    case GDK_SCROLL_SMOOTH:
      delta = evento->delta_y * pasoDeRueda();
      break;
    default:
      break;
  }
  // Sideways, or content that fits: for what holds the list.
  if (delta == 0 || !puedeDesplazarse()) return false;
  mover(delta);
  mostrarBarra();
  return true;
}

bool ListaLigera::on_motion_notify_event(GdkEventMotion* evento) {
  if (puedeDesplazarse()) mostrarBarra();
  return Gtk::Overlay::on_motion_notify_event(evento);
}

bool ListaLigera::on_key_press_event(GdkEventKey* evento) {
  // The keys of a scrolled window, for a focused card inside: other
  // modifiers leave them to whoever binds them.
  const auto modificadores = evento->state & gtk_accelerator_get_default_mod_mask();
  const auto& ajuste = vertical();
  std::optional<double> delta;
  if (modificadores == 0) {
    if (evento->keyval == GDK_KEY_Page_Up) delta = -ajuste->get_page_increment();
    else if (evento->keyval == GDK_KEY_Page_Down) delta = ajuste->get_page_increment();
    else if (evento->keyval == GDK_KEY_Home) delta = -ajuste->get_upper();
    else if (evento->keyval == GDK_KEY_End) delta = ajuste->get_upper();
  } else if (modificadores == GDK_CONTROL_MASK) {
    if (evento->keyval == GDK_KEY_Up) delta = -ajuste->get_step_increment();
    else if (evento->keyval == GDK_KEY_Down) delta = ajuste->get_step_increment();
  }
  if (!delta || !puedeDesplazarse()) return Gtk::Overlay::on_key_press_event(evento);
  mover(*delta);
  return true;
}

void ListaLigera::mostrarBarra() {
  if (!puedeDesplazarse()) return;
  if (!barra_) {
    barra_ = Gtk::make_managed<Gtk::Scrollbar>(vertical(), Gtk::ORIENTATION_VERTICAL);
    barra_->set_name("lista-barra");
    barra_->set_halign(Gtk::ALIGN_END);
    barra_->set_valign(Gtk::ALIGN_FILL);
    // Drawn as a scrolled window's overlay scrollbar: a thin indicator that
    // widens under the pointer.
    barra_->get_style_context()->add_class("overlay-indicator");
    barra_->signal_enter_notify_event().connect([this](GdkEventCrossing*) {
      sobreLaBarra_ = true;
      barra_->get_style_context()->add_class("hovering");
      return false;
    });
    barra_->signal_leave_notify_event().connect([this](GdkEventCrossing*) {
      sobreLaBarra_ = false;
      barra_->get_style_context()->remove_class("hovering");
      mostrarBarra();
      return false;
    });
    add_overlay(*barra_);
  }
  barra_->show();
  ocultar_ = reloj_.startTimer(kBarraVisible, [this] {
    // Held or hovered, it stays until the pointer leaves it.
    if (!sobreLaBarra_) barra_->hide();
  });
}

void ListaLigera::empezarToque() { inicioDelToque_ = vertical()->get_value(); }

void ListaLigera::moverToque(double dx, double dy) {
  const auto estado = toque_->get_sequence_state(toque_->get_current_sequence());
  if (estado == Gtk::EVENT_SEQUENCE_NONE) {
    if (std::hypot(dx, dy) < kUmbralDeToque) return;
    // Across the list the touch is the board's or the card's.
    if (std::fabs(dx) > std::fabs(dy) || !puedeDesplazarse()) {
      toque_->set_state(Gtk::EVENT_SEQUENCE_DENIED);
      return;
    }
    toque_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
  }
  if (estado == Gtk::EVENT_SEQUENCE_DENIED) return;
  mover(inicioDelToque_ - dy - vertical()->get_value());
}

}  // namespace zavilo
