/*
 * Lays out a board's header from widgets the caller supplies and makes two of the buttons that can
 * go in it. The header is arranged once, in its constructor. The panoramic button keeps no state
 * of its own: a click writes the shared notifier and a listener on it refreshes the button, so
 * changes made elsewhere show as well.
 */
#include "features/tableros/presentation/widgets/cabecera_de_tablero.h"

#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/desktop/marco_de_ventana.h"
#include "core/widgets/boton_de_icono.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"

namespace zavilo {

CabeceraDeTablero::CabeceraDeTablero(Gtk::Widget& titulo, std::optional<std::string> bajada,
                                     std::vector<Gtk::Widget*> botones, bool compacta,
                                     MargenesDeCabecera margenNormal)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0) {
  instalarEstilosDeTablero();
  // The compact margins win over `margenNormal`, whatever the caller passed.
  const MargenesDeCabecera m = compacta ? MargenesDeCabecera{12, 4, 12, 4} : margenNormal;
  auto* hueco = Gtk::make_managed<HuecoDeVentana>();
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  fila->set_margin_start(m.izquierda);
  fila->set_margin_top(m.arriba);
  fila->set_margin_end(m.derecha);
  fila->set_margin_bottom(m.abajo);
  auto* izquierda = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  titulo.set_halign(Gtk::ALIGN_START);
  izquierda->pack_start(titulo, Gtk::PACK_SHRINK);
  if (bajada && !compacta) {
    auto* sub = Gtk::make_managed<Gtk::Label>(*bajada);
    sub->set_name("cabecera-de-tablero-bajada");
    sub->set_xalign(0);
    sub->set_margin_start(2);
    // A long subtitle is cut instead of widening the header.
    sub->set_ellipsize(Pango::ELLIPSIZE_END);
    sub->get_style_context()->add_class("zavilo-apagado");
    izquierda->pack_start(*sub, Gtk::PACK_SHRINK);
  }
  izquierda->set_valign(Gtk::ALIGN_CENTER);
  // The title side takes the spare width, which pushes the buttons to the right edge.
  fila->pack_start(*izquierda, Gtk::PACK_EXPAND_WIDGET);
  for (Gtk::Widget* boton : botones) {
    boton->set_valign(Gtk::ALIGN_CENTER);
    fila->pack_start(*boton, Gtk::PACK_SHRINK);
  }
  hueco->add(*fila);
  pack_start(*hueco, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

BotonPanoramico::BotonPanoramico(ValueNotifier<bool>& panoramico) : panoramico_(panoramico) {
  set_name("boton-panoramico");
  set_size_request(44, 44);
  get_style_context()->add_class("zavilo-plano");
  signal_clicked().connect([this] { panoramico_.setValue(!panoramico_.value()); });
  // Kept in a member because the listener captures `this` and must not outlast the button.
  escucha_ = panoramico_.addListener([this] { mostrar(); });
  // Gives the button its first icon and text without waiting for a change of the flag.
  mostrar();
}

// The icon and text describe what a click will do: with the flag on they offer the way out.
void BotonPanoramico::mostrar() {
  const bool activo = panoramico_.value();
  const char* texto =
      activo ? "Salir del modo panorámico (Esc)" : "Modo panorámico: el tablero ocupa toda la ventana";
  prepararBotonDeIcono(*this, "boton-panoramico", activo ? "view-restore-symbolic" : "view-fullscreen-symbolic",
                       texto, 20);
  get_style_context()->add_class("zavilo-plano");
  if (activo) get_style_context()->add_class("zavilo-seleccionado");
  else get_style_context()->remove_class("zavilo-seleccionado");
}

// The button is managed, so the container it is added to takes ownership; the caller must not
// delete it.
Gtk::Button& botonNuevaColumnaDeCabecera(const std::string& nombre, std::function<void()> accion) {
  auto* boton = Gtk::make_managed<Gtk::Button>();
  boton->set_name(nombre);
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* icono = Gtk::make_managed<Gtk::Image>();
  icono->set_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
  icono->set_pixel_size(18);
  fila->pack_start(*icono, Gtk::PACK_SHRINK);
  fila->pack_start(*Gtk::make_managed<Gtk::Label>("Columna"), Gtk::PACK_SHRINK);
  boton->add(*fila);
  boton->set_size_request(-1, 40);
  boton->set_tooltip_text("Nueva columna");
  // The visible label just says "Columna", so the accessible name carries the full action.
  boton->get_accessible()->set_name("Nueva columna");
  boton->get_style_context()->add_class("zavilo-borde");
  boton->signal_clicked().connect(std::move(accion));
  boton->show_all();
  return *boton;
}

}  // namespace zavilo
