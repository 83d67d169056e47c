/*
 * Measures and paints one line of parts, some of them optional, from a single value, `vista_`. The
 * first measure, draw or tooltip query calls `textos()`, which lays the parts out and keeps the
 * result in `textos_`; later ones read it until `soltarTextos()` drops it. Showing another view
 * goes through `ponerVista`, which also brings the tooltip flag and the accessible's texts up to
 * date. The positions in `medido` are reached through the indices stored beside it, so both must
 * come from the same pass.
 */
#include "features/workspace/presentation/widgets/pie_dibujado.h"

#include <cmath>
#include <vector>

#include <atkmm/object.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/tooltip.h>

#include "core/media/superficie_de_imagen.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/vistas_pequenas.h"

namespace zavilo {
namespace {

using Layout = Glib::RefPtr<Pango::Layout>;

// The sizes the footer's labels had: the time and "editado" 11 px, the tick
// 12 px (semibold in red), the flower an 11 px square.
constexpr double kLetraDelPie = 11;
constexpr double kLetraDelTick = 12;
constexpr double kLadoDeFlor = 11;

}  // namespace

// The footer's layouts, colours and places, made at its first measure and
// dropped when its font or its screen changes.
struct PieDibujado::Textos {
  ZaviloColors colores = ZaviloColors::light();
  Pango::FontDescription base;
  Layout editado, hora, tick;
  feed::PieMedido medido;
  // Where each part sits in `medido`, -1 when the footer has none.
  int enEditado = -1, enFlor = -1, enHora = -1, enTick = -1;
};

PieDibujado::PieDibujado(VistaDePie vista) : Glib::ObjectBase("ZaviloPieDibujado"), vista_(std::move(vista)) {
  set_name("pie-de-burbuja");
  if (vista_.tick) set_has_tooltip(true);
  signal_query_tooltip().connect([this](int x, int, bool teclado, const Glib::RefPtr<Gtk::Tooltip>& ayuda) {
    if (!vista_.tick) return false;
    const Textos& t = textos();
    // The tick is the last part, so everything from its left edge on counts as the tick: with the
    // edge at x = 40, a pointer at 39 gets nothing and one at 40 gets the text. A keyboard query
    // has no pointer position to test.
    if (!teclado && x < t.medido.x[t.enTick]) return false;
    ayuda->set_text(vista_.tick->etiqueta);
    return true;
  });
}

// Defined here because `unique_ptr` needs the complete `Textos` to delete it, and the header only
// declares it.
PieDibujado::~PieDibujado() = default;

Glib::RefPtr<Atk::Object> PieDibujado::get_accessible_vfunc() {
  Glib::RefPtr<Atk::Object> accesible = DibujoDeTextos::get_accessible_vfunc();
  // The flag is raised only once an accessible was obtained, so a null result leaves the naming
  // for the next request.
  if (!accesible || accesibleListo_) return accesible;
  accesibleListo_ = true;
  atk_object_set_role(accesible->gobj(), ATK_ROLE_LABEL);
  nombrarAccesible(accesible->gobj());
  return accesible;
}

void PieDibujado::nombrarAccesible(AtkObject* objeto) const {
  atk_object_set_name(objeto, vista_.hora.c_str());
  atk_object_set_description(objeto, lectura(vista_).c_str());
}

bool PieDibujado::ponerVista(VistaDePie vista) {
  if (vista == vista_) return false;
  vista_ = std::move(vista);
  if (get_has_tooltip() != vista_.tick.has_value()) set_has_tooltip(vista_.tick.has_value());
  // Asking for the accessible here could create it just to rename it. When it has not been named
  // yet nothing is lost: `get_accessible_vfunc` will read the new `vista_`.
  if (accesibleListo_) nombrarAccesible(gtk_widget_get_accessible(GTK_WIDGET(gobj())));
  olvidarMedidas();
  return true;
}

std::optional<std::string> PieDibujado::glifoDe(const VistaDePie& vista) {
  if (!vista.tick) return std::nullopt;
  switch (vista.tick->glifo) {
    case feed::GlifoDeTick::reloj: return "\u25F7";
    case feed::GlifoDeTick::check: return "\u2713";
    case feed::GlifoDeTick::dobleCheck: return "\u2713\u2713";
    case feed::GlifoDeTick::error: return "!";
    case feed::GlifoDeTick::cancelado: return "\u2298";
  }
  return std::nullopt;
}

std::vector<std::string> PieDibujado::textosDe(const VistaDePie& vista) {
  std::vector<std::string> textos;
  if (vista.editado) textos.emplace_back("editado");
  textos.push_back(vista.hora);
  if (std::optional<std::string> glifo = glifoDe(vista)) textos.push_back(std::move(*glifo));
  return textos;
}

// Joins the parts with a full stop and a space: an edited and starred message without a tick gives
// "editado. Destacado", and a footer with none of the three gives an empty text.
std::string PieDibujado::lectura(const VistaDePie& vista) {
  std::vector<std::string> partes;
  if (vista.editado) partes.emplace_back("editado");
  if (vista.destacado) partes.emplace_back("Destacado");
  if (vista.tick && !vista.tick->etiqueta.empty()) partes.push_back(vista.tick->etiqueta);
  std::string texto;
  for (const std::string& parte : partes) texto += (texto.empty() ? "" : ". ") + parte;
  return texto;
}

PieDibujado::Textos& PieDibujado::textos() {
  if (textos_) return *textos_;
  textos_ = std::make_unique<Textos>();
  Textos& t = *textos_;
  t.colores = coloresDeLaPantalla(*this);
  t.base = get_style_context()->get_font();
  const Glib::RefPtr<Pango::Context> contexto = contextoDeTextos();
  const auto hacer = [&](const std::string& texto, const Pango::FontDescription& fuente) {
    Layout layout = Pango::Layout::create(contexto);
    layout->set_text(texto);
    layout->set_font_description(fuente);
    layout->set_single_paragraph_mode(true);
    return layout;
  };
  std::vector<Tamano> partes;
  // A part's index is the count of parts before it. Edited, not starred and with a tick gives
  // `enEditado` 0, `enHora` 1 and `enTick` 2, while `enFlor` stays -1. The calls must therefore
  // run in the order the parts are drawn.
  const auto poner = [&](int& en, Tamano tamano) {
    en = static_cast<int>(partes.size());
    partes.push_back(tamano);
  };
  if (vista_.editado) {
    t.editado = hacer("editado", fuenteDe(t.base, kLetraDelPie, Pango::WEIGHT_NORMAL, Pango::STYLE_ITALIC));
    poner(t.enEditado, tamanoDe(t.editado));
  }
  if (vista_.destacado) poner(t.enFlor, {kLadoDeFlor, kLadoDeFlor});
  t.hora = hacer(vista_.hora, fuenteDe(t.base, kLetraDelPie));
  poner(t.enHora, tamanoDe(t.hora));
  if (const std::optional<std::string> glifo = glifoDe(vista_)) {
    const bool rojo = vista_.tick->color == feed::ColorDeTick::rojo;
    t.tick = hacer(*glifo, fuenteDe(t.base, kLetraDelTick, rojo ? Pango::WEIGHT_SEMIBOLD : Pango::WEIGHT_NORMAL));
    poner(t.enTick, tamanoDe(t.tick));
  }
  t.medido = feed::disponerPie(partes);
  return t;
}

std::pair<int, int> PieDibujado::anchosPedidos() const {
  // Rounded up so the last part is not cut: 57.2 asks for 58. Minimum and natural width are equal
  // because the footer neither wraps nor shortens. The cast is needed because measuring may build
  // the layouts.
  const int ancho = static_cast<int>(std::ceil(const_cast<PieDibujado*>(this)->textos().medido.tamano.ancho));
  return {ancho, ancho};
}

double PieDibujado::altoPara(int) { return textos().medido.tamano.alto; }

const Pango::FontDescription* PieDibujado::fuenteDeLosTextos() const { return textos_ ? &textos_->base : nullptr; }

void PieDibujado::soltarTextos() { textos_.reset(); }

// Colours take no part in the measures, so the layouts and positions stay.
void PieDibujado::alRestilarse() { textos_->colores = coloresDeLaPantalla(*this); }

bool PieDibujado::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  Textos& t = textos();
  const ZaviloColors& c = t.colores;
  const feed::PieMedido& m = t.medido;
  // Drawn where a row of widgets as tall as the allocation puts them.
  const double abajo = std::floor((get_allocated_height() - m.tamano.alto) / 2);
  const auto x = [&](int en) { return m.x[en]; };
  const auto y = [&](int en) { return abajo + m.y[en]; };
  if (t.editado) textoEn(cr, t.editado, c.inkMuted, x(t.enEditado), y(t.enEditado));
  if (t.enFlor >= 0) {
    // The flower is painted from the origin, so the origin is moved to its place and restored
    // before the time is drawn.
    cr->save();
    cr->translate(x(t.enFlor), y(t.enFlor));
    usarColor(cr->cobj(), c.inkMuted);
    pintarFlor(cr, kLadoDeFlor, kLadoDeFlor, true);
    cr->restore();
  }
  textoEn(cr, t.hora, c.inkMuted, x(t.enHora), y(t.enHora));
  if (t.tick) {
    const feed::ColorDeTick color = vista_.tick->color;
    const Argb tinta = color == feed::ColorDeTick::azulLegible ? c.blue
                       : color == feed::ColorDeTick::rojo      ? c.error
                                                               : c.inkMuted;
    textoEn(cr, t.tick, tinta, x(t.enTick), y(t.enTick));
  }
  return true;
}

}  // namespace zavilo
