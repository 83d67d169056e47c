#include "features/workspace/presentation/widgets/acciones_con_mouse.h"

#include <gtkmm/image.h>
#include <gtkmm/stylecontext.h>

namespace zavilo {

AccionesConMouse::AccionesConMouse(Gtk::Widget& burbuja, bool propio, Accion opciones, Accion reaccion) {
  set_visible_window(false);
  set_name("acciones-con-mouse");
  add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
  signal_enter_notify_event().connect([this](GdkEventCrossing*) {
    ponerEncima(true);
    return false;
  });
  signal_leave_notify_event().connect([this](GdkEventCrossing* cruce) {
    // Moving onto one of the buttons inside is not leaving the bubble.
    if (cruce->detail != GDK_NOTIFY_INFERIOR) ponerEncima(false);
    return false;
  });
  reaccionar_ = &boton("reaccionar-con-mouse", "face-smile-symbolic", "Reaccionar", reaccion ? reaccion : opciones);
  opciones_ = &boton("opciones-con-mouse", "pan-down-symbolic", "Abrir opciones del mensaje", opciones);
  opciones_->get_style_context()->add_class(propio ? "zavilo-opciones-propia" : "zavilo-opciones-ajena");
  opciones_->set_halign(Gtk::ALIGN_END);
  opciones_->set_valign(Gtk::ALIGN_START);
  opciones_->set_margin_top(6);
  opciones_->set_margin_end(4);
  capa_.add(burbuja);
  capa_.add_overlay(*opciones_);
  burbuja.show();
  capa_.show();
  // Hidden, the reaction button keeps its place and takes no clicks.
  reaccionar_->set_opacity(0);
  reaccionar_->set_sensitive(false);
  reaccionar_->set_valign(Gtk::ALIGN_CENTER);
  reaccionar_->show();
  if (propio) {
    fila_.pack_start(*reaccionar_, false, false);
    fila_.pack_start(capa_, true, true);
  } else {
    fila_.pack_start(capa_, true, true);
    fila_.pack_start(*reaccionar_, false, false);
  }
  fila_.show();
  add(fila_);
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
  b->signal_clicked().connect([accion = std::move(accion)] {
    if (!accion) return;
    // The release that clicked: the action opens at the pointer.
    double x = 0, y = 0;
    if (GdkEvent* evento = gtk_get_current_event()) {
      gdk_event_get_root_coords(evento, &x, &y);
      gdk_event_free(evento);
    }
    accion(x, y);
  });
  return *b;
}

void AccionesConMouse::ponerEncima(bool encima) {
  if (encima == encima_) return;
  encima_ = encima;
  reaccionar_->set_opacity(encima ? 1 : 0);
  reaccionar_->set_sensitive(encima);
  opciones_->set_visible(encima);
  // Rows of the feed's list are placed by the list, which takes no notice of
  // a change inside a row; the button neither changes the row's size, so
  // the overlay lays it out where it stands.
  if (encima && capa_.get_realized()) {
    auto caja = capa_.get_allocation();
    capa_.size_allocate(caja);
  }
}

}  // namespace zavilo
