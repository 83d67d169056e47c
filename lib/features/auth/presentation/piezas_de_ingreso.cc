/*
 * Makes the shared widgets of the onboarding pages and installs the stylesheet behind their class
 * names. The column and the logo install it in their constructors, while the text and button
 * helpers only attach classes. A page is put together by packing widgets into a ColumnaAcotada and
 * passing that to paginaConColumna(), which makes it scroll. The helpers return managed widgets,
 * so the container they are added to owns them.
 */
#include "features/auth/presentation/piezas_de_ingreso.h"

#include "core/widgets/ancho_limitado.h"

#include "core/navegacion/navegador.h"
#include "core/widgets/pintura.h"
#include "engine/project.h"

#include <gdkmm/general.h>
#include <gdkmm/pixbuf.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <cmath>

namespace zavilo {
namespace {

// Sizes and weights only; colours are the theme's named tokens.
constexpr const char* kEstilos = R"(
.ingreso-titulo-grande { font-size: 24px; font-weight: 800; letter-spacing: -0.4px; }
.ingreso-titulo { font-size: 20px; font-weight: 800; }
.ingreso-subtitulo { font-size: 16px; font-weight: 700; }
.ingreso-cuerpo { font-size: 14px; }
.ingreso-chico { font-size: 13px; }
.ingreso-ayuda { font-size: 12px; }
.ingreso-rotulo { font-size: 12px; font-weight: 600; }
label.ingreso-error { color: @error; }
entry.ingreso-campo { background-color: @surface; color: @ink; }
.ingreso-logo { color: @primary; }
.ingreso-acento { color: @primary; }
.ingreso-qr { background-color: #ffffff; border-radius: 16px; padding: 16px; }
.ingreso-qr-apagado { color: @surfaceRaised; }
.ingreso-circulo-rojo { background-color: alpha(@red, 0.15); color: @red; border-radius: 32px; }
)";

void instalarEstilos() { instalarCss(kEstilos); }

// The function-local static loads the picture on the first call and keeps the outcome. A failed
// load is kept too: the file is not tried again and callers get an empty pointer.
Glib::RefPtr<Gdk::Pixbuf> imagenDelLogo() {
  static Glib::RefPtr<Gdk::Pixbuf> imagen = [] {
    try {
      return Gdk::Pixbuf::create_from_file(
          (engine::executableDirectory() / "data/assets/logo/zavilo_logo_512.png").string());
    } catch (const Glib::Error&) {
      return Glib::RefPtr<Gdk::Pixbuf>();
    }
  }();
  return imagen;
}

}  // namespace

void volverAlInicio(Navegador* navegador, const ConstructorDeInicio& constructor) {
  // Checked before the builder is called, so no home page is created without a navigator to
  // receive it.
  if (navegador == nullptr) return;
  navegador->reemplazarTodo(constructor());
}

ColumnaAcotada::ColumnaAcotada(int ancho, int espacio) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, espacio), ancho_(ancho) {
  instalarEstilos();
}

void ColumnaAcotada::on_size_allocate(Gtk::Allocation& area) {
  // The base class lays the children out in this narrowed area instead of the one GTK offered.
  Gtk::Allocation acotada = acotarAncho(area, ancho_);
  Gtk::Box::on_size_allocate(acotada);
}

Gtk::ScrolledWindow& paginaConColumna(ColumnaAcotada& columna, int relleno) {
  auto* pagina = Gtk::make_managed<Gtk::ScrolledWindow>();
  pagina->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Overlay scrollbars lose their indicator windows when the first frame
  // moves the page out of its off-screen stage, and GTK then warns.
  pagina->set_overlay_scrolling(false);
  // The page scrolls with the focus; it is no stop of its own.
  pagina->set_can_focus(false);
  pagina->get_style_context()->add_class("zavilo-fondo");
  columna.property_margin() = relleno;
  // The centring shows only while the page is taller than the column; a taller column starts at
  // the top and scrolls.
  columna.set_valign(Gtk::ALIGN_CENTER);
  pagina->add(columna);
  pagina->show_all();
  return *pagina;
}

Gtk::Label& texto(const std::string& contenido, const std::string& estilo, const std::string& color) {
  auto* label = Gtk::make_managed<Gtk::Label>(contenido);
  label->set_line_wrap(true);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  // Without a limit, a wrapping label's natural width is that of its text on one line.
  label->set_max_width_chars(40);
  label->set_justify(Gtk::JUSTIFY_CENTER);
  auto estiloDe = label->get_style_context();
  estiloDe->add_class("ingreso-" + estilo);
  // Any colour other than "apagado" and "error" ends up as normal ink, so a misspelt name goes
  // unreported.
  estiloDe->add_class(color == "apagado" ? "zavilo-apagado" : color == "error" ? "ingreso-error" : "zavilo-tinta");
  return *label;
}

Gtk::Button& botonLleno(const std::string& etiqueta, const std::string& nombre) {
  auto* boton = Gtk::make_managed<Gtk::Button>(etiqueta);
  boton->set_name(nombre);
  boton->get_style_context()->add_class("zavilo-lleno");
  boton->set_hexpand(true);
  return *boton;
}

Gtk::Button& botonDeTexto(const std::string& etiqueta, const std::string& nombre, bool apagado) {
  auto* boton = Gtk::make_managed<Gtk::Button>(etiqueta);
  boton->set_name(nombre);
  boton->set_relief(Gtk::RELIEF_NONE);
  boton->get_style_context()->add_class(apagado ? "zavilo-apagado" : "zavilo-texto");
  if (apagado) boton->get_style_context()->add_class("ingreso-chico");
  return *boton;
}

ZaviloLogo::ZaviloLogo(double lado) : lado_(lado) {
  // GTK takes whole pixels while drawing uses the exact side: 64.5 requests 65 but is drawn at
  // 64.5.
  const int pixeles = static_cast<int>(std::lround(lado));
  set_size_request(pixeles, pixeles);
  set_halign(Gtk::ALIGN_CENTER);
  set_name("zavilo-logo");
  get_style_context()->add_class("ingreso-logo");
  instalarEstilos();
  get_accessible()->set_name("Zavilo");
}

bool ZaviloLogo::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // This clip rounds the corners of both the picture and the fallback below. At a side of 88 the
  // radius is 19.36.
  trazarRectanguloRedondeado(cr, 0, 0, lado_, lado_, lado_ * 0.22);
  cr->clip();
  if (const Glib::RefPtr<Gdk::Pixbuf> imagen = imagenDelLogo()) {
    // Scaled to cover the square.
    const double escala = lado_ / std::min(imagen->get_width(), imagen->get_height());
    cr->scale(escala, escala);
    // The offsets are in picture pixels, as the scale already applies. For an 800 by 400 picture
    // and a side of 88, the scale is 0.22, the visible square is 400 wide and the offsets are -200
    // and 0, which crops left and right equally.
    Gdk::Cairo::set_source_pixbuf(cr, imagen, (lado_ / escala - imagen->get_width()) / 2,
                                  (lado_ / escala - imagen->get_height()) / 2);
    cr->paint();
    return true;
  }
  // Without the picture: the accent square with the initial.
  Gdk::Cairo::set_source_rgba(cr, get_style_context()->get_color(Gtk::STATE_FLAG_NORMAL));
  cr->paint();
  cr->set_source_rgb(1, 1, 1);
  cr->select_font_face("Sans", Cairo::FONT_SLANT_NORMAL, Cairo::FONT_WEIGHT_BOLD);
  cr->set_font_size(lado_ * 0.55);
  Cairo::TextExtents medida;
  cr->get_text_extents("Z", medida);
  // Centres the inked box of the letter rather than its origin, so the bearings are subtracted.
  // With a side of 100, a width of 40 and an x bearing of 3, the pen starts at x = 27.
  cr->move_to((lado_ - medida.width) / 2 - medida.x_bearing, (lado_ - medida.height) / 2 - medida.y_bearing);
  cr->show_text("Z");
  return true;
}

}  // namespace zavilo
