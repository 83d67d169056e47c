/*
 * Holds the pieces the overview screens have in common: text, width checks, loading and error
 * displays, dismissible help, the ringed avatar and the opening of details. InitialLoadBar,
 * ErrorDelResumen and AyudaDescartable share one pattern: subscribe to a source, then call their
 * own update method once to show the state it already has. They keep references to that source,
 * which must outlive them. openAdaptiveDetail takes over the widget it receives and shows it as a
 * dialog or a page, depending on the navigator's width.
 */
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"

#include <cmath>

#include <gtkmm/button.h>

#include "core/config/api_config.h"
#include "core/media/superficie_de_imagen.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/pintura.h"
#include "core/widgets/tirar_para_actualizar.h"
#include "core/widgets/user_avatar.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/resumen/domain/color_de_disponibilidad.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"

namespace zavilo {
namespace {

// Minimum height, border and padding are all reset, because the theme's own values could make the
// line thicker than 2 px.
constexpr const char* kEstilos = R"css(
progressbar.zavilo-carga-inicial trough, progressbar.zavilo-carga-inicial progress { min-height: 2px; border: none; padding: 0; }
progressbar.zavilo-carga-inicial trough { background-color: transparent; }
progressbar.zavilo-carga-inicial progress { background-color: @primary; border-radius: 0; }
)css";

}  // namespace

// The size is absolute, in Pango units of 1/1024 pixel, so 13 becomes 13312. The weight is passed
// on as a Pango weight, where 700 is bold; 400 is the normal weight and needs no attribute.
Gtk::Label& textoDelResumen(const std::string& texto, int tamano, int peso, bool apagado) {
  auto& etiqueta = *Gtk::make_managed<Gtk::Label>(texto);
  etiqueta.get_style_context()->add_class(apagado ? "zavilo-apagado" : "zavilo-tinta");
  Pango::AttrList atributos;
  // In logical pixels, as every other text of the program is sized.
  auto tam = Pango::Attribute::create_attr_size_absolute(tamano * PANGO_SCALE);
  atributos.insert(tam);
  if (peso != 400) {
    auto grosor = Pango::Attribute::create_attr_weight(static_cast<Pango::Weight>(peso));
    atributos.insert(grosor);
  }
  etiqueta.set_attributes(atributos);
  etiqueta.set_xalign(0);
  return etiqueta;
}

// Prefers the navigator's width to the window's, since the navigator is the area the screens fill.
// Before the first layout there is no real width yet, so esTelefono would answer true.
int anchoDeLaPantalla(const Gtk::Widget& widget) {
  if (const Navegador* navegador = Navegador::de(widget)) return navegador->get_allocated_width();
  const Gtk::Widget* arriba = widget.get_toplevel();
  return arriba != nullptr ? arriba->get_allocated_width() : 0;
}

// The limit itself is not a phone: 599 is, 600 is not.
bool esTelefono(const Gtk::Widget& widget) { return anchoDeLaPantalla(widget) < 600; }

Gtk::Widget& tirarParaActualizar(Gtk::ScrolledWindow& desplazable, MobileWorkspaceController& controller) {
  TirarParaActualizar::Opciones opciones;
  // The controller is captured by reference, so it must outlive the returned widget.
  opciones.actualizar = [&controller] { return controller.refresh(); };
  return *Gtk::make_managed<TirarParaActualizar>(desplazable, std::move(opciones));
}

InitialLoadBar::InitialLoadBar(MobileWorkspaceController& controller)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), controller_(controller) {
  instalarCss(kEstilos);
  set_name("barra-de-carga-inicial");
  // The box keeps its 2 px while the bar is hidden, so the content below does not jump when
  // loading ends.
  set_size_request(-1, 2);
  barra_.set_size_request(-1, 2);
  barra_.set_pulse_step(0.08);
  barra_.get_accessible()->set_name("Cargando");
  barra_.get_style_context()->add_class("zavilo-carga-inicial");
  pack_start(barra_, Gtk::PACK_EXPAND_WIDGET);
  // Keeps a parent's show_all() from revealing the bar; seguir() alone decides when it is visible.
  barra_.set_no_show_all(true);
  escucha_ = controller_.addListener([this] { seguir(); });
  seguir();
}

// GTK drops the tick callback with the widget.
InitialLoadBar::~InitialLoadBar() = default;

// Shows the bar only for the first load: once the controller has loaded, later refreshes leave it
// hidden. A pulso_ of 0 means that no tick callback is installed, so repeated notifications during
// a load do not add a second one.
void InitialLoadBar::seguir() {
  const bool cargando = controller_.loading() && !controller_.loaded();
  barra_.set_visible(cargando);
  if (cargando && pulso_ == 0) {
    // The line moves once per drawn frame, so a hidden window costs nothing.
    pulso_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
      barra_.pulse();
      return true;
    });
  } else if (!cargando && pulso_ != 0) {
    remove_tick_callback(pulso_);
    // Must return to 0, or a later load would find the callback apparently installed and the bar
    // would stand still.
    pulso_ = 0;
  }
}

ErrorNotice::ErrorNotice(const std::string& mensaje, std::function<void()> reintentar)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  set_name("aviso-de-error");
  set_margin_start(16);
  set_margin_end(16);
  set_margin_top(8);
  set_margin_bottom(8);
  auto& texto = textoDelResumen(mensaje, 13, 400, true);
  texto.set_line_wrap(true);
  texto.set_hexpand(true);
  pack_start(texto, Gtk::PACK_EXPAND_WIDGET);
  auto& boton = *Gtk::make_managed<Gtk::Button>("Reintentar");
  boton.set_name("reintentar");
  boton.set_valign(Gtk::ALIGN_CENTER);
  boton.get_style_context()->add_class("zavilo-texto");
  boton.signal_clicked().connect([reintentar = std::move(reintentar)] {
    // An empty callback leaves the button without effect.
    if (reintentar) reintentar();
  });
  pack_start(boton, Gtk::PACK_SHRINK);
  show_all();
}

ErrorDelResumen::ErrorDelResumen(MobileWorkspaceController& controller)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), controller_(controller) {
  escucha_ = controller_.addListener([this] { mostrar(); });
  mostrar();
}

void ErrorDelResumen::mostrar() {
  // Most controller notifications do not concern the error; returning here keeps the notice and
  // its button in place while the message is the same.
  if (controller_.error() == mostrado_) return;
  mostrado_ = controller_.error();
  vaciar(*this);
  // Without an error the box stays empty and takes no room of its own.
  if (mostrado_)
    pack_start(*Gtk::make_managed<ErrorNotice>(*mostrado_, [this] { spawn(controller_.refresh(), "[resumen] "); }),
               Gtk::PACK_SHRINK);
  show_all();
}

AyudaDescartable::AyudaDescartable(AyudaDeMiTablero& ayuda, std::string texto)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4), ayuda_(ayuda), texto_(std::move(texto)) {
  // Asked for before subscribing, which loses nothing: a value already there is read by mostrar()
  // below, and a later one arrives through the listener.
  ayuda_.cargar();
  escucha_ = ayuda_.addListener([this] { mostrar(); });
  mostrar();
}

void AyudaDescartable::mostrar() {
  // This can run inside the click on the close button, when ayuda_.cerrar() notifies. The children
  // are therefore taken out now and passed to destruirLuego instead of being deleted while the
  // button is still handling its signal.
  for (Gtk::Widget* hijo : get_children()) {
    remove(*hijo);
    destruirLuego(*hijo);
  }
  set_name(ayuda_.value() ? "ayuda-" + ayuda_.clave() : "");
  if (!ayuda_.value()) {
    hide();
    return;
  }
  auto& texto = textoDelResumen(texto_, 12, 400, true);
  // The limit of two lines works only with wrapping and ellipsis both on, so the three settings
  // belong together.
  texto.set_lines(2);
  texto.set_line_wrap(true);
  texto.set_ellipsize(Pango::ELLIPSIZE_END);
  texto.set_hexpand(true);
  pack_start(texto, Gtk::PACK_EXPAND_WIDGET);
  auto& cerrar = botonDeIcono("cerrar-" + ayuda_.clave(), "window-close-symbolic", "Cerrar la ayuda", 16);
  cerrar.get_style_context()->add_class("zavilo-apagado");
  // Gives the 16 px icon a larger area to press.
  cerrar.set_size_request(44, 44);
  cerrar.signal_clicked().connect([this] { ayuda_.cerrar(); });
  pack_start(cerrar, Gtk::PACK_SHRINK);
  show_all();
}

// Expects a managed widget without a parent. With no navigator nothing would ever own it, so it is
// deleted here and the caller must not use it afterwards.
void openAdaptiveDetail(const Gtk::Widget& contexto, Gtk::Widget& contenido, int ancho) {
  Navegador* navegador = Navegador::de(contexto);
  if (navegador == nullptr) {
    delete &contenido;
    return;
  }
  if (AppBreakpoints::isDesktop(navegador->get_allocated_width())) {
    auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    caja.set_name("detalle-adaptativo");
    caja.get_style_context()->add_class("zavilo-dialogo");
    // The height is 86% of the navigator's, rounded: 900 px gives 774.
    caja.set_size_request(ancho, static_cast<int>(std::lround(navegador->get_allocated_height() * 0.86)));
    caja.pack_start(contenido, Gtk::PACK_EXPAND_WIDGET);
    caja.show_all();
    (void)navegador->abrir(Capa::dialogo, caja);
    return;
  }
  // Only the widget itself is shown here, so the content must already have shown its own children;
  // the dialog branch shows the whole tree.
  contenido.show();
  (void)navegador->push(contenido);
}

Argb availabilityColor(const Gtk::Widget& tema, const AvailabilityOption& opcion) {
  return colorDeDisponibilidad(opcion, coloresDelTema(tema).inkMuted);
}

PersonAvatar::PersonAvatar(const AvailabilityPerson& persona, AvailabilityOption opcion, double radio,
                           AroDeAvatar aro)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0), opcion_(std::move(opcion)), radio_(radio), aro_(aro) {
  set_name("avatar-de-" + persona.userId);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  auto& avatar = avatarDeNombre(persona.name, radio, ApiConfig::mediaUrl(persona.avatarUrl));
  // Whole pixels around the picture; the ring itself is drawn at its exact
  // distance from the picture below.
  avatar.property_margin() = static_cast<int>(std::ceil(aro_.margen()));
  pack_start(avatar, Gtk::PACK_SHRINK);
  get_accessible()->set_name(persona.name + ", " + opcion_.name);
  show_all();
}

bool PersonAvatar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // The children are drawn first, so the ring lies over the picture's margin.
  Gtk::Box::on_draw(cr);
  const ZaviloColors colores = coloresDelTema(*this);
  // Contrast is measured against the page background, whereas PuntoDeEstado measures it against
  // the surface colour.
  const Argb anillo = colores.legible(availabilityColor(*this, opcion_), colores.background);
  const double ancho = get_allocated_width();
  const double alto = get_allocated_height();
  const double grosor = aro_.grosor;
  usarColor(cr->cobj(), anillo);
  cr->set_line_width(grosor);
  // Drops any path left on the context, which would otherwise be stroked along with the ring.
  cr->begin_new_path();
  // A stroke spreads equally to both sides of its path, hence the half width. With a radius of 38,
  // a gap of 2 and a width of 3, the path runs at 41.5 and the ring covers 40 to 43.
  cr->arc(ancho / 2, alto / 2, radio_ + aro_.hueco + grosor / 2, 0, 2 * M_PI);
  cr->stroke();
  return true;
}

}  // namespace zavilo
