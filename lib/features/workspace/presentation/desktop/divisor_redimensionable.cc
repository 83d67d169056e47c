/*
 * Turns drags, double clicks, arrow keys and accessible slider actions into callbacks for the
 * pane's owner. The divider does not resize anything: it reports displacements, and the owner
 * hands the resulting width back through ponerValor. Mouse and keyboard follow the same sequence,
 * changes first and then an end with a velocity. Three gestures watch the primary button, and the
 * drag and swipe gestures share velocidad_ between them.
 */
#include "features/workspace/presentation/desktop/divisor_redimensionable.h"

#include "core/widgets/deslizador_accesible.h"
#include "features/workspace/presentation/pantalla/disposicion.h"

#include <gdkmm/cursor.h>
#include <gdkmm/window.h>

#include <cmath>

namespace zavilo {

// Rounds to the nearest whole pixel: 279.6 reads as "280 píxeles".
std::string DivisorRedimensionable::textoDeValor(double valor) { return std::to_string(std::lround(valor)) + " píxeles"; }

// Naming ObjectBase gives the class a GType of its own instead of the plain drawing area's.
DivisorRedimensionable::DivisorRedimensionable(Opciones opciones)
    : Glib::ObjectBase("ZaviloDivisorRedimensionable"), opciones_(std::move(opciones)) {
  // A slider whose value is the pane's width (no bounds: the pane's owner
  // keeps them), with the arrow keys' two steps as its actions, each
  // described by the width it leads to.
  const auto paso = [this](double cambio) { return textoDeValor(valor_ + cambio); };
  comoDeslizador(*this, opciones_.etiqueta,
                 {.valor = [this] { return valor_; },
                  .texto = &DivisorRedimensionable::textoDeValor,
                  .paso = pantalla::kPasoDelDivisor,
                  .conRango = false,
                  .acciones = {{"increase", "Aumentar", [paso] { return paso(pantalla::kPasoDelDivisor); },
                                [this] { pasoADerecha(); }},
                               {"decrease", "Disminuir", [paso] { return paso(-pantalla::kPasoDelDivisor); },
                                [this] { pasoAIzquierda(); }}}});
  set_size_request(static_cast<int>(pantalla::kAnchoDelDivisor), -1);
  set_can_focus(true);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK | Gdk::KEY_PRESS_MASK);
  get_style_context()->add_class("zavilo-divisor");

  arrastre_ = Gtk::GestureDrag::create(*this);
  arrastre_->set_button(GDK_BUTTON_PRIMARY);
  arrastre_->signal_drag_begin().connect([this](double, double) { ultimoX_ = 0; });
  arrastre_->signal_drag_update().connect([this](double x, double) {
    // GTK gives the offset from where the drag began, while alCambiar wants the change since the
    // last report: offsets 5, 12 and 9 are sent as 5, 7 and -3.
    const double dx = x - ultimoX_;
    ultimoX_ = x;
    if (dx != 0 && opciones_.alCambiar) opciones_.alCambiar(dx);
  });
  // The swipe reports the release velocity before the drag ends.
  barrido_ = Gtk::GestureSwipe::create(*this);
  barrido_->set_button(GDK_BUTTON_PRIMARY);
  barrido_->signal_swipe().connect([this](double vx, double) { velocidad_ = vx; });
  arrastre_->signal_drag_end().connect([this](double, double) {
    const double velocidad = velocidad_;
    // Cleared once read, so a later drag that ends without a swipe reports 0 and not the old
    // speed.
    velocidad_ = 0;
    if (opciones_.alTerminar) opciones_.alTerminar(velocidad);
  });
  toques_ = Gtk::GestureMultiPress::create(*this);
  toques_->set_button(GDK_BUTTON_PRIMARY);
  toques_->signal_pressed().connect([this](int n, double, double) {
    // A press takes the focus, so the arrow keys work right after a click.
    grab_focus();
    if (n == 2 && opciones_.alDobleToque) opciones_.alDobleToque();
  });
}

void DivisorRedimensionable::on_realize() {
  // The base class has to run first: it creates the window that the cursor is set on.
  Gtk::DrawingArea::on_realize();
  get_window()->set_cursor(Gdk::Cursor::create(get_display(), "col-resize"));
}

// Does not call alCambiar, so the owner can return a width from inside that callback without
// starting a loop.
void DivisorRedimensionable::ponerValor(double valor) {
  if (valor == valor_) return;
  valor_ = valor;
  avisarValor(*this);
}

// A step is a whole drag in miniature: one change, then an end at zero velocity, so the owner
// finishes it as it would a release.
void DivisorRedimensionable::paso(double dx) {
  if (opciones_.alCambiar) opciones_.alCambiar(dx);
  if (opciones_.alTerminar) opciones_.alTerminar(0);
}

void DivisorRedimensionable::pasoADerecha() { paso(pantalla::kPasoDelDivisor); }
void DivisorRedimensionable::pasoAIzquierda() { paso(-pantalla::kPasoDelDivisor); }

bool DivisorRedimensionable::on_key_press_event(GdkEventKey* evento) {
  if (evento->keyval == GDK_KEY_Left || evento->keyval == GDK_KEY_KP_Left) {
    pasoAIzquierda();
    return true;
  }
  if (evento->keyval == GDK_KEY_Right || evento->keyval == GDK_KEY_KP_Right) {
    pasoADerecha();
    return true;
  }
  // Other keys go to the base class, which keeps them available to the default handling.
  return Gtk::DrawingArea::on_key_press_event(evento);
}

bool DivisorRedimensionable::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double ancho = get_allocated_width();
  const double alto = get_allocated_height();
  Gdk::RGBA linea = get_style_context()->get_color(get_state_flags());
  cr->set_source_rgba(linea.get_red(), linea.get_green(), linea.get_blue(), has_focus() ? 0.6 : 0.15);
  // Flooring puts the line on whole pixels, so it is not blurred over two: a width of 8 or 9 draws
  // it from x = 4 to 5.
  cr->rectangle(std::floor(ancho / 2), 0, 1, alto);
  cr->fill();
  return true;
}

}  // namespace zavilo
