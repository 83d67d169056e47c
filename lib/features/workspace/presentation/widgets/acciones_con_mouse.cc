#include "features/workspace/presentation/widgets/acciones_con_mouse.h"

#include <gtkmm/image.h>
#include <gtkmm/stylecontext.h>

#include "core/widgets/foco_y_toque.h"

namespace zavilo {
namespace {

constexpr int kLadoDelBoton = 28;
constexpr int kSeparacion = 2;

}  // namespace

AccionesConMouse::AccionesConMouse(Gtk::Widget& burbuja, bool propio, Accion opciones, Accion reaccion)
    : propio_(propio), opcionesAccion_(std::move(opciones)), reaccionAccion_(std::move(reaccion)) {
  set_visible_window(false);
  set_name("acciones-con-mouse");
  // The reaction button's place, beside the bubble, is kept from the start.
  if (propio) burbuja.set_margin_start(kLadoDelBoton + kSeparacion);
  else burbuja.set_margin_end(kLadoDelBoton + kSeparacion);
  add(burbuja);
  burbuja.show();
}

AccionesConMouse::~AccionesConMouse() {
  for (Gtk::Button* b : {reaccionar_, opciones_}) {
    if (b) b->unparent();
  }
}

void AccionesConMouse::on_size_allocate(Gtk::Allocation& asignacion) {
  Gtk::EventBox::on_size_allocate(asignacion);
  // Each button is given the whole area: its alignment and margins put it
  // in its corner or beside the bubble, at its own size.
  int minimo = 0, natural = 0;
  for (Gtk::Button* b : {reaccionar_, opciones_}) {
    if (!b || !b->get_visible()) continue;
    b->get_preferred_width(minimo, natural);
    b->size_allocate(asignacion);
  }
}

void AccionesConMouse::forall_vfunc(gboolean internos, GtkCallback callback, gpointer datos) {
  // Drawn and mapped after the bubble, the buttons lie over it. The
  // callback may remove a button (destruction does), so both are taken first.
  Gtk::Button* const botones[] = {reaccionar_, opciones_};
  Gtk::EventBox::forall_vfunc(internos, callback, datos);
  for (Gtk::Button* b : botones) {
    if (b && (b == reaccionar_ || b == opciones_)) callback(GTK_WIDGET(b->gobj()), datos);
  }
}

void AccionesConMouse::on_remove(Gtk::Widget* hijo) {
  if (hijo && (hijo == reaccionar_ || hijo == opciones_)) {
    if (hijo == reaccionar_) reaccionar_ = nullptr;
    if (hijo == opciones_) opciones_ = nullptr;
    hijo->unparent();
    return;
  }
  Gtk::EventBox::on_remove(hijo);
}

Gtk::Button& AccionesConMouse::boton(const char* nombre, const char* icono, const char* ayuda, Accion accion) {
  auto* b = Gtk::make_managed<Gtk::Button>();
  b->set_name(nombre);
  b->get_style_context()->add_class("zavilo-boton-con-mouse");
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  imagen->set_from_icon_name(icono, Gtk::ICON_SIZE_BUTTON);
  imagen->set_pixel_size(18);
  imagen->show();
  b->add(*imagen);
  b->set_tooltip_text(ayuda);
  b->get_accessible()->set_name(ayuda);
  b->set_no_show_all(true);
  b->signal_clicked().connect([b, accion = std::move(accion)] {
    if (!accion) return;
    // The release that clicked: the action opens at the pointer.
    double x = 0, y = 0;
    if (GdkEvent* evento = gtk_get_current_event()) {
      gdk_event_get_root_coords(evento, &x, &y);
      gdk_event_free(evento);
    }
    const Punto enVentana = enLaVentana(*b, x, y);
    accion(enVentana.x, enVentana.y);
  });
  b->set_parent(*this);
  return *b;
}

void AccionesConMouse::construirBotones() {
  reaccionar_ = &boton("reaccionar-con-mouse", "face-smile-symbolic", "Reaccionar",
                       reaccionAccion_ ? reaccionAccion_ : opcionesAccion_);
  reaccionar_->set_halign(propio_ ? Gtk::ALIGN_START : Gtk::ALIGN_END);
  reaccionar_->set_valign(Gtk::ALIGN_CENTER);
  opciones_ = &boton("opciones-con-mouse", "pan-down-symbolic", "Abrir opciones del mensaje", opcionesAccion_);
  opciones_->get_style_context()->add_class(propio_ ? "zavilo-opciones-propia" : "zavilo-opciones-ajena");
  opciones_->set_halign(Gtk::ALIGN_END);
  opciones_->set_valign(Gtk::ALIGN_START);
  opciones_->set_margin_top(6);
  opciones_->set_margin_end(4 + (propio_ ? 0 : kLadoDelBoton + kSeparacion));
}

void AccionesConMouse::ponerEncima(bool encima) {
  if (encima == encima_) return;
  encima_ = encima;
  if (!reaccionar_) construirBotones();
  reaccionar_->set_visible(encima);
  opciones_->set_visible(encima);
  // Rows of the feed's list are placed by the list, which takes no notice of
  // a change inside a row; the buttons do not change the row's size, so
  // they are laid out where it stands.
  if (encima && get_realized()) {
    auto caja = get_allocation();
    size_allocate(caja);
  }
}

}  // namespace zavilo
