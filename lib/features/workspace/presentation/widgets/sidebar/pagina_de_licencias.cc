/*
 * Builds the whole licence page once, in the constructor: a header strip and divider that stay
 * put, and below them a scrolling column with one block for each registered licence. Each block
 * comes from `entrada`, which splits the text with `parrafos` and makes one widget per paragraph.
 * The registry is read only at that moment, so an entry registered later appears the next time a
 * page is made.
 */
#include "features/workspace/presentation/widgets/sidebar/pagina_de_licencias.h"

#include <string_view>

#include "core/carga/licencias.h"
#include "core/desktop/marco_de_ventana.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/ancho_limitado.h"
#include "core/widgets/pintura.h"
#include "core/widgets/texto_con_links.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "features/workspace/presentation/widgets/sidebar/piezas_del_panel.h"

namespace zavilo {
namespace {

constexpr const char* kEstilo = R"css(
.licencias-paquete { font-size: 15px; font-weight: 700; color: @ink; }
.licencias-texto { font-size: 13px; color: @ink; }
)css";

// The paragraphs of a licence text, which separates them by blank lines.
std::vector<std::string> parrafos(std::string_view texto) {
  // The view only moves forward over the text; each paragraph is copied out. "a\n\nb" gives "a",
  // then drops its two newlines and gives "b". With no separator left, `substr` takes the rest and
  // the loop ends. An empty text gives no paragraphs, and a separator at the very end adds no
  // empty one.
  std::vector<std::string> salida;
  while (!texto.empty()) {
    const std::size_t fin = texto.find("\n\n");
    salida.emplace_back(texto.substr(0, fin));
    texto = fin == std::string_view::npos ? std::string_view() : texto.substr(fin + 2);
  }
  return salida;
}

Gtk::Widget& entrada(const EntradaDeLicencia& licencia) {
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  Gtk::Label& paquete = sidebar::etiqueta(licencia.paquete, {"licencias-paquete"}, "licencia-paquete");
  // Without wrapping, a long package name would set the least width of the column.
  paquete.set_line_wrap(true);
  caja->pack_start(paquete, Gtk::PACK_SHRINK);
  for (const std::string& parrafo : parrafos(licencia.texto)) {
    auto* texto = Gtk::make_managed<TextoConLinks>(parrafo, /*tocables=*/true);
    texto->set_name("licencia-parrafo");
    texto->get_style_context()->add_class("licencias-texto");
    caja->pack_start(*texto, Gtk::PACK_SHRINK);
  }
  return *caja;
}

}  // namespace

PaginaDeLicencias::PaginaDeLicencias() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("pagina-de-licencias");
  sidebar::instalarEstilo();
  instalarCss(kEstilo);
  get_style_context()->add_class("zavilo-fondo");
  // The header keeps clear of the window's own buttons, on its own colour
  // up to the window's edge.
  auto* hueco = Gtk::make_managed<HuecoDeVentana>();
  hueco->add(sidebar::encabezado("Licencias", {}, [this] {
    // The navigator is looked up at the click, since the page is not yet inside one while its
    // constructor runs.
    if (Navegador* navegador = Navegador::de(*this)) navegador->atras();
  }));
  auto* franja = Gtk::make_managed<Gtk::Box>();
  franja->get_style_context()->add_class("zavilo-superficie");
  franja->pack_start(*hueco, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*franja, Gtk::PACK_SHRINK);
  pack_start(sidebar::divisor(), Gtk::PACK_SHRINK);

  auto* columna = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 28);
  columna->property_margin() = 24;
  for (const EntradaDeLicencia& licencia : licenciasRegistradas())
    columna->pack_start(entrada(licencia), Gtk::PACK_SHRINK);
  seleccionableConMouse(*columna);
  // Lines of text stop growing at 720, however wide the window is.
  auto* limitada = Gtk::make_managed<AnchoLimitado>(720);
  limitada->add(*columna);
  Gtk::ScrolledWindow& desplazable = conDesplazamiento(*limitada);
  // The scrolled window does not ask for the natural height of the full list; it takes the space
  // the page gives it and scrolls the rest.
  desplazable.set_propagate_natural_height(false);
  pack_start(desplazable, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

}  // namespace zavilo
