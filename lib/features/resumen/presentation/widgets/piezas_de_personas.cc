/*
 * Provides the style rules, labels and buttons of the people screens, and the machinery that
 * rebuilds a view when its source changes. A notification reaches VistaQueSigue through
 * UnaVezLuego, which waits for an idle turn of the main loop; alCambiar() then compares signatures
 * and reconstruir() replaces the view. A direct call to reconstruir() skips the comparison and
 * drops the queued run. reemplazarEn and paginaConTitulo place finished content in a scroller or a
 * page.
 */
#include "features/resumen/presentation/widgets/piezas_de_personas.h"

#include <glibmm/main.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/runtime/task.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/pintura.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {
namespace personas_del_resumen {
namespace {

// Names such as @surface and @ink must be defined by the theme. The rules with two classes are
// there for precedence: button.resumen-tocable outranks .resumen-tarjeta, so without
// button.resumen-tocable.resumen-tarjeta a clickable card would turn transparent. The accented
// pill overrides the plain one in the same way.
constexpr const char* kEstilos = R"(
.resumen-tarjeta { background-color: @surface; border-radius: 16px; }
.resumen-tarjeta-12 { background-color: @surface; border-radius: 12px; }
button.resumen-tocable { background-image: none; background-color: transparent; border: none; box-shadow: none;
  padding: 0; border-radius: 12px; }
button.resumen-tocable:hover { background-color: alpha(@ink, 0.05); }
button.resumen-tocable.resumen-tarjeta, button.resumen-tocable.resumen-tarjeta-12 { background-color: @surface; }
button.resumen-tocable.resumen-tarjeta:hover, button.resumen-tocable.resumen-tarjeta-12:hover {
  background-color: @surfaceRaised; }
label.resumen-titulo-16 { font-size: 16px; font-weight: 700; color: @ink; }
label.resumen-titulo-17 { font-size: 17px; font-weight: 700; color: @ink; letter-spacing: -0.2px; }
label.resumen-nombre-13 { font-size: 13px; font-weight: 600; color: @ink; }
label.resumen-nombre-14 { font-size: 14px; font-weight: 600; color: @ink; }
label.resumen-nombre-16 { font-size: 16px; font-weight: 600; color: @ink; }
label.resumen-bajada-11 { font-size: 11px; color: @inkMuted; }
label.resumen-bajada-12 { font-size: 12px; color: @inkMuted; }
label.resumen-bajada-125 { font-size: 12.5px; color: @inkMuted; }
label.resumen-bajada-13 { font-size: 13px; color: @inkMuted; }
label.resumen-negrita-14 { font-size: 14px; font-weight: 700; color: @ink; }
label.resumen-negrita-15 { font-size: 15px; font-weight: 700; color: @ink; }
label.resumen-error { font-size: 13px; color: @error; }
image.resumen-apagado { color: @inkMuted; }
image.resumen-acento { color: @primary; }
button.resumen-chip { background-image: none; background-color: transparent; border: 1px solid @outline;
  border-radius: 8px; padding: 4px 10px; color: @ink; box-shadow: none; }
button.resumen-chip label { font-weight: 500; }
button.resumen-chip.resumen-elegido label { font-weight: 700; }
.resumen-caja-borde { border: 1px solid @outline; border-radius: 14px; padding: 16px; }
label.resumen-pastilla { border-radius: 999px; padding: 1px 8px; font-size: 11px; font-weight: 700;
  letter-spacing: 0.4px; color: @inkMuted; background-color: @surfaceRaised; }
label.resumen-pastilla.resumen-acento { color: @primary; background-color: alpha(@primary, 0.14); }
button.resumen-tarjeta-equipo { background-color: @surface; border: 1px solid @outline; border-radius: 14px; }
button.resumen-tarjeta-equipo:hover { background-color: @surfaceRaised; }
button.resumen-tarjeta-equipo.resumen-elegida { background-color: @surfaceRaised; border-color: @primary; }
label.resumen-titulo-22 { font-size: 22px; font-weight: 800; color: @ink; }
)";

}  // namespace

void usarEstilos() { instalarCss(kEstilos); }

Gtk::Label& texto(const std::string& contenido, std::initializer_list<const char*> clases, bool unaLinea) {
  Gtk::Label& label = etiqueta(contenido, clases);
  label.set_xalign(0);
  if (unaLinea) {
    label.set_line_wrap(false);
    // Lets the label shrink below the width of its text, so a long name cannot widen its row.
    label.set_ellipsize(Pango::ELLIPSIZE_END);
    label.set_single_line_mode(true);
  } else {
    label.set_line_wrap(true);
    // Breaks inside a word when the word alone is wider than the line, so long unbroken text still
    // fits.
    label.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  }
  return label;
}

Gtk::Image& icono(const std::string& nombre, int tamano, const char* clase) {
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  imagen->set_from_icon_name(nombre, Gtk::ICON_SIZE_BUTTON);
  imagen->set_pixel_size(tamano);
  // A null class leaves the icon in the colour it inherits.
  if (clase) imagen->get_style_context()->add_class(clase);
  return *imagen;
}

Gtk::Button& botonConIcono(const std::string& nombre, const std::string& etiqueta, const std::string& icono_,
                           const char* clase, const char* claseDelIcono) {
  auto* boton = Gtk::make_managed<Gtk::Button>();
  boton->set_name(nombre);
  boton->get_style_context()->add_class(clase);
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  caja->pack_start(icono(icono_, 16, claseDelIcono), Gtk::PACK_SHRINK);
  caja->pack_start(texto(etiqueta, {}, true), Gtk::PACK_SHRINK);
  boton->add(*caja);
  // The button holds a box and not plain text, so its accessible name is set explicitly.
  boton->get_accessible()->set_name(etiqueta);
  return *boton;
}

}  // namespace personas_del_resumen

PuntoDeEstado::PuntoDeEstado(AvailabilityOption opcion, int diametro) : opcion_(std::move(opcion)) {
  set_size_request(diametro, diametro);
  // Centred on both axes, so a larger parent does not stretch the dot beyond the requested
  // diameter.
  set_valign(Gtk::ALIGN_CENTER);
  set_halign(Gtk::ALIGN_CENTER);
}

bool PuntoDeEstado::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // Colours are read on each draw, so a redraw after a theme change picks up the new ones.
  const ZaviloColors colores = coloresDelTema(*this);
  const Argb color = colores.legible(availabilityColor(*this, opcion_), colores.surface);
  // The smaller side sets the circle: an area of 12 by 16 gives a radius of 6 around the point (6,
  // 8).
  const double lado = std::min(get_allocated_width(), get_allocated_height());
  cr->arc(get_allocated_width() / 2.0, get_allocated_height() / 2.0, lado / 2, 0, 2 * M_PI);
  // Splits the packed colour into red, green and blue from 0 to 1 and ignores the alpha byte:
  // 0xFF336699 gives 0.2, 0.4 and 0.6.
  cr->set_source_rgb(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0);
  cr->fill();
  return true;
}

// The given constructor is wrapped so that each view it makes is shown in full. The first view is
// built here, before any notification.
VistaQueSigue::VistaQueSigue(Notifier& fuente, Constructor construir, std::function<std::string()> firma)
    : ContenidoReconstruible([construir = std::move(construir)]() -> Gtk::Widget& {
        Gtk::Widget& vista = construir();
        vista.show_all();
        return vista;
      }),
      firma_(std::move(firma)) {
  set_orientation(Gtk::ORIENTATION_VERTICAL);
  escucha_ = fuente.addListener([this] { luego_.pedir(); });
  reconstruir();
}

void VistaQueSigue::alCambiar() {
  // Without a signature function each change rebuilds. With one, an equal signature leaves the
  // present widgets untouched.
  if (firma_ && firma_() == ultimaFirma_) return;
  reconstruir();
}

void UnaVezLuego::pedir() {
  // A run is already queued and will see the latest state, so three requests in a row still give
  // one run.
  if (pendiente_.connected()) return;
  pendiente_ = Glib::signal_idle().connect([this] {
    // Forgotten before the action runs: the action may ask again, and a
    // slot must not be disconnected while it runs.
    pendiente_ = sigc::connection();
    accion_();
    // Returning false removes the idle source, which makes the run happen once.
    return false;
  });
}

void VistaQueSigue::reconstruir() {
  luego_.cancelar();
  // Recorded before the build, so if building changes the source, the next notification finds a
  // different signature and builds again.
  if (firma_) ultimaFirma_ = firma_();
  ContenidoReconstruible::reconstruir();
}

void reemplazarEn(Gtk::ScrolledWindow& desplazable, Gtk::Widget& contenido) {
  // The box stays: the viewport GTK would make around each new child is its
  // own, and goes with the child it was made for.
  auto* caja = static_cast<Gtk::Box*>(desplazable.get_data("zavilo-caja-desplazable"));
  // On the first call the scroller must be empty, since it takes a single child. The box is stored
  // as a plain pointer without ownership; the scroller owns it. The cast above is unchecked, so
  // nothing but a Gtk::Box may be stored under this key.
  if (!caja) {
    caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    desplazable.add(*caja);
    desplazable.set_data("zavilo-caja-desplazable", caja);
  }
  vaciar(*caja);
  caja->pack_start(contenido, Gtk::PACK_SHRINK);
  desplazable.show_all();
}

// The page is returned without a parent, and the caller must hand it to a container or navigator.
// The back button captures the page by pointer, which works because the bar is the page's own
// child.
Gtk::Box& paginaConTitulo(const std::string& titulo, Gtk::Widget& cuerpo, const std::string& nombre) {
  personas_del_resumen::usarEstilos();
  auto* pagina = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  pagina->set_name(nombre);
  pagina->get_style_context()->add_class("zavilo-fondo");
  pagina->pack_start(selectores::barraSuperior(titulo, "Atrás", [pagina] { cerrarSiSigueAbierta(*pagina); }),
                     Gtk::PACK_SHRINK);
  pagina->pack_start(cuerpo, Gtk::PACK_EXPAND_WIDGET);
  pagina->show_all();
  return *pagina;
}

}  // namespace zavilo
