/*
 * Draws a sheet that shows one location fix and hands it to a callback when the user sends it. The
 * constructor subscribes to the search object and then starts it; each notification makes dibujar
 * rebuild the state box from what the search holds at that moment. The search and solve buttons
 * change no widgets themselves: they start work on the same search object, and the listener brings
 * the redraw. mostrarEnviarUbicacion opens the sheet through the navigator and answers the fix the
 * callback closes it with.
 */
#include "features/workspace/presentation/widgets/dialogos/enviar_ubicacion.h"

#include <gtkmm/image.h>
#include <gtkmm/spinner.h>

#include <memory>

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/workspace/presentation/widgets/contenidos/mapa_de_ubicacion.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {
namespace {

using namespace contenidos;

constexpr const char* kTag = "[ubicacion] ";
// Map width in pixels. The sheet asks for 32 more, its 16 px border on both sides: 360 + 32 = 392.
constexpr int kAncho = 360;

Gtk::Image& icono(const char* nombre, int tamano) {
  auto& imagen = *Gtk::make_managed<Gtk::Image>();
  imagen.set_from_icon_name(nombre, Gtk::ICON_SIZE_DIALOG);
  // The pixel size wins over the named size passed above, so the icon is drawn at `tamano`.
  imagen.set_pixel_size(tamano);
  return imagen;
}

}  // namespace

EnviarUbicacion::EnviarUbicacion(FuenteDeUbicacion& fuente, std::function<void(Ubicacion)> alEnviar)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), busqueda_(fuente), alEnviar_(std::move(alEnviar)) {
  set_name("enviar-ubicacion");
  set_border_width(16);
  set_size_request(kAncho + 32, -1);
  pack_start(etiqueta("Enviar tu ubicación", {"zavilo-titulo"}), Gtk::PACK_SHRINK);
  pack_start(etiqueta("Se manda solo la ubicación de este momento, una vez.", {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  pack_start(estado_, Gtk::PACK_SHRINK);
  // Subscribed before the search starts, so that no notification can come while nobody listens.
  escucha_ = busqueda_.addListener([this] { dibujar(); });
  spawn(busqueda_.buscar(), kTag);
  // The first drawing doesn't wait for a notification; it shows whatever state the search has by
  // now.
  dibujar();
  show_all();
}

// Runs while the members still exist. After it the listener goes before the search, because
// escucha_ is declared later than busqueda_.
EnviarUbicacion::~EnviarUbicacion() { busqueda_.cerrar(); }

// The three checks are independent, not a chain: what is set is stacked as spinner, problem, fix.
// A fix that the search still holds while it looks again would stay under the spinner.
void EnviarUbicacion::dibujar() {
  vaciar(estado_);
  if (busqueda_.buscando()) {
    auto& bloque = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    bloque.set_name("ubicacion-buscando");
    bloque.set_size_request(-1, 180);
    bloque.set_valign(Gtk::ALIGN_CENTER);
    auto& circulo = *Gtk::make_managed<Gtk::Spinner>();
    circulo.start();
    bloque.pack_start(circulo, Gtk::PACK_SHRINK);
    Gtk::Label& texto = etiqueta("Buscando dónde estás…", {"zavilo-apagado"});
    texto.set_xalign(0.5);
    bloque.pack_start(texto, Gtk::PACK_SHRINK);
    estado_.pack_start(bloque, Gtk::PACK_SHRINK);
  }
  if (busqueda_.problema()) estado_.pack_start(conProblema(*busqueda_.problema()), Gtk::PACK_SHRINK);
  if (busqueda_.ubicacion()) estado_.pack_start(conUbicacion(*busqueda_.ubicacion()), Gtk::PACK_SHRINK);
  estado_.show_all();
}

Gtk::Widget& EnviarUbicacion::conUbicacion(const Ubicacion& ubicacion) {
  auto& bloque = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  // The map is drawn for its own size: stretched across a wide sheet, its
  // pin would leave the point the tiles were laid around.
  auto& mapa = *Gtk::make_managed<MapaDeUbicacion>(ubicacion, kAncho, 200);
  mapa.set_halign(Gtk::ALIGN_CENTER);
  bloque.pack_start(mapa, Gtk::PACK_SHRINK);
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  Gtk::Image& pin = icono("mark-location-symbolic", 22);
  pin.get_style_context()->add_class("zavilo-acento");
  fila.pack_start(pin, Gtk::PACK_SHRINK);
  auto& textos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  // The line also depends on whether the address is still being looked up, so it changes with a
  // redraw and not in place.
  Gtk::Label& direccion = etiqueta(lineaDeDireccion(ubicacion, busqueda_.buscandoDireccion()), {"zavilo-tinta"});
  direccion.set_name("ubicacion-direccion");
  textos.pack_start(direccion, Gtk::PACK_SHRINK);
  std::string detalle = ubicacion.coordenadas();
  // Precision is optional; without it the line holds the coordinates alone and no separator.
  if (auto precision = ubicacion.precisionLegible()) detalle += " · " + *precision;
  textos.pack_start(etiqueta(detalle, {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  fila.pack_start(textos, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button& otra = botonDeIcono("ubicacion-reintentar", "find-location-symbolic", "Volver a buscar");
  otra.set_size_request(44, 44);
  otra.signal_clicked().connect([this] { spawn(busqueda_.buscar(), kTag); });
  fila.pack_end(otra, Gtk::PACK_SHRINK);
  bloque.pack_start(fila, Gtk::PACK_SHRINK);
  Gtk::Button& enviar = boton("Enviar ubicación", "ubicacion-enviar", {"zavilo-lleno"});
  enviar.set_image_from_icon_name("document-send-symbolic");
  enviar.set_always_show_image(true);
  enviar.set_size_request(-1, 44);
  // The fix shown at this moment, with its address once it arrived.
  enviar.signal_clicked().connect([this] {
    // Both are checked at the click: with no fix or no callback the button does nothing.
    if (busqueda_.ubicacion() && alEnviar_) alEnviar_(*busqueda_.ubicacion());
  });
  bloque.pack_start(enviar, Gtk::PACK_SHRINK);
  return bloque;
}

// The block is named after the problem's key, so each redraw shows which problem it stands for.
// Retrying is offered for every problem, solving just for those that have a button text.
Gtk::Widget& EnviarUbicacion::conProblema(ProblemaDeUbicacion problema) {
  auto& bloque = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  bloque.set_name(claveDeProblema(problema));
  Gtk::Image& imagen =
      icono(problema == ProblemaDeUbicacion::gpsApagado ? "location-services-disabled-symbolic"
                                                        : "location-services-active-symbolic",
            40);
  imagen.get_style_context()->add_class("dim-label");
  bloque.pack_start(imagen, Gtk::PACK_SHRINK);
  Gtk::Label& texto = etiqueta(textoDeProblema(problema), {"zavilo-tinta"});
  texto.set_justify(Gtk::JUSTIFY_CENTER);
  texto.set_xalign(0.5);
  bloque.pack_start(texto, Gtk::PACK_SHRINK);
  if (auto resolver = botonParaResolver(problema)) {
    Gtk::Button& b = boton(*resolver, "ubicacion-resolver", {"zavilo-lleno"});
    b.set_size_request(-1, 44);
    b.signal_clicked().connect([this] { spawn(busqueda_.resolver(), kTag); });
    bloque.pack_start(b, Gtk::PACK_SHRINK);
  }
  Gtk::Button& otra = boton("Reintentar", "ubicacion-reintentar", {"zavilo-texto"});
  otra.set_size_request(-1, 44);
  otra.signal_clicked().connect([this] { spawn(busqueda_.buscar(), kTag); });
  bloque.pack_start(otra, Gtk::PACK_SHRINK);
  return bloque;
}

Task<std::optional<Ubicacion>> mostrarEnviarUbicacion(const Gtk::Widget& contexto, FuenteDeUbicacion& fuente) {
  Navegador* navegador = Navegador::de(contexto);
  // Leaves before the sheet is created, so there is no widget without an owner.
  if (!navegador) co_return std::nullopt;
  // The sheet closes itself with the fix it shows.
  auto propia = std::make_shared<EnviarUbicacion*>(nullptr);
  // The callback needs the sheet's address, which is known only after construction. It reads it
  // from a shared cell that starts null and is filled right below; the cell holds a plain pointer
  // and doesn't own the sheet.
  auto* hoja = Gtk::make_managed<EnviarUbicacion>(fuente, [propia](Ubicacion u) {
    if (*propia) cerrarSiSigueAbierta(**propia, std::move(u));
  });
  *propia = hoja;
  co_return co_await navegador->abrir<Ubicacion>(Capa::hoja, hojaInferior(*hoja), opcionesDeHoja());
}

}  // namespace zavilo
