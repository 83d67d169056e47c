#include "features/workspace/presentation/widgets/dialogos/piezas.h"

#include <cmath>

#include <gtkmm/image.h>

#include "core/desktop/marco_de_ventana.h"

namespace zavilo {

Gtk::Label& etiqueta(const std::string& texto, std::initializer_list<const char*> clases) {
  auto* label = Gtk::make_managed<Gtk::Label>(texto);
  label->set_line_wrap(true);
  // A wrapped label asks for its natural height at its natural width; a
  // bounded width keeps that close to the height it gets in a 320-px column,
  // so scrolled dialog bodies open without clipping.
  label->set_max_width_chars(40);
  label->set_xalign(0);
  for (const char* clase : clases) label->get_style_context()->add_class(clase);
  return *label;
}

Gtk::Button& boton(const std::string& texto, const std::string& nombre, std::initializer_list<const char*> clases) {
  auto* b = Gtk::make_managed<Gtk::Button>(texto);
  b->set_name(nombre);
  for (const char* clase : clases) b->get_style_context()->add_class(clase);
  return *b;
}

Gtk::Box& filaConIcono(const std::string& icono, const std::string& texto, bool peligrosa, Gtk::Widget* final) {
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  fila->set_border_width(12);
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  imagen->set_from_icon_name(icono, Gtk::ICON_SIZE_LARGE_TOOLBAR);
  imagen->set_pixel_size(20);
  Gtk::Label& label = etiqueta(texto, {peligrosa ? "zavilo-destructivo" : "zavilo-tinta"});
  imagen->get_style_context()->add_class(peligrosa ? "zavilo-destructivo" : "zavilo-apagado");
  fila->pack_start(*imagen, Gtk::PACK_SHRINK);
  fila->pack_start(label, Gtk::PACK_EXPAND_WIDGET);
  if (final) fila->pack_end(*final, Gtk::PACK_SHRINK);
  return *fila;
}

Gtk::Button& tocable(Gtk::Widget& fila, const std::string& nombre, std::function<void()> alTocar) {
  auto* boton = Gtk::make_managed<Gtk::Button>();
  boton->set_relief(Gtk::RELIEF_NONE);
  boton->set_name(nombre);
  boton->add(fila);
  boton->signal_clicked().connect(std::move(alTocar));
  return *boton;
}

Gtk::Widget& barraConCierre(const std::string& titulo, Gtk::Widget* extras, std::function<void()> alCerrar) {
  auto* barra = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  barra->set_size_request(-1, 60);
  barra->set_border_width(8);
  barra->get_style_context()->add_class("zavilo-superficie");
  Gtk::Label& label = etiqueta(titulo, {"zavilo-titulo"});
  label.set_line_wrap(false);
  label.set_ellipsize(Pango::ELLIPSIZE_END);
  barra->pack_start(label, Gtk::PACK_EXPAND_WIDGET);
  if (extras) barra->pack_start(*extras, Gtk::PACK_SHRINK);
  Gtk::Button& cerrar = botonDeIcono("panel-cerrar", "window-close-symbolic", "Cerrar");
  cerrar.set_size_request(44, 44);
  cerrar.signal_clicked().connect([alCerrar = std::move(alCerrar)] {
    if (alCerrar) alCerrar();
  });
  barra->pack_start(cerrar, Gtk::PACK_SHRINK);
  // The bar keeps clear of the window's own buttons.
  auto* hueco = Gtk::make_managed<HuecoDeVentana>();
  hueco->add(*barra);
  return *hueco;
}


OpcionesDeCapa opcionesDeHoja() { return {.horizontal = Gtk::ALIGN_FILL, .vertical = Gtk::ALIGN_END}; }

Gtk::ScrolledWindow& conDesplazamiento(Gtk::Widget& contenido) {
  auto* ventana = Gtk::make_managed<Gtk::ScrolledWindow>();
  ventana->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  ventana->set_propagate_natural_height(true);
  // The controls inside take the focus; the scroller itself needs none.
  ventana->set_can_focus(false);
  ventana->add(contenido);
  return *ventana;
}

Montaje::Montaje(const Gtk::Widget& widget) : toaster_(Toaster::maybeOf(widget)) {}

void avisar(const Montaje& vista, const std::string& texto, bool error) {
  if (!vista.montado()) return;
  OpcionesDeToast opciones;
  opciones.error = error;
  vista.toaster()->mostrar(texto, opciones);
}

}  // namespace zavilo
