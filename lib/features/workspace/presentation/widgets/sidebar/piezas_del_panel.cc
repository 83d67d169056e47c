/*
 * Supplies the shared building blocks of the sub-panels: a style sheet, small widget factories,
 * the tappable tile and the search pill. Code and style sheet meet through class names, so a class
 * renamed in one has to be renamed in the other. The factories return references to managed
 * widgets, which the caller must add to a container that will then own them. The remaining helpers
 * serve work that may outlast a widget or an overlay: one converts a point to navigator
 * coordinates, one reports an error if its toaster is still mounted, and a weak reference tells
 * whether a widget still exists.
 */
#include "features/workspace/presentation/widgets/sidebar/piezas_del_panel.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/image.h>
#include <gtkmm/stylecontext.h>

#include "core/navegacion/navegador.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/pintura.h"
#include "core/widgets/toaster.h"

namespace zavilo::sidebar {
namespace {

// In terms of the theme's named colours, so every theme draws it.
constexpr const char* kEstilo = R"css(
.panel-izquierdo { background-color: @surface; }
.panel-encabezado { background-color: @surface; min-height: 60px; padding: 0 8px; }
.panel-encabezado .panel-titulo { font-size: 20px; font-weight: 800; color: @ink; }
.panel-pildora { background-color: @surfaceRaised; border: 1px solid @outline; border-radius: 999px;
  min-height: 44px; padding: 0 6px 0 14px; margin: 8px 12px; }
.panel-pildora entry { background: none; border: none; box-shadow: none; font-size: 13px; color: @ink; }
.panel-divisor { background-color: @outline; min-height: 1px; }
.panel-nota { font-size: 12px; color: @inkMuted; padding: 8px 16px; }
.panel-chip { background-image: none; background-color: @surfaceRaised; border: 1px solid @outline;
  border-radius: 999px; min-height: 30px; padding: 0 12px; font-size: 12px; font-weight: 600; color: @inkMuted; }
.panel-chip label { color: @inkMuted; }
.panel-chip.elegido { background-color: alpha(@primary, 0.16); border-color: alpha(@primary, 0.55); }
.panel-chip.elegido label { color: @primary; }
.panel-fila .fila-marca { color: @inkMuted; }
.panel-fila .fila-tareas { background-color: alpha(@warning, 0.15); border: 0.5px solid alpha(@warning, 0.4);
  border-radius: 14px; padding: 1px 6px; color: @warning; font-size: 11px; font-weight: 700; }
.panel-fila-archivados { background-image: none; background-color: transparent; border: none; min-height: 44px; }
.panel-fila-archivados .panel-titulo-fila { font-size: 14px; font-weight: 600; color: @ink; }
.panel-fila-archivados .panel-sin-leer { font-size: 11px; font-weight: 700; color: @primary; }
.panel-acento { color: @primary; }
.panel-tarjeta { background-image: none; background-color: @surfaceRaised; border: none; border-radius: 18px;
  padding: 12px 14px; margin: 4px 12px; }
.panel-tarjeta-perfil { background-color: @surface; border: 1.2px solid alpha(@primary, 0.25); }
.panel-tarjeta-contacto { background-color: @surface; }
.panel-tarjeta .tarjeta-titulo { font-size: 15px; font-weight: 600; color: @ink; }
.panel-tarjeta .tarjeta-rotulo { font-size: 12.5px; font-weight: 600; color: @primary; }
.panel-tarjeta .tarjeta-subtitulo { font-size: 12.5px; color: @inkMuted; }
.panel-tarjeta .tarjeta-valor { font-size: 15px; font-weight: 500; color: @ink; }
.panel-tarjeta .tarjeta-valor.pista { color: @inkMuted; }
.panel-icono-teselado { background-color: alpha(@primary, 0.12); border-radius: 10px; color: @primary;
  min-width: 40px; min-height: 40px; }
.panel-seccion { font-size: 11px; font-weight: 700; color: @primary; padding: 12px 16px 4px 16px; }
.panel-camara { background-image: none; background-color: @primary; color: @onPrimary; border: 2px solid @surface;
  border-radius: 999px; min-width: 40px; min-height: 40px; padding: 0; }
.panel-nota label { font-size: 12px; color: @inkMuted; }
.panel-version { font-size: 13px; font-weight: 700; letter-spacing: 0.5px; color: @inkMuted; }
.panel-version-numero { font-size: 11px; color: alpha(@inkMuted, 0.7); }
button.panel-licencias { font-size: 12px; min-height: 28px; padding: 0 10px; margin-top: 6px; }
)css";

}  // namespace

void instalarEstilo() { instalarCss(kEstilo); }

// Labels centre their text by default, so the zero alignment is what lines it up at the start of
// the row. With an empty nombre the widget keeps its default name.
Gtk::Label& etiqueta(const std::string& texto, std::initializer_list<const char*> clases, const std::string& nombre) {
  auto* label = Gtk::make_managed<Gtk::Label>(texto);
  label->set_xalign(0);
  for (const char* clase : clases) label->get_style_context()->add_class(clase);
  if (!nombre.empty()) label->set_name(nombre);
  return *label;
}

// Takes the data by value so that the callback can be moved into the click handler at the end,
// after the texts have been read.
TeselaDelPanel::TeselaDelPanel(Datos datos) {
  // Also shown outside the left panel (the new-chat page): its rules go with it.
  instalarEstilo();
  get_style_context()->add_class("panel-tarjeta");
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 14);
  auto* icono = Gtk::make_managed<Gtk::Image>();
  icono->set_from_icon_name(datos.icono, Gtk::ICON_SIZE_LARGE_TOOLBAR);
  icono->get_style_context()->add_class("panel-icono-teselado");
  fila->pack_start(*icono, false, false);
  auto& titulo = etiqueta(datos.titulo, {"tarjeta-titulo"});
  // Without a subtitle the title goes straight into the row; with one, both are stacked in a
  // vertically centred column. Either way the text expands and takes the free width.
  if (datos.subtitulo.empty()) {
    fila->pack_start(titulo, true, true);
  } else {
    auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    textos->set_valign(Gtk::ALIGN_CENTER);
    textos->pack_start(titulo, false, false);
    textos->pack_start(etiqueta(datos.subtitulo, {"tarjeta-subtitulo"}, "tarjeta-subtitulo"), false, false);
    fila->pack_start(*textos, true, true);
  }
  // Packed from the end, so the chevron sits at the far edge of the row, past the expanding text.
  if (datos.conChevron) {
    auto* chevron = Gtk::make_managed<Gtk::Image>();
    chevron->set_from_icon_name("go-next-symbolic", Gtk::ICON_SIZE_BUTTON);
    chevron->get_style_context()->add_class("zavilo-apagado");
    fila->pack_end(*chevron, false, false);
  }
  add(*fila);
  // A screen reader says what the tile shows: its title, then its subtitle.
  get_accessible()->set_name(datos.titulo);
  get_accessible()->set_description(datos.subtitulo);
  // The handler owns the callback for the life of the button; an empty one makes the click a
  // no-op.
  signal_clicked().connect([alTocar = std::move(datos.alTocar)] {
    if (alTocar) alTocar();
  });
  show_all();
}

Gtk::Button& botonIcono(const std::string& nombre, const std::string& icono, const std::string& tooltip) {
  Gtk::Button& boton = botonDeIcono(nombre, icono, tooltip);
  boton.get_style_context()->add_class("zavilo-icono");
  // Centring keeps the button at its own height instead of letting it stretch to fill a taller row
  // such as the 60 px header.
  boton.set_valign(Gtk::ALIGN_CENTER);
  return boton;
}

Gtk::Widget& divisor() {
  auto* linea = Gtk::make_managed<Gtk::Box>();
  linea->get_style_context()->add_class("panel-divisor");
  // A width of -1 sets no minimum, leaving the container to stretch the line; the height is
  // requested as 1 px because an empty box has no content to give it one.
  linea->set_size_request(-1, 1);
  return *linea;
}

Gtk::Widget& encabezado(const std::string& titulo, std::vector<Gtk::Widget*> acciones, std::function<void()> onBack) {
  auto* barra = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  barra->set_name("panel-encabezado");
  barra->get_style_context()->add_class("panel-encabezado");
  barra->set_size_request(-1, 60);
  if (onBack) {
    auto& atras = botonIcono("panel-atras", "go-previous-symbolic", "Atrás");
    // Connecting copies onBack instead of moving it, as it is tested again below to choose the
    // title's margin.
    atras.signal_clicked().connect(onBack);
    barra->pack_start(atras, false, false);
  }
  auto& texto = etiqueta(titulo, {"panel-titulo"}, "panel-titulo");
  texto.set_ellipsize(Pango::ELLIPSIZE_END);
  // The arrow already separates the title from the edge, so the margin is 0 with it and 8 without
  // it.
  texto.set_margin_start(onBack ? 0 : 8);
  barra->pack_start(texto, true, true);
  // The title before them expands, which pushes these widgets to the far end in the order given.
  // The vector holds plain pointers, none of which may be null.
  for (Gtk::Widget* accion : acciones) barra->pack_start(*accion, false, false);
  return *barra;
}

// The field works on the caller's buffer, not on one of its own: text set on the buffer elsewhere
// shows here at once, and it outlives the pill as long as the caller holds a reference.
PildoraDeBusqueda::PildoraDeBusqueda(Glib::RefPtr<Gtk::EntryBuffer> buffer, const std::string& pista,
                                     const std::string& nombre, std::function<void()> alBorrar)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6), campo_(buffer), alBorrar_(std::move(alBorrar)) {
  get_style_context()->add_class("panel-pildora");
  auto* lupa = Gtk::make_managed<Gtk::Image>();
  lupa->set_from_icon_name("system-search-symbolic", Gtk::ICON_SIZE_BUTTON);
  lupa->get_style_context()->add_class("zavilo-apagado");
  pack_start(*lupa, false, false);
  campo_.set_name(nombre);
  campo_.set_placeholder_text(pista);
  campo_.get_accessible()->set_name(pista);
  campo_.set_has_frame(false);
  pack_start(campo_, true, true);
}

// Hiding a button that was never made does nothing; the first call with true creates it, and later
// calls just switch its visibility. The pill does not watch its own text, so the owner has to call
// this whenever the text becomes empty or stops being so.
void PildoraDeBusqueda::mostrarBorrar(bool visible) {
  if (!borrar_) {
    if (!visible) return;
    // The name derives from the field's: "buscar-contacto" gives "buscar-contacto-borrar".
    borrar_ = &botonIcono(campo_.get_name() + "-borrar", "edit-clear-symbolic", "Borrar búsqueda");
    // Only the query shows it: a show_all over the panel leaves it as it is.
    borrar_->set_no_show_all(true);
    // The click runs the owner's callback and nothing else; emptying the text and hiding the
    // button again are up to the owner.
    borrar_->signal_clicked().connect([this] {
      if (alBorrar_) alBorrar_();
    });
    pack_start(*borrar_, false, false);
  }
  borrar_->set_visible(visible);
}

// Gives nullopt when the widget has no navigator or GTK cannot translate between the two, so
// callers must handle a missing point. GTK works in whole pixels here: the fraction is dropped
// before translating, so 12.7 counts as 12.
std::optional<Punto> enNavegador(const Gtk::Widget& widget, double x, double y) {
  Navegador* navegador = Navegador::de(widget);
  if (!navegador) return std::nullopt;
  int nx = 0, ny = 0;
  // The cast is needed because gtkmm declares translate_coordinates as non-const; the call does
  // not alter the widget.
  if (!const_cast<Gtk::Widget&>(widget).translate_coordinates(*navegador, static_cast<int>(x), static_cast<int>(y), nx,
                                                              ny)) {
    return std::nullopt;
  }
  return Punto{static_cast<double>(nx), static_cast<double>(ny)};
}

void avisarError(const std::optional<Toaster>& toaster, const std::string& titulo, std::optional<std::string> descripcion) {
  // The overlay may have gone during the awaited step; the message is then dropped silently, as it
  // is when no toaster was obtained.
  if (!toaster || !toaster->mounted()) return;
  OpcionesDeToast opciones;
  opciones.error = true;
  opciones.descripcion = std::move(descripcion);
  toaster->mostrar(titulo, std::move(opciones));
}

}  // namespace zavilo::sidebar

namespace zavilo::sidebar {

// GObject records the address of ref_ itself, so this object must stay where it was built; that is
// why copying is deleted in the class.
RefDebil::RefDebil(Gtk::Widget& widget) { g_weak_ref_init(&ref_, widget.gobj()); }

// Unregisters that address; otherwise GObject would write into freed memory when the widget goes
// away after this object.
RefDebil::~RefDebil() { g_weak_ref_clear(&ref_); }

// g_weak_ref_get returns a new strong reference when the object exists, so it has to be released
// here or the check itself would keep the widget alive. The answer holds for the moment of the
// call, so ask again after each wait.
bool RefDebil::vivo() const {
  GObject* objeto = static_cast<GObject*>(g_weak_ref_get(&ref_));
  if (!objeto) return false;
  g_object_unref(objeto);
  return true;
}

}  // namespace zavilo::sidebar
