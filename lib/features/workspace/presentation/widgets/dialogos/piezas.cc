/*
 * Builds the labels, buttons, rows, bars and scrollers that the dialogs share, and opens detail
 * sheets in a form that suits the window's width. The builders return references to managed
 * widgets, which belong to the container the caller packs them into. Rows and bars get their text
 * from etiqueta, so a change to its wrapping or alignment reaches them too. Montaje and avisar
 * work as a pair: one finds the toaster in advance, the other uses it later, typically after a
 * wait.
 */
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

#include <algorithm>
#include <cmath>

#include <gtkmm/image.h>

#include "core/config/api_config.h"
#include "core/desktop/marco_de_ventana.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/user_avatar.h"

namespace zavilo {

Gtk::Label& etiqueta(const std::string& texto, std::initializer_list<const char*> clases) {
  auto* label = Gtk::make_managed<Gtk::Label>(texto);
  label->set_line_wrap(true);
  // A wrapped label asks for its natural height at its natural width; a
  // bounded width keeps that close to the height it gets in a 320-px column,
  // so scrolled dialog bodies open without clipping.
  label->set_max_width_chars(40);
  // Left aligned by default; callers that want centred text set the alignment again afterwards.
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

// `final` is optional and sits at the right edge. A dangerous row colours both icon and text as
// destructive; otherwise the text is normal and the icon muted.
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

// Wraps a finished row in a flat button. The row must not have a parent yet, since GTK refuses to
// add a widget that has one. Inside, the local `boton` hides the function of that name.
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
  // One line with an ellipsis: the bar keeps its height and a long title gives way to the extras
  // and the close button.
  label.set_line_wrap(false);
  label.set_ellipsize(Pango::ELLIPSIZE_END);
  barra->pack_start(label, Gtk::PACK_EXPAND_WIDGET);
  if (extras) barra->pack_start(*extras, Gtk::PACK_SHRINK);
  Gtk::Button& cerrar = botonDeIcono("panel-cerrar", "window-close-symbolic", "Cerrar");
  cerrar.set_size_request(44, 44);
  cerrar.signal_clicked().connect([alCerrar = std::move(alCerrar)] {
    // An empty callback is allowed; the button then does nothing.
    if (alCerrar) alCerrar();
  });
  barra->pack_start(cerrar, Gtk::PACK_SHRINK);
  // The bar keeps clear of the window's own buttons.
  auto* hueco = Gtk::make_managed<HuecoDeVentana>();
  hueco->add(*barra);
  // The caller gets the wrapper, not the bar, and that is the widget to pack.
  return *hueco;
}


// Full width and against the bottom edge.
OpcionesDeCapa opcionesDeHoja() { return {.horizontal = Gtk::ALIGN_FILL, .vertical = Gtk::ALIGN_END}; }

Gtk::Box& filaDePersona(const std::string& clave, const std::string& nombre,
                        const std::optional<std::string>& avatarUrl, const std::string& momento,
                        const std::string& detalle) {
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  fila->set_name(clave);
  fila->set_size_request(-1, 48);
  // The replacement is used for the avatar too, so picture and text agree when the name is empty.
  const std::string visible = nombre.empty() ? "Sin nombre" : nombre;
  Gtk::Widget& avatar = avatarDeNombre(visible, 16, ApiConfig::mediaUrl(avatarUrl));
  avatar.set_valign(Gtk::ALIGN_CENTER);
  fila->pack_start(avatar, Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  textos->set_valign(Gtk::ALIGN_CENTER);
  Gtk::Label& titulo = etiqueta(visible, {"zavilo-tinta"});
  titulo.set_line_wrap(false);
  titulo.set_ellipsize(Pango::ELLIPSIZE_END);
  textos->pack_start(titulo, Gtk::PACK_SHRINK);
  // An empty detail adds no label, so the name stays vertically centred beside the avatar; an
  // empty time is left out likewise.
  if (!detalle.empty()) textos->pack_start(etiqueta(detalle, {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  fila->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  if (!momento.empty()) fila->pack_end(etiqueta(momento, {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  return *fila;
}

// Takes charge of `hoja`: it goes to the navigator or, without one, is deleted here, so callers
// must not use it after the wait. `alCerrar` runs after a normal close, when there is no
// navigator, and when opening throws.
Task<> mostrarHojaDeDetalle(const Gtk::Widget& contexto, Gtk::Widget& hoja, std::function<void()> alCerrar) {
  Navegador* navegador = Navegador::de(contexto);
  try {
    if (!navegador) {
      // Never shown: the sheet is nobody's, and goes now.
      delete &hoja;
    } else if (AppBreakpoints::isDesktop(navegador->get_allocated_width())) {
      hoja.get_style_context()->add_class("zavilo-dialogo");
      // At most 640 high, and 48 less than the window when that is smaller: a height of 900 gives
      // 640, a height of 600 gives 552.
      hoja.set_size_request(440, std::min(640, navegador->get_allocated_height() - 48));
      co_await navegador->abrir(Capa::dialogo, hoja);
    } else {
      hoja.get_style_context()->add_class("zavilo-hoja");
      // 85 percent of the height, 680 of 800. The multiplication comes first because 85 / 100 in
      // integers would be 0.
      hoja.set_size_request(-1, navegador->get_allocated_height() * 85 / 100);
      co_await navegador->abrir(Capa::hoja, hoja, opcionesDeHoja());
    }
  } catch (...) {
    // The callback runs before the exception goes on to the caller, so its cleanup isn't skipped.
    if (alCerrar) alCerrar();
    throw;
  }
  if (alCerrar) alCerrar();
}

void cuerpoDeHojaEnVivo(Gtk::Box& hoja, Gtk::Box& contenido) {
  contenido.set_margin_start(16);
  contenido.set_margin_end(16);
  contenido.set_margin_bottom(16);
  contenido.set_margin_top(16);
  Gtk::ScrolledWindow& desplazable = conDesplazamiento(contenido);
  // Must follow conDesplazamiento, which turns this on. The sheet's height is set from outside, so
  // the content scrolls instead of asking for more.
  desplazable.set_propagate_natural_height(false);
  hoja.pack_start(desplazable, Gtk::PACK_EXPAND_WIDGET);
}

Gtk::Label& yaNoDisponible(const std::string& texto, const std::string& clave) {
  Gtk::Label& nada = etiqueta(texto, {"zavilo-apagado"});
  nada.set_name(clave);
  return nada;
}

Gtk::ScrolledWindow& conDesplazamiento(Gtk::Widget& contenido) {
  auto* ventana = Gtk::make_managed<Gtk::ScrolledWindow>();
  // No horizontal scrolling: the scroller takes at least the content's minimum width. The vertical
  // bar appears only when needed.
  ventana->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Lets short content open at its own height rather than in a tiny scroller; callers with a fixed
  // height turn it off again.
  ventana->set_propagate_natural_height(true);
  // The controls inside take the focus; the scroller itself needs none.
  ventana->set_can_focus(false);
  // GTK puts a viewport around content that can't scroll by itself, so its direct parent isn't
  // this window.
  ventana->add(contenido);
  return *ventana;
}

// The toaster is looked up now, while the widget is in place, so that a later report doesn't need
// the widget.
Montaje::Montaje(const Gtk::Widget& widget) : toaster_(Toaster::maybeOf(widget)) {}

void avisar(const Montaje& vista, const std::string& texto, bool error) {
  // If the view is no longer mounted the message is dropped without a toast.
  if (!vista.montado()) return;
  OpcionesDeToast opciones;
  opciones.error = error;
  vista.toaster()->mostrar(texto, opciones);
}

}  // namespace zavilo
