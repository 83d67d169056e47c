/*
 * Builds small GTK pieces and the bottom sheet that holds them. Widgets are created managed and
 * returned by reference, so the container that receives one takes over its lifetime. The text
 * helpers build on one another: a title or a monospace box starts from texto, and a copy field
 * puts a caption and button over such a box. abrirHoja finds the navigator above a widget, lets
 * superficieDeHoja load the styles and wrap the content, then waits for the sheet to close.
 */
#include "features/agentes/presentation/widgets/piezas_de_agentes.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/image.h>
#include <gtkmm/scrolledwindow.h>

#include "core/desktop/portapapeles.h"
#include "core/runtime/debug_log.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/pintura.h"
#include "features/agentes/domain/reglas_de_agentes.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "features/workspace/presentation/widgets/selectores/hojas.h"

namespace zavilo::agentes {
namespace {

// Names with @ are GTK CSS colours that must be defined outside this sheet of rules. Colour
// classes such as agentes-error are tied to label, image or button nodes, so putting one on a
// plain box colours nothing. agentes-vencido works only together with agentes-codigo on the same
// label.
constexpr const char* kEstilos = R"(
.agentes-hoja { background-color: @surface; border-radius: 16px 16px 0 0; }
.agentes-seccion { font-size: 11px; font-weight: 800; letter-spacing: 1px; color: @inkMuted; }
.agentes-mono { font-family: monospace; font-size: 12px; color: @ink; }
.agentes-caja { border: 1px solid @outline; border-radius: 8px; padding: 8px; background-color: @background; }
.agentes-tarjeta { border: 1px solid @outline; border-radius: 12px; padding: 12px; background-color: @surface; }
label.agentes-exito, image.agentes-exito { color: @success; }
label.agentes-aviso, image.agentes-aviso { color: @warning; }
label.agentes-error, image.agentes-error, button.agentes-error, button.agentes-error label { color: @error; }
label.agentes-apagado, image.agentes-apagado { color: @inkMuted; }
label.agentes-acento, image.agentes-acento { color: @primary; }
label.agentes-codigo { font-family: monospace; font-size: 24px; font-weight: 800; letter-spacing: 4px; color: @ink; }
label.agentes-codigo.agentes-vencido { color: @inkMuted; }
.agentes-chip { border: 1px solid @outline; border-radius: 10px; padding: 2px 8px; font-size: 11px; color: @ink; }
.agentes-chip.agentes-resaltado { border-color: @primary; color: @primary; background-color: alpha(@primary, 0.10); }
.agentes-etiqueta { font-size: 10px; font-weight: 800; color: @primary; }
.agentes-insignia { border-radius: 8px; background-color: alpha(@blue, 0.18); color: @blue; font-weight: 800; }
.agentes-redondo { border-radius: 16px; background-color: alpha(@primary, 0.15); color: @primary; }
)";

}  // namespace

void usarEstilos() { instalarCss(kEstilos); }

std::string mensajeDe(const std::exception_ptr& error) { return textoParaMostrar(error, "Error inesperado"); }

void avisar(const std::optional<Toaster>& toaster, const std::string& texto) {
  // The toaster may have been taken before a wait, so both its existence and its root are checked
  // at the moment of showing.
  if (!toaster || !toaster->mounted()) return;
  OpcionesDeToast opciones;
  opciones.error = esAvisoDeError(texto);
  toaster->mostrar(texto, std::move(opciones));
}

Gtk::Label& texto(const std::string& contenido, std::initializer_list<const char*> clases) {
  Gtk::Label& label = etiqueta(contenido, clases);
  label.set_max_width_chars(60);
  return label;
}

Gtk::Label& tituloDeSeccion(const std::string& titulo) {
  // Capitals are made by Unicode rules, so "sección" becomes "SECCIÓN", accent included. The call
  // returns a new buffer that must be released with g_free; the conditional below copies it into a
  // std::string first.
  char* mayusculas = g_utf8_strup(titulo.c_str(), -1);
  Gtk::Label& label = texto(mayusculas ? mayusculas : titulo, {"agentes-seccion"});
  g_free(mayusculas);
  label.set_margin_top(8);
  return label;
}

Gtk::Widget& cajaMonoespaciada(const std::string& valor, const std::string& nombre, bool unaLinea) {
  auto* caja = Gtk::make_managed<Gtk::Box>();
  caja->get_style_context()->add_class("agentes-caja");
  Gtk::Label& label = texto(valor, {"agentes-mono"});
  if (!nombre.empty()) label.set_name(nombre);
  // Selecting by hand remains possible when the clipboard refuses the value.
  label.set_selectable(true);
  if (unaLinea) {
    label.set_line_wrap(false);
    // The ellipsis changes only what is drawn; the label still holds the whole value.
    label.set_ellipsize(Pango::ELLIPSIZE_END);
  } else {
    // Credentials and addresses may have no spaces to break at, so lines break between any two
    // characters.
    label.set_line_wrap_mode(Pango::WRAP_CHAR);
  }
  caja->pack_start(label, Gtk::PACK_EXPAND_WIDGET);
  return *caja;
}

bool copiar(const std::string& valor) {
  try {
    portapapeles().setText(valor);
    return true;
  } catch (...) {
    // The value may be a secret: only that the copy failed is logged.
    debugLog("[agentes] ", "no se pudo copiar al portapapeles");
    return false;
  }
}

Gtk::Widget& campoDeCopia(const std::string& titulo, const std::string& valor, const std::string& clave,
                          const std::string& aviso) {
  auto* campo = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila->pack_start(texto(titulo, {"zavilo-negrita"}), Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button& boton = zavilo::boton("Copiar", clave, {"zavilo-texto", "zavilo-acento"});
  boton.get_accessible()->set_name("Copiar: " + titulo);
  // The value and the notice are captured by copy because the click comes long after this function
  // returns. The button can be captured by reference because the handler belongs to that same
  // button.
  boton.signal_clicked().connect([&boton, valor, aviso] {
    auto toaster = Toaster::maybeOf(boton);
    // The notice appears only after a successful copy; a refused one leaves just the log line from
    // copiar.
    if (copiar(valor)) avisar(toaster, aviso);
  });
  fila->pack_end(boton, Gtk::PACK_SHRINK);
  campo->pack_start(*fila, Gtk::PACK_SHRINK);
  campo->pack_start(cajaMonoespaciada(valor), Gtk::PACK_SHRINK);
  return *campo;
}

void ponerOcupado(Gtk::Button& boton, const std::string& textoDelBoton, bool ocupado) {
  // A button holds a single child, so the old label or spinner must leave before the other is
  // added.
  if (Gtk::Widget* hijo = boton.get_child()) {
    boton.remove();
    delete hijo;
  }
  if (ocupado) {
    auto* giro = Gtk::make_managed<Gtk::Spinner>();
    giro->set_size_request(16, 16);
    giro->start();
    boton.add(*giro);
  } else {
    boton.add(*Gtk::make_managed<Gtk::Label>(textoDelBoton));
  }
  // The spinner carries no text, so the accessible name keeps telling screen readers what the
  // button is while it is busy.
  boton.get_accessible()->set_name(textoDelBoton);
  boton.show_all();
}

Gtk::Spinner& ruedita(const std::string& nombre) {
  auto* giro = Gtk::make_managed<Gtk::Spinner>();
  if (!nombre.empty()) giro->set_name(nombre);
  giro->set_size_request(24, 24);
  giro->set_halign(Gtk::ALIGN_CENTER);
  giro->set_margin_top(12);
  giro->set_margin_bottom(12);
  giro->start();
  return *giro;
}

Gtk::Widget& icono(const std::string& nombre, const char* clase, int tamano) {
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  imagen->set_from_icon_name(nombre, Gtk::ICON_SIZE_BUTTON);
  // The pixel size takes precedence over the icon size passed above, so tamano alone decides how
  // large the icon is drawn.
  imagen->set_pixel_size(tamano);
  imagen->set_valign(Gtk::ALIGN_CENTER);
  if (clase) imagen->get_style_context()->add_class(clase);
  return *imagen;
}

Gtk::Widget& superficieDeHoja(Gtk::Widget& contenido, double fraccion) {
  usarEstilos();
  auto* hoja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  hoja->get_style_context()->add_class("agentes-hoja");
  hoja->pack_start(selectores::asaDeHoja(), Gtk::PACK_SHRINK);
  auto* desplazable = Gtk::make_managed<Gtk::ScrolledWindow>();
  desplazable->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Short content gives a short sheet; scrolling starts only past the maximum height set on
  // mapping.
  desplazable->set_propagate_natural_height(true);
  desplazable->add(contenido);
  // The control that takes the focus (Tab, or a screen reader) scrolls into view.
  if (auto* contenedor = dynamic_cast<Gtk::Container*>(&contenido))
    contenedor->set_focus_vadjustment(desplazable->get_vadjustment());
  hoja->pack_start(*desplazable, Gtk::PACK_EXPAND_WIDGET);
  // The height follows the window: at most `fraccion` of the root's height.
  hoja->signal_map().connect([hoja, desplazable, fraccion] {
    // The navigator is an ancestor, so it can be found only once the sheet is in the widget tree,
    // which mapping guarantees.
    if (Navegador* navegador = Navegador::de(*hoja)) {
      // The 24 pixels come off after the fraction is applied: a height of 1000 with fraccion 0.5
      // gives 500 - 24 = 476 for the scrolled part.
      desplazable->set_max_content_height(static_cast<int>(navegador->get_allocated_height() * fraccion) - 24);
    }
  });
  hoja->show_all();
  return *hoja;
}

Task<> abrirHoja(Gtk::Widget& contexto, Gtk::Widget& contenido, double fraccion) {
  Navegador* navegador = Navegador::de(contexto);
  // Without a navigator above contexto the task ends with nothing opened, and contenido is left
  // without a parent.
  if (!navegador) co_return;
  co_await navegador->abrir(Capa::hoja, hojaInferior(superficieDeHoja(contenido, fraccion)), opcionesDeHoja());
}

}  // namespace zavilo::agentes
