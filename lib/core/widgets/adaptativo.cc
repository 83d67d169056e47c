/*
 * Builds dialogs, bottom sheets and anchored menus, and hands them to the Navegador found from a
 * context widget. The two coroutines open their layer and wait: a button closes it with a value,
 * and a layer dismissed without one gives false or none. prepararMenuAdaptativo opens nothing; it
 * picks the sheet or the anchored card by window width and returns what is needed to open it.
 * Widgets are created managed, so the container they are added to owns them.
 */
#include "core/widgets/adaptativo.h"

#include <atkmm/object.h>
#include <gtkmm/button.h>
#include <gtkmm/fixed.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/utils/posicion_menu.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/pintura.h"

namespace zavilo {
namespace {

Gtk::Label& etiqueta(const std::string& texto, const char* clase) {
  auto* label = Gtk::make_managed<Gtk::Label>(texto);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->get_style_context()->add_class(clase);
  return *label;
}

// The bottom-sheet form: full width at the bottom; a drag down of more than
// 80 px dismisses it (through any guard inside).
class HojaInferior : public Gtk::Box {
 public:
  explicit HojaInferior(Gtk::Widget& contenido) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
    set_name("hoja-inferior");
    get_style_context()->add_class("zavilo-hoja");
    pack_start(contenido, Gtk::PACK_EXPAND_WIDGET);
    arrastre_ = Gtk::GestureDrag::create(*this);
    arrastre_->signal_drag_end().connect([this](double, double dy) {
      // dy is measured from where the drag began and grows downwards, so an upward drag or one of
      // exactly 80 px leaves the sheet open.
      if (dy <= 80) return;
      // Looked up when the drag ends, because the sheet is not inside a navigator yet while it is
      // being constructed.
      if (Navegador* navegador = Navegador::de(*this)) navegador->descartar(*this);
    });
    show_all();
  }

 private:
  // GTK 3 widgets do not own their gestures; without this reference the drag would stop being
  // recognised.
  Glib::RefPtr<Gtk::GestureDrag> arrastre_;
};

// The card of an anchored menu: its content is clipped to its rounded
// shape, so a row's hover or a picture never paints over its corners.
class TarjetaRecortada : public Gtk::Box {
 public:
  TarjetaRecortada() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {}

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double ancho = get_allocated_width(), alto = get_allocated_height();
    auto estilo = get_style_context();
    // Background and frame are painted before the clip is set, so the card's own border is not cut
    // by it.
    estilo->render_background(cr, 0, 0, ancho, alto);
    estilo->render_frame(cr, 0, 0, ancho, alto);
    const Gtk::Border borde = estilo->get_border(estilo->get_state());
    cr->save();
    // The clip follows the inner edge of the border, so its radius shrinks by the border's width:
    // a 1 px border leaves 15 of the 16.
    trazarRectanguloRedondeado(cr, borde.get_left(), borde.get_top(), ancho - borde.get_left() - borde.get_right(),
                               alto - borde.get_top() - borde.get_bottom(), kRadio - borde.get_left());
    cr->clip();
    // Children are drawn here instead of through Gtk::Box's on_draw, which would paint them after
    // the clip is gone.
    for (Gtk::Widget* hijo : get_children()) propagate_draw(*hijo, cr);
    cr->restore();
    return true;
  }

 private:
  static constexpr double kRadio = 16;
};

// The anchored form: a card placed by the menu's position rule inside the
// whole overlay, never larger than the rule allows: a content taller than
// that is clipped (a menu that scrolls gives way).
class TarjetaAnclada : public Gtk::Fixed {
 public:
  TarjetaAnclada(Gtk::Widget& contenido, int ancho, std::optional<int> alto, std::optional<Rectangulo> ancla)
      : ancho_(ancho), alto_(alto), ancla_(ancla) {
    set_name("menu-anclado-capa");
    tarjeta_.set_name("menu-anclado");
    tarjeta_.get_style_context()->add_class("zavilo-menu-anclado");
    tarjeta_.pack_start(contenido, Gtk::PACK_EXPAND_WIDGET);
    // The position given here is not used; on_size_allocate places the card.
    put(tarjeta_, 0, 0);
    show_all();
  }

  Gtk::Widget& tarjeta() { return tarjeta_; }

 protected:
  void on_size_allocate(Gtk::Allocation& area) override {
    // The base class is not called, as it would place the card at its stored position.
    set_allocation(area);
    const PosicionMenu regla{ancla_, 0};
    const Punto maximo = regla.tamanoMaximo(area.get_width(), area.get_height());
    int minimo = 0, natural = 0;
    tarjeta_.get_preferred_width(minimo, natural);
    // Never narrower than its content and its border need, unless the window is.
    const int ancho = std::max(0, std::min(std::max(ancho_, minimo), static_cast<int>(maximo.x)));
    // The height is asked for the final width, since wrapped text grows taller as it gets
    // narrower. This call reuses both variables, so from here on they hold heights.
    tarjeta_.get_preferred_height_for_width(ancho, minimo, natural);
    // A fixed height wins over the natural one, and the rule's maximum caps both. The content's
    // minimum height is not consulted.
    const int alto = std::max(0, std::min(alto_.value_or(natural), static_cast<int>(maximo.y)));
    // The rule works from the overlay's own corner, so the overlay's origin is added to the result
    // below.
    const Punto lugar = regla.posicion(area.get_width(), area.get_height(), ancho, alto);
    // Placed here, not through the container's child position: moving it
    // would ask for a new layout from inside this one.
    Gtk::Allocation deTarjeta(area.get_x() + static_cast<int>(lugar.x), area.get_y() + static_cast<int>(lugar.y),
                              ancho, alto);
    tarjeta_.size_allocate(deTarjeta);
  }

 private:
  TarjetaRecortada tarjeta_;
  int ancho_;
  std::optional<int> alto_;
  std::optional<Rectangulo> ancla_;
};

// The anchor's rectangle in the navigator's coordinates, when it is laid out.
std::optional<Rectangulo> rectanguloDe(const Gtk::Widget* ancla, Navegador& navegador) {
  // GTK gives a widget a width of 1 until it is laid out, so such an anchor has no usable place
  // yet. None is passed on to the position rule as a missing anchor.
  if (!ancla || !ancla->get_mapped() || ancla->get_allocated_width() <= 1) return std::nullopt;
  int x = 0, y = 0;
  // Fails when the two widgets share no top-level window. The cast is needed because gtkmm
  // declares the method non-const.
  if (!const_cast<Gtk::Widget*>(ancla)->translate_coordinates(navegador, 0, 0, x, y)) return std::nullopt;
  return Rectangulo{static_cast<double>(x), static_cast<double>(y), static_cast<double>(ancla->get_allocated_width()),
                    static_cast<double>(ancla->get_allocated_height())};
}

Gtk::Button& boton(const std::string& texto, const std::string& nombre, std::initializer_list<const char*> clases) {
  auto* b = Gtk::make_managed<Gtk::Button>(texto);
  b->set_name(nombre);
  for (const char* clase : clases) b->get_style_context()->add_class(clase);
  return *b;
}

}  // namespace

Gtk::Widget& hojaInferior(Gtk::Widget& contenido) { return *Gtk::make_managed<HojaInferior>(contenido); }

// The button row is returned empty and after show_all has run, so the caller must show the buttons
// it adds. An empty message leaves out its label instead of keeping a blank line.
TarjetaDeDialogo armarDialogo(const std::string& nombre, const std::string& titulo, const std::string& mensaje) {
  auto* tarjeta = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  tarjeta->set_name(nombre);
  tarjeta->get_style_context()->add_class("zavilo-dialogo");
  tarjeta->set_size_request(360, -1);
  tarjeta->pack_start(etiqueta(titulo, "zavilo-titulo"), Gtk::PACK_SHRINK);
  if (!mensaje.empty()) tarjeta->pack_start(etiqueta(mensaje, "zavilo-mensaje"), Gtk::PACK_SHRINK);
  auto* botones = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  botones->set_halign(Gtk::ALIGN_END);
  tarjeta->pack_start(*botones, Gtk::PACK_SHRINK);
  tarjeta->show_all();
  return {tarjeta, botones};
}

// The texts are taken by value so that they live in the coroutine's frame while it waits.
// claveConfirmar sets the confirm button's widget name, not its text.
Task<bool> confirmarAdaptativo(const Gtk::Widget& contexto, std::string titulo, std::string mensaje,
                               std::string confirmar, bool destructiva, std::string claveConfirmar) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return false;
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-confirmacion", titulo, mensaje);
  Gtk::Button& cancelar = boton("Cancelar", "cancelar", {"zavilo-texto"});
  Gtk::Button& si = boton(confirmar, claveConfirmar.empty() ? "confirmar" : claveConfirmar, {"zavilo-lleno"});
  if (destructiva) si.get_style_context()->add_class("zavilo-destructivo");
  cancelar.signal_clicked().connect([&cancelar] { cerrarSiSigueAbierta(cancelar, false); });
  si.signal_clicked().connect([&si] { cerrarSiSigueAbierta(si, true); });
  dialogo.botones->pack_start(cancelar, Gtk::PACK_SHRINK);
  dialogo.botones->pack_start(si, Gtk::PACK_SHRINK);
  dialogo.botones->show_all();
  // The type given to abrir has to match what the buttons pass to cerrarSiSigueAbierta, here bool.
  // No value counts as a refusal.
  const auto respuesta = co_await navegador->abrir<bool>(Capa::dialogo, *dialogo.tarjeta);
  co_return respuesta.value_or(false);
}

// The result is the chosen row's index in filas, starting at 0; none means dismissed or no
// navigator.
Task<std::optional<std::size_t>> elegirFilaAdaptativa(const Gtk::Widget& contexto, std::vector<FilaDeAccion> filas,
                                                      std::optional<std::string> titulo) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  auto* columna = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  columna->set_name("elegir-accion");
  if (titulo) {
    Gtk::Label& encabezado = etiqueta(*titulo, "zavilo-titulo");
    encabezado.set_margin_start(20);
    encabezado.set_margin_end(20);
    encabezado.set_margin_top(16);
    encabezado.set_margin_bottom(8);
    columna->pack_start(encabezado, Gtk::PACK_SHRINK);
  }
  for (std::size_t i = 0; i < filas.size(); ++i) {
    auto& fila = *Gtk::make_managed<Gtk::Button>();
    fila.set_name("accion-" + std::to_string(i));
    fila.get_style_context()->add_class("zavilo-texto");
    auto* contenido = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    auto* icono = Gtk::make_managed<Gtk::Image>();
    icono->set_from_icon_name(filas[i].icono, Gtk::ICON_SIZE_LARGE_TOOLBAR);
    contenido->pack_start(*icono, Gtk::PACK_SHRINK);
    Gtk::Label& texto = etiqueta(filas[i].etiqueta, filas[i].destructiva ? "zavilo-destructivo" : "zavilo-tinta");
    contenido->pack_start(texto, Gtk::PACK_EXPAND_WIDGET);
    if (filas[i].destructiva) {
      fila.get_style_context()->add_class("zavilo-destructivo");
      icono->get_style_context()->add_class("zavilo-destructivo");
    }
    fila.add(*contenido);
    // The button holds a box and not a plain label, so its accessible name is set explicitly.
    fila.get_accessible()->set_name(filas[i].etiqueta);
    // i is copied because the loop has moved on by the time of a click; it is a std::size_t, as
    // abrir below expects.
    fila.signal_clicked().connect([&fila, i] { cerrarSiSigueAbierta(fila, i); });
    columna->pack_start(fila, Gtk::PACK_SHRINK);
  }
  columna->show_all();
  auto& hoja = *Gtk::make_managed<HojaInferior>(*columna);
  co_return co_await navegador->abrir<std::size_t>(
      Capa::hoja, hoja, {.horizontal = Gtk::ALIGN_FILL, .vertical = Gtk::ALIGN_END});
}

MenuPreparado prepararMenuAdaptativo(const Gtk::Widget& contexto, const ConstructorDeMenu& builder, int ancho,
                                     const OpcionesDeMenu& opciones) {
  MenuPreparado menu;
  menu.navegador = Navegador::de(contexto);
  // Without a navigator the builder is not run and the other fields keep their defaults, so
  // callers must test navegador first.
  if (!menu.navegador) return menu;
  // A navigator 900 px wide gets the sheet and one of 901 the card. The sheet ignores ancho, the
  // fixed height and the anchor.
  if (!opciones.anclarSiempre && !AppBreakpoints::isDesktop(menu.navegador->get_allocated_width())) {
    menu.capa = Capa::hoja;
    menu.contenido = Gtk::make_managed<HojaInferior>(builder());
    menu.opciones = {.horizontal = Gtk::ALIGN_FILL, .vertical = Gtk::ALIGN_END};
    return menu;
  }
  // An explicit zone takes precedence over the anchor widget, whose rectangle is measured once,
  // now, and not followed afterwards.
  auto* anclada = Gtk::make_managed<TarjetaAnclada>(builder(), ancho, opciones.alto,
                                                    opciones.zona ? opciones.zona : rectanguloDe(opciones.ancla, *menu.navegador));
  menu.capa = Capa::menu;
  menu.contenido = anclada;
  // The layer fills the whole overlay so that it can work out the card's place in it; cuerpo
  // points to the visible card inside.
  menu.opciones = {.horizontal = Gtk::ALIGN_FILL, .vertical = Gtk::ALIGN_FILL, .cuerpo = &anclada->tarjeta(),
                   .scrimTransparente = true};
  return menu;
}

}  // namespace zavilo
