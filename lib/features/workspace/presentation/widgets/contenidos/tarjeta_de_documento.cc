/*
 * Builds the card of a file message once, in the constructor, from the inputs moved into it: icon
 * and texts first, then either the upload control or the open and download buttons. The row and
 * the open button both end in the caller's `abrir` callback; the row lets the file name decide how
 * to open, while the button asks for the system's app. A non-empty address makes the card usable
 * unless an upload control is present, and it also attaches a bar that follows the opening shared
 * under that address. The name label measures its own text and picks a shortened form at each size
 * allocation.
 */
#include "features/workspace/presentation/widgets/contenidos/tarjeta_de_documento.h"

#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/image.h>
#include <gtkmm/progressbar.h>

#include "features/multimedia/services/apertura.h"
#include "features/workspace/presentation/contenidos/nombre_de_archivo.h"
#include "features/workspace/presentation/widgets/contenidos/piezas.h"

namespace zavilo {
namespace {

// `acento` leaves the switch and shares the final return, which also covers a value outside the
// enum. Without a default case, the compiler can warn when a new colour is not handled.
const char* colorDe(contenidos::ColorDeIcono color) {
  switch (color) {
    case contenidos::ColorDeIcono::rojo: return "red";
    case contenidos::ColorDeIcono::magenta: return "magenta";
    case contenidos::ColorDeIcono::azul: return "blue";
    case contenidos::ColorDeIcono::verde: return "green";
    case contenidos::ColorDeIcono::naranja: return "orange";
    case contenidos::ColorDeIcono::amarillo: return "yellow";
    case contenidos::ColorDeIcono::apagado: return "inkMuted";
    case contenidos::ColorDeIcono::acento: break;
  }
  return "primary";
}

// The type icon on its tinted square, in the theme's colour of its class.
Gtk::Widget& iconoDeTipo(const std::string& nombre) {
  const auto tipo = contenidos::iconoDeTipo(claseDeArchivo(nombre));
  auto* icono = Gtk::make_managed<Gtk::Image>();
  const std::string color = hexDelTema(*icono, colorDe(tipo.color), contenidos::kGrisSinTema);
  icono->set_from_icon_name(tipo.icono, Gtk::ICON_SIZE_LARGE_TOOLBAR);
  icono->set_pixel_size(24);
  icono->set_size_request(40, 40);
  icono->set_name("documento-icono");
  icono->get_style_context()->add_class("zc-icono-de-tipo");
  // A provider added to one widget's style context applies to that widget alone, so icons of
  // different colours can share the class name.
  auto proveedor = Gtk::CssProvider::create();
  proveedor->load_from_data(".zc-icono-de-tipo { color: " + color + "; background-color: alpha(" + color +
                            ", 0.12); }");
  icono->get_style_context()->add_provider(proveedor, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 2);
  icono->set_valign(Gtk::ALIGN_CENTER);
  return *icono;
}

}  // namespace

// The base label is initialised first and copies the name; only then is the string moved into
// `nombre_`.
NombreDeArchivo::NombreDeArchivo(std::string nombre, int anchoMaximo)
    : Gtk::Label(nombre), nombre_(std::move(nombre)), anchoMaximo_(anchoMaximo) {
  set_name("documento-nombre");
  set_xalign(0);
  set_single_line_mode(true);
}

// Measures with a layout made by this label, so the font is the one it draws with. The cast is
// there because `create_pango_layout` is not const, and the label itself is left unchanged.
int NombreDeArchivo::anchoDe(const std::string& texto) const {
  auto disposicion = const_cast<NombreDeArchivo*>(this)->create_pango_layout(texto);
  int ancho = 0, alto = 0;
  disposicion->get_pixel_size(ancho, alto);
  return ancho;
}

// Both widths come from the whole name, not from the text shown, so a shortened label still asks
// for its full width and can grow back. With a cap of 150, a 400 px name whose four letters,
// ellipsis and ending take 70 px gives natural 150 and minimum 70; a 40 px name gives 40 for both.
void NombreDeArchivo::get_preferred_width_vfunc(int& minimo, int& natural) const {
  natural = std::min(anchoDe(nombre_), anchoMaximo_);
  minimo = std::min(natural, anchoDe("abcd\u2026" + contenidos::extensionParaRecorte(nombre_)));
}

void NombreDeArchivo::on_size_allocate(Gtk::Allocation& espacio) {
  const int ancho = espacio.get_width();
  const std::string texto =
      contenidos::ajustarNombre(nombre_, [&](const std::string& t) { return anchoDe(t) <= ancho; });
  // Setting a label's text queues a new resize, so it is done only on a real change; otherwise
  // each allocation would ask for another one.
  if (get_text() != texto) set_text(texto);
  if (texto != nombre_) {
    set_tooltip_text(nombre_);
  } else {
    set_has_tooltip(false);
  }
  // The base runs last so that it lays out the text just chosen.
  Gtk::Label::on_size_allocate(espacio);
}

TarjetaDeDocumento::TarjetaDeDocumento(EntradasDeTarjeta entradas)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), e_(std::move(entradas)) {
  contenidos::instalarEstiloDeContenidos();
  get_style_context()->add_class("zc-tarjeta");
  auto& arriba = contenidos::fila(0);
  arriba.set_halign(Gtk::ALIGN_START);
  arriba.pack_start(iconoDeTipo(e_.fileName), false, false);
  auto& textos = contenidos::columna(2);
  // The name column is at most 150 wide; it may shrink below that.
  auto* nombre = Gtk::make_managed<NombreDeArchivo>(contenidos::nombreDeTarjeta(e_.fileName), 150);
  nombre->get_style_context()->add_class("zc-nombre");
  textos.pack_start(*nombre, false, false);
  const std::string detalle = detalleDeArchivo(e_.fileName, e_.sizeText.value_or(""));
  if (!detalle.empty()) {
    auto& linea = contenidos::rotulo(detalle, {"zc-apagado"});
    linea.set_name("documento-detalle");
    textos.pack_start(linea, false, false);
  }
  textos.set_valign(Gtk::ALIGN_CENTER);
  arriba.pack_start(textos, true, true, 10);
  if (e_.sendControl) {
    auto& caja = contenidos::fila(0);
    caja.set_size_request(44, 44);
    caja.set_center_widget(*e_.sendControl);
    arriba.pack_start(caja, false, false);
  } else {
    if (sePuedeUsar()) {
      auto* abrir = Gtk::make_managed<Gtk::Button>();
      abrir->set_name("documento-abrir");
      abrir->set_relief(Gtk::RELIEF_NONE);
      abrir->get_style_context()->add_class("zc-boton-apagado");
      abrir->set_image_from_icon_name("document-open-symbolic", Gtk::ICON_SIZE_BUTTON);
      abrir->set_tooltip_text("Abrir en otra app");
      abrir->get_accessible()->set_name("Abrir en otra app");
      abrir->set_valign(Gtk::ALIGN_CENTER);
      abrir->signal_clicked().connect([this] {
        if (e_.abrir) e_.abrir(contenidos::AperturaDeArchivo::appDelSistema);
      });
      // The button sits inside the row that becomes tappable below; a click that went on to the
      // row would run `abrir()` as well.
      contenidos::sinPropagar(*abrir);
      arriba.pack_start(*abrir, false, false);
    }
    if (e_.downloadButton) {
      e_.downloadButton->set_valign(Gtk::ALIGN_CENTER);
      contenidos::sinPropagar(*e_.downloadButton);
      arriba.pack_start(*e_.downloadButton, false, false);
    }
  }
  Gtk::Widget* cuerpo = &arriba;
  if (sePuedeUsar()) {
    cuerpo = &contenidos::zonaTocable(arriba, "tarjeta-documento-tocar", contenidos::etiquetaDeTarjeta(e_.fileName),
                                      [this] { abrir(); });
  }
  auto& col = contenidos::columna(0);
  col.pack_start(*cuerpo, false, false);
  if (e_.voiceNote) col.pack_start(*e_.voiceNote, false, false, 4);
  set_name("tarjeta-documento");
  pack_start(col, false, false);
  if (e_.mediaUrl && !e_.mediaUrl->empty()) seguirApertura();
}

bool TarjetaDeDocumento::sePuedeUsar() const {
  return e_.mediaUrl && !e_.mediaUrl->empty() && e_.sendControl == nullptr;
}

// Being public, it can be called on a card whose row is not tappable; it then does nothing.
void TarjetaDeDocumento::abrir() {
  if (!sePuedeUsar() || !e_.abrir) return;
  e_.abrir(contenidos::aperturaDe(e_.fileName));
}

// Needs an address, which the constructor checks before calling. No value hides the bar, a
// negative one pulses it one step per notification, and the rest is clamped, so 1.2 fills it to
// 1.0.
void TarjetaDeDocumento::seguirApertura() {
  auto* barra = Gtk::make_managed<Gtk::ProgressBar>();
  barra->set_name("documento-abriendo");
  barra->set_size_request(200, 2);
  barra->set_halign(Gtk::ALIGN_START);
  // Keeps a `show_all` from outside from revealing the bar while nothing is opening.
  barra->set_no_show_all(true);
  pack_start(*barra, false, false, 4);
  auto& valor = Aperturas::de(*e_.mediaUrl);
  auto pintar = [barra, &valor] {
    const auto v = valor.value();
    barra->set_visible(v.has_value());
    if (!v) return;
    if (*v < 0) {
      barra->pulse();
    } else {
      barra->set_fraction(std::clamp(*v, 0.0, 1.0));
    }
  };
  // Painting once by hand shows an opening that was already under way when the card was made.
  pintar();
  // The listener holds a bare pointer to the bar. As a member, the connection goes before the base
  // box lets go of its children.
  apertura_ = valor.addListener(pintar);
}

}  // namespace zavilo
