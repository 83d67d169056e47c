/*
 * Places a toast card on the outermost navigator above a widget and sees it through to its
 * removal. The process-wide pointer `actual` links the static calls to the live card, so showing a
 * toast first removes the one before it, whichever widget asked for it. A card starts its own
 * closing timer and entry animation when constructed. It leaves either through cerrar, which
 * animates and then calls alCerrar, or through alCerrar directly; both routes end in the navigator
 * dropping its entry. The flags cerrando_ and quitado_ keep these routes from starting twice.
 */
#include "core/widgets/toaster.h"

#include <stdexcept>

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/utils/curvas.h"
#include "core/utils/reglas_de_vistas.h"
#include "core/widgets/animaciones.h"

namespace zavilo {
namespace {

// Returns a reference to the stored pointer, so usarReloj can assign through it. Null stands for
// the system clock.
Clock*& relojDeToasts() {
  static Clock* reloj = nullptr;
  return reloj;
}

// Looked up again each time a closing timer starts, so a clock set later affects new timers and
// not one already running.
Clock& reloj() { return relojDeToasts() ? *relojDeToasts() : Clock::system(); }

class VistaDeToast;
VistaDeToast* actual = nullptr;  // the one toast showing in the application

// One toast: the card, its closing timer and its appearance animation.
class VistaDeToast : public Gtk::EventBox {
 public:
  // The timer and the animation start here, before mostrar sets `base_`. That works because the
  // frame callback reads `base_` only when a frame runs, after mostrar has filled it in.
  VistaDeToast(Navegador& navegador, std::string texto, OpcionesDeToast opciones)
      : navegador_(navegador), vidaNavegador_(navegador.vida()), opciones_(std::move(opciones)) {
    set_name("toast");
    // Without a visible window the box still receives pointer events but paints no background
    // behind the card.
    set_visible_window(false);
    add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK |
               Gdk::POINTER_MOTION_MASK);
    armarTarjeta(texto);
    AtkObject* accesible = gtk_widget_get_accessible(GTK_WIDGET(gobj()));
    atk_object_set_role(accesible, ATK_ROLE_NOTIFICATION);
    atk_object_set_name(accesible, texto.c_str());

    // The drag's dy is measured from where the press began and grows downwards, so 24 pixels is
    // not yet a dismissal and 25 is.
    arrastre_ = Gtk::GestureDrag::create(*this);
    arrastre_->signal_drag_update().connect([this](double, double dy) {
      // A swipe down dismisses at once, without the closing animation.
      if (dy > 24 && !quitado_) quitarDespues();
    });
    programarCierre();
    animar(true, 280, nullptr);
  }

  // Covers a toast destroyed without alCerrar, for example along with its navigator; otherwise
  // ocultar would follow a dangling pointer.
  ~VistaDeToast() override {
    if (actual == this) actual = nullptr;
  }

  // Removes this toast's entry; a late call after a replacement only touches
  // its own entry.
  void alCerrar() {
    if (actual == this) actual = nullptr;
    quitado_ = true;
    // The token is tested first because `navegador_` is a plain reference that may outlive its
    // navigator. The `contiene` test makes a second call harmless once the entry is gone.
    if (vidaNavegador_ && navegador_.contiene(*this)) navegador_.cerrar(*this);
  }

 protected:
  // Cancelling discards the time already elapsed. Leaving starts the full duration again, so a
  // 3500 ms toast stays another 3500 ms after the pointer goes.
  bool on_enter_notify_event(GdkEventCrossing* evento) override {
    temporizador_.cancel();
    return Gtk::EventBox::on_enter_notify_event(evento);
  }
  bool on_leave_notify_event(GdkEventCrossing* evento) override {
    // Leaving towards a child (the action button) is still hovering.
    if (evento->detail != GDK_NOTIFY_INFERIOR && !cerrando_) programarCierre();
    return Gtk::EventBox::on_leave_notify_event(evento);
  }

 private:
  void armarTarjeta(const std::string& texto) {
    auto* tarjeta = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    tarjeta->get_style_context()->add_class("zavilo-toast");
    const bool conAccion = opciones_.accion.has_value();
    auto* icono = Gtk::make_managed<Gtk::Image>();
    icono->set_name("toast-icono");
    icono->set_from_icon_name(opciones_.error ? "dialog-error-symbolic" : opciones_.icono, Gtk::ICON_SIZE_BUTTON);
    icono->set_pixel_size(18);
    icono->set_margin_start(14);
    icono->get_style_context()->add_class(opciones_.error ? "zavilo-icono-error" : "zavilo-icono-exito");
    tarjeta->pack_start(*icono, Gtk::PACK_SHRINK);

    auto* columna = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    columna->set_valign(Gtk::ALIGN_CENTER);
    columna->set_margin_top(12);
    columna->set_margin_bottom(12);
    auto* titulo = Gtk::make_managed<Gtk::Label>(texto);
    titulo->set_name("toast-titulo");
    titulo->set_xalign(0);
    titulo->set_line_wrap(true);
    titulo->get_style_context()->add_class("zavilo-titulo");
    columna->pack_start(*titulo, Gtk::PACK_SHRINK);
    if (opciones_.descripcion) {
      // The two-line limit works only on a label that both wraps and ellipsizes, so the three
      // settings belong together.
      auto* descripcion = Gtk::make_managed<Gtk::Label>(*opciones_.descripcion);
      descripcion->set_name("toast-descripcion");
      descripcion->set_xalign(0);
      descripcion->set_line_wrap(true);
      descripcion->set_lines(2);
      descripcion->set_ellipsize(Pango::ELLIPSIZE_END);
      descripcion->get_style_context()->add_class("zavilo-descripcion");
      columna->pack_start(*descripcion, Gtk::PACK_SHRINK);
    }
    tarjeta->pack_start(*columna, Gtk::PACK_EXPAND_WIDGET);

    if (conAccion) {
      auto* boton = Gtk::make_managed<Gtk::Button>(*opciones_.accion);
      boton->set_name("toast-accion");
      boton->set_valign(Gtk::ALIGN_CENTER);
      boton->set_margin_end(10);
      boton->set_margin_top(3);
      boton->set_margin_bottom(3);
      boton->signal_clicked().connect([this] {
        if (opciones_.onAccion) opciones_.onAccion();
        cerrar();
      });
      tarjeta->pack_start(*boton, Gtk::PACK_SHRINK);
    } else {
      // The outer end needs a margin of 10 in either layout: the button carries it when there is
      // an action, the text column when there is none.
      columna->set_margin_end(10);
    }
    add(*tarjeta);
    show_all();
  }

  // Replaces any pending timer, so at most one is counting for this toast.
  void programarCierre() {
    temporizador_.cancel();
    temporizador_ = reloj().startTimer(opciones_.duracion, [this] { cerrar(); });
  }

  // Timer and action button both arrive here. The first call wins; a swipe sets quitado_, so a
  // timer that fires before the idle removal does nothing.
  void cerrar() {
    if (cerrando_ || quitado_) return;
    cerrando_ = true;
    temporizador_.cancel();
    animar(false, 180, [this] { alCerrar(); });
  }

  // Setting quitado_ now, not in the idle handler, stops further drag updates of the same swipe
  // from queuing more removals. The token covers a toast destroyed before the idle handler runs,
  // since that handler is not tied to the widget.
  void quitarDespues() {
    quitado_ = true;
    // Not from inside the gesture's own handler: the widget goes with it.
    Glib::signal_idle().connect_once([token = vida_.token(), this] {
      if (token) alCerrar();
    });
  }

  // Fades and slides the card in (adelante) or out over `ms`; with
  // animations off it jumps to the end.
  void animar(bool adelante, int ms, std::function<void()> alTerminar) {
    // A closing animation may begin while the opening one still runs; two callbacks would fight
    // over opacity and margin.
    if (tick_) remove_tick_callback(tick_);
    tick_ = 0;
    if (!hayAnimaciones(*this)) {
      set_opacity(adelante ? 1 : 0);
      if (alTerminar) alTerminar();
      return;
    }
    const gint64 inicio = g_get_monotonic_time();
    tick_ = add_tick_callback([this, adelante, ms, inicio, alTerminar](const Glib::RefPtr<Gdk::FrameClock>&) {
      const double t = std::min(1.0, (g_get_monotonic_time() - inicio) / 1000.0 / ms);
      const double v = adelante ? salidaCubica(t) : 1 - entradaCubica(t);
      set_opacity(v);
      // Slides by 60% of the card's height below its resting place: with `base_` 88 and a height
      // of 50, v = 0 gives a margin of 58 and v = 1 gives 88.
      set_margin_bottom(static_cast<int>(base_ - (1 - v) * 0.6 * get_allocated_height()));
      if (t < 1) return true;
      // Cleared before `alTerminar`, because returning false already removes this callback and its
      // id must not be removed again.
      tick_ = 0;
      set_margin_bottom(base_);
      if (alTerminar) alTerminar();
      return false;
    });
  }

 public:
  // Resting distance from the bottom edge, in pixels; mostrar replaces the default with one
  // computed from the navigator's height.
  int base_ = 88;

 private:
  Navegador& navegador_;
  AliveToken vidaNavegador_;
  Alive vida_;
  OpcionesDeToast opciones_;
  Timer temporizador_;
  Glib::RefPtr<Gtk::GestureDrag> arrastre_;
  guint tick_ = 0;
  bool cerrando_ = false;
  bool quitado_ = false;
};

// Each further lookup starts at the parent of the navigator just found, so it can only find one
// higher up. With nested navigators the toast therefore lands on the outermost; null means there
// was none at all.
Navegador* raizDe(const Gtk::Widget& contexto) {
  Navegador* raiz = Navegador::de(contexto);
  while (raiz && raiz->get_parent()) {
    Navegador* arriba = Navegador::de(*raiz->get_parent());
    if (!arriba) break;
    raiz = arriba;
  }
  return raiz;
}

}  // namespace

Toaster Toaster::of(const Gtk::Widget& contexto) {
  if (auto toaster = maybeOf(contexto)) return *toaster;
  throw std::logic_error("Toaster::of: no root overlay above this widget");
}

std::optional<Toaster> Toaster::maybeOf(const Gtk::Widget& contexto) {
  Navegador* raiz = raizDe(contexto);
  if (!raiz) return std::nullopt;
  return Toaster(*raiz);
}

void Toaster::mostrar(std::string texto, OpcionesDeToast opciones) const {
  if (!mounted()) return;
  // Must come before `actual` is reassigned, or the old toast would stay on screen with nothing
  // pointing to it.
  ocultar();
  auto* toast = Gtk::make_managed<VistaDeToast>(*navegador_, std::move(texto), std::move(opciones));
  const int alto = navegador_->get_allocated_height();
  toast->base_ = distanciaInferiorDelToast(0, alto);
  toast->set_margin_bottom(toast->base_);
  // Fixes the width and leaves the height natural (-1), so wrapped text decides how tall the card
  // is.
  toast->set_size_request(anchoDelToast(navegador_->get_allocated_width()), -1);
  actual = toast;
  navegador_->mostrar(Capa::toast, *toast, {.modal = false, .vertical = Gtk::ALIGN_END});
}

void Toaster::ocultar() {
  if (actual) actual->alCerrar();
}

void Toaster::usarReloj(Clock* nuevo) { relojDeToasts() = nuevo; }

// Does nothing outside a navigator, where Toaster::of would throw, so callers need not check
// first.
void mostrarAviso(const Gtk::Widget& contexto, std::string texto, bool error, std::string icono,
                  std::optional<std::string> descripcion) {
  if (auto toaster = Toaster::maybeOf(contexto)) {
    OpcionesDeToast opciones;
    opciones.error = error;
    opciones.icono = std::move(icono);
    opciones.descripcion = std::move(descripcion);
    toaster->mostrar(std::move(texto), std::move(opciones));
  }
}

}  // namespace zavilo
