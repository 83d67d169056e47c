/*
 * Draws a round plus button that opens a column of options over a veil, with its animations driven
 * by one frame callback. `tocar` asks the owner for a menu, `abrir` finds where the button sits
 * and puts a `CapaDelMenu` on the navigator, and a choice, a tap on the veil or going back leads
 * to `cerrar`. The layer stays until the closing animation ends and `terminarCierre` takes it
 * down. The menu's progress lives in the button and the layer reads it while drawing, so
 * `alCuadro` advances the state before it asks for a redraw.
 */
#include "features/resumen/presentation/widgets/boton_mas_con_opciones.h"

#include <algorithm>
#include <cmath>

#include <gtkmm/box.h>
#include <gtkmm/fixed.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/label.h>

#include "core/media/superficie_de_imagen.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/animaciones.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/foco_y_toque.h"
#include "core/widgets/pintura.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {
namespace {

constexpr double kSobreElBoton = 12;
constexpr double kEntreElementos = 8;
constexpr int kAnchoDePildora = 296;
constexpr int kAltoDePildora = 56;
constexpr double kOpacidadDelVelo = 0.45;
constexpr std::int64_t kPresionMs = 90;

// How far element i rises into place.
double distancia(int i) { return 24 + 16.0 * i; }

void instalarEstilos() {
  instalarCss(
      ".boton-mas-pildora { background-color: @surface; border: 1px solid @outline; border-radius: 999px; }"
      ".boton-mas-pildora-icono { background-color: alpha(@primary, 0.16); border-radius: 999px; }"
      ".boton-mas-titulo { font-size: 14px; font-weight: 600; color: @ink; }"
      ".boton-mas-subtitulo { font-size: 12px; color: @inkMuted; }"
      ".boton-mas-rotulo { background-color: @surfaceRaised; border: 1px solid @outline; border-radius: 999px;"
      " padding: 4px 12px; font-size: 12px; font-weight: 600; color: @inkMuted; }");
}

// Blends each of the four channels on its own, alpha included, and rounds to the nearest step: 100
// and 200 at 0.14 give 114. Clamping `t` keeps a channel from spilling into its neighbour.
Argb mezcla(Argb a, Argb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto canal = [&](int corrimiento) {
    const double x = ((a >> corrimiento) & 0xFF) * (1 - t) + ((b >> corrimiento) & 0xFF) * t;
    return static_cast<Argb>(std::lround(x)) << corrimiento;
  };
  return canal(24) | canal(16) | canal(8) | canal(0);
}

// The menu's elements in their final places, each drawn as it rises: moved
// down by what is left of its rise, scaled from its bottom right corner and
// at its opacity. Taps find the elements where they end, never where they
// are drawn on the way; the column keeps room below them for the rise.
class ColumnaNaciente : public Gtk::Fixed {
 public:
  // The defaults leave a child in its final place, at full size and opaque, which is also what is
  // drawn while `paso` is unset.
  struct Paso {
    double bajada = 0;
    double escala = 1;
    double opacidad = 1;
  };
  std::function<Paso(int)> paso;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    int i = 0;
    for (Gtk::Widget* hijo : get_children()) {
      // Children come in the order they were put, so `i` is the element's index in the menu. It
      // goes up before a transparent child is skipped, so those after it keep their own numbers.
      const Paso p = paso ? paso(i++) : Paso{};
      if (p.opacidad <= 0) continue;
      const Gtk::Allocation a = hijo->get_allocation();
      const Gtk::Allocation propia = get_allocation();
      // Allocations are in the window's coordinates; `cr` is in this column's.
      const double derecha = a.get_x() - propia.get_x() + a.get_width();
      const double abajo = a.get_y() - propia.get_y() + a.get_height();
      cr->save();
      cr->translate(0, p.bajada);
      // Moving the corner to the origin, scaling and moving back leaves that corner fixed. At
      // scale 0.7, with the corner at x 300, a left edge at 4 is drawn at 92.8.
      cr->translate(derecha, abajo);
      cr->scale(p.escala, p.escala);
      cr->translate(-derecha, -abajo);
      // The child is drawn into a group first so that it fades as one picture; otherwise its
      // background would show through its text on the way.
      cr->push_group();
      propagate_draw(*hijo, cr);
      cr->pop_group_to_source();
      cr->paint_with_alpha(std::clamp(p.opacidad, 0.0, 1.0));
      cr->restore();
    }
    // The base class is not called: it would draw the children a second time, in their final
    // places.
    return true;
  }
};

// The copy of the button over the veil.
class CopiaDelBoton : public ZonaActivable {
 public:
  CopiaDelBoton(const BotonMasConOpciones& boton, std::function<void()> alTocar)
      : Glib::ObjectBase("ZaviloCopiaDelBotonMas"), boton_(boton) {
    set_visible_window(false);
    set_size_request(BotonMasConOpciones::kLado, BotonMasConOpciones::kLado);
    // The keyboard and the pointer gesture below run the same callback, so both ways of closing
    // behave alike.
    activableConTeclado(*this, "Cerrar", alTocar);
    set_tooltip_text("Cerrar");
    auto toque = Gtk::GestureMultiPress::create(*this);
    toque->set_button(GDK_BUTTON_PRIMARY);
    toque->signal_released().connect([alTocar](int, double, double) { alTocar(); });
    mantenerConElWidget(*this, toque);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const ZaviloColors colores = coloresDelTema(*this);
    // The angle comes from the original button's menu, so the copy turns in step with it.
    pintarBotonMas(cr, BotonMasConOpciones::kLado, boton_.menu().giro(), colores.primary, colores.ink,
                   colores.onPrimary);
    return true;
  }

 private:
  const BotonMasConOpciones& boton_;
};

// `alApretar` hears a pointer go down (true) and up (false) on the pill.
Gtk::Widget& pildora(const OpcionMostrada& opcion, int ancho, std::function<void()> alElegir,
                     std::function<void(bool)> alApretar) {
  auto& zona = *Gtk::make_managed<ZonaActivable>();
  zona.set_name(opcion.clave);
  zona.set_visible_window(false);
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  caja.get_style_context()->add_class("boton-mas-pildora");
  caja.set_size_request(ancho, kAltoDePildora);
  auto& circulo = *Gtk::make_managed<Gtk::Box>();
  circulo.get_style_context()->add_class("boton-mas-pildora-icono");
  circulo.set_size_request(40, 40);
  circulo.set_valign(Gtk::ALIGN_CENTER);
  circulo.set_margin_start(8);
  circulo.set_margin_top(8);
  circulo.set_margin_bottom(8);
  Gtk::Image& icono = iconoDeTablero(opcion.icono, 20, colorDelTema(zona, "primary", ZaviloColors::light().primary));
  circulo.set_center_widget(icono);
  caja.pack_start(circulo, Gtk::PACK_SHRINK);
  auto& textos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  textos.set_valign(Gtk::ALIGN_CENTER);
  textos.set_hexpand(true);
  textos.set_margin_end(20);
  Gtk::Label& titulo = etiqueta(opcion.titulo, {"boton-mas-titulo"});
  // The pill's width is its own: the texts take what is left and cut.
  titulo.set_line_wrap(false);
  titulo.set_ellipsize(Pango::ELLIPSIZE_END);
  titulo.set_max_width_chars(1);
  titulo.set_xalign(0);
  Gtk::Label& subtitulo = etiqueta(opcion.subtitulo, {"boton-mas-subtitulo"});
  subtitulo.set_lines(2);
  subtitulo.set_ellipsize(Pango::ELLIPSIZE_END);
  subtitulo.set_max_width_chars(1);
  subtitulo.set_xalign(0);
  textos.pack_start(titulo, Gtk::PACK_SHRINK);
  textos.pack_start(subtitulo, Gtk::PACK_SHRINK);
  caja.pack_start(textos, Gtk::PACK_EXPAND_WIDGET);
  zona.add(caja);
  activableConTeclado(zona, opcion.titulo + ". " + opcion.subtitulo, alElegir);
  auto toque = Gtk::GestureMultiPress::create(zona);
  toque->set_button(GDK_BUTTON_PRIMARY);
  toque->signal_pressed().connect([alApretar](int, double, double) { alApretar(true); });
  // The press ends before the choice is reported. Without animations the choice takes the layer
  // down at once, and a later call would reach for a press that belongs to it.
  toque->signal_released().connect([alElegir, alApretar](int, double, double) {
    alApretar(false);
    alElegir();
  });
  // A cancelled gesture has no release, so without this the pill would stay shrunk. It does not
  // choose the option.
  toque->signal_cancel().connect([alApretar](GdkEventSequence*) { alApretar(false); });
  mantenerConElWidget(zona, toque);
  return zona;
}

}  // namespace

// The menu's layer: the veil over the whole screen, the elements in a
// column above the button and the button's copy where the button is.
class BotonMasConOpciones::CapaDelMenu : public Gtk::EventBox, public GuardiaDeSalida {
 public:
  CapaDelMenu(BotonMasConOpciones& boton, const MenuMostrado& menu, Gdk::Rectangle rectangulo, int anchoDePantalla)
      : boton_(boton), vivo_(boton.vida_.token()), rectangulo_(rectangulo) {
    // The layer paints its own background, since the veil's opacity changes from frame to frame.
    set_name("boton-mas-velo");
    set_visible_window(true);
    set_app_paintable(true);
    add(fijo_);
    columna_ = Gtk::make_managed<ColumnaNaciente>();
    columna_->set_name(boton.opciones_.claveMenu);
    columna_->paso = [this, &boton, vivo = vivo_](int i) {
      // With the button gone there is no menu state to read, and opacity 0 leaves the element
      // undrawn.
      if (!vivo) return ColumnaNaciente::Paso{0, 1, 0};
      const MenuDelBoton& menu = boton.menu();
      // A pill held down shrinks to 0.96.
      const double presion = i < static_cast<int>(presiones_.size()) ? presiones_[i].valor() : 0;
      // For element 2 at a movement of 0.25 and full opacity, this gives 0.75 * 56 = 42 pixels
      // down and a scale of 0.775. At a movement of 1 the offset is 0 and only a press still
      // changes the scale.
      return ColumnaNaciente::Paso{(1 - menu.movimiento(i)) * distancia(i),
                                   (0.7 + 0.3 * menu.movimiento(i)) * (1 - 0.04 * presion), menu.opacidad(i)};
    };
    // A narrow screen keeps 32 pixels free of the pill's width; from 328 pixels up the pill has
    // its full 296.
    const int ancho = std::min(kAnchoDePildora, anchoDePantalla - 32);
    // The callbacks carry the token beside the raw pointer and check it before they use the
    // pointer.
    AliveToken vivo = boton.vida_.token();
    BotonMasConOpciones* b = &boton;
    for (std::size_t i = 0; i < menu.opciones.size(); ++i) {
      // One press per option, at the option's index. The callback below looks it up by that index
      // because a reference could dangle when the vector grows.
      presiones_.emplace_back(kPresionMs, kPresionMs);
      Gtk::Widget& p = pildora(
          menu.opciones[i], ancho,
          [b, vivo, i] {
            if (vivo) b->elegir(i);
          },
          [this, b, vivo, i](bool abajo) {
            if (!vivo) return;
            Progreso& presion = presiones_[i];
            // With animations off the press jumps straight to its end value, so there is nothing
            // to step.
            if (!hayAnimaciones(*this)) presion.saltarA(abajo ? 1 : 0);
            else if (abajo) presion.adelante();
            else presion.atras();
            // Presses are advanced by the button's frame loop, which may have stopped while the
            // menu stood open and idle.
            b->seguirCuadros();
            dibujar();
          });
      if (i == 0) primera_ = &p;
      elementos_.push_back(&p);
    }
    // Added after the options, so the caption has the highest index, and with it the top place and
    // the longest rise.
    if (menu.rotulo) {
      Gtk::Label& rotulo = etiqueta(*menu.rotulo, {"boton-mas-rotulo"});
      rotulo.set_line_wrap(false);
      rotulo.set_name("boton-mas-rotulo");
      elementos_.push_back(&rotulo);
    }
    // The position is provisional and `colocar` replaces it; the order counts, as it numbers the
    // elements for `paso`.
    for (Gtk::Widget* e : elementos_) columna_->put(*e, 0, 0);
    fijo_.put(*columna_, 0, 0);
    // Like the button: it closes an open menu and opens a closing one again.
    copia_ = Gtk::make_managed<CopiaDelBoton>(boton, [b, vivo] {
      if (vivo) b->tocar();
    });
    copia_->set_name(boton.opciones_.claveCerrar);
    fijo_.put(*copia_, rectangulo.get_x(), rectangulo.get_y());
    show_all();
    // Runs after `show_all` because hidden children take no room when sizes are asked for.
    colocar();
  }

  // Places the elements where they end; each frame only draws them again.
  void colocar() {
    std::vector<int> altos;
    std::vector<int> anchos;
    int total = 0;
    int ancho = 0;
    for (Gtk::Widget* e : elementos_) {
      int minimo = 0, natural = 0, anchoMin = 0, anchoNat = 0;
      e->get_preferred_width(anchoMin, anchoNat);
      // The height is asked for at the natural width, since wrapped text can be taller when
      // narrower.
      e->get_preferred_height_for_width(anchoNat, minimo, natural);
      altos.push_back(natural);
      anchos.push_back(anchoNat);
      total += natural;
      ancho = std::max(ancho, anchoNat);
    }
    const int n = static_cast<int>(elementos_.size());
    total += static_cast<int>(kEntreElementos) * std::max(0, n - 1);
    const int derecha = rectangulo_.get_x() + rectangulo_.get_width();
    const int abajo = rectangulo_.get_y() - static_cast<int>(kSobreElBoton);
    // The extra height is the last element's rise, the longest one; for two elements it is 40, so
    // the column is 160 high.
    columna_->set_size_request(ancho, total + static_cast<int>(distancia(std::max(0, n - 1))));
    // Only `total` is subtracted, so the room for the rise hangs below the column's last element
    // and does not push the elements up.
    fijo_.move(*columna_, derecha - ancho, abajo - total);
    // The first option at the bottom, the caption at the top.
    int y = total;
    for (int i = 0; i < n; ++i) {
      y -= altos[i];
      // Lines up the right edges: a 100-pixel caption over 296-pixel pills starts at x 196.
      columna_->move(*elementos_[i], ancho - anchos[i], y);
      y -= static_cast<int>(kEntreElementos);
    }
    dibujar();
  }

  // Steps the pills' presses; true while one still runs.
  bool avanzar(std::int64_t ms) {
    bool corre = false;
    for (Progreso& presion : presiones_) {
      // Each press is stepped, even once another is known to be running.
      presion.en(ms);
      corre = corre || presion.corre();
    }
    return corre;
  }

  void dibujar() {
    columna_->queue_draw();
    copia_->queue_draw();
    queue_draw();
  }

  void enfocarPrimera() {
    if (primera_) primera_->grab_focus();
  }

  // Esc and back close the menu through its animation.
  bool puedeSalir() const override { return false; }
  void salidaRechazada() override {
    if (vivo_) boton_.cerrar();
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    if (!vivo_) return true;
    // The veil follows the menu's progress: half way in, its opacity is 0.225. It is painted
    // before the base class draws the elements, so they lie on top.
    usarColor(cr->cobj(), 0xFF000000, kOpacidadDelVelo * std::clamp(boton_.menu().velo(), 0.0, 1.0));
    cr->paint();
    return Gtk::EventBox::on_draw(cr);
  }
  bool on_button_release_event(GdkEventButton* evento) override {
    // Only a tap on the veil itself: the elements take their own.
    if (vivo_ && evento->window == get_window()->gobj() && evento->button == GDK_BUTTON_PRIMARY) boton_.cerrar();
    // Other releases end here too and do not travel on to the layer's parents.
    return true;
  }

 private:
  BotonMasConOpciones& boton_;
  AliveToken vivo_;
  Gdk::Rectangle rectangulo_;
  Gtk::Fixed fijo_;
  ColumnaNaciente* columna_ = nullptr;
  std::vector<Gtk::Widget*> elementos_;
  std::vector<Progreso> presiones_;
  Gtk::Widget* primera_ = nullptr;
  CopiaDelBoton* copia_ = nullptr;
};

BotonMasConOpciones::BotonMasConOpciones(Opciones opciones, std::unique_ptr<Cuadros> cuadros)
    : Glib::ObjectBase("ZaviloBotonMasConOpciones"), opciones_(std::move(opciones)), cuadros_(std::move(cuadros)) {
  instalarEstilos();
  // A caller may pass its own source of frames; otherwise the widget's own is used.
  if (!cuadros_) cuadros_ = std::make_unique<CuadrosDeWidget>(*this);
  set_name(opciones_.clave);
  set_visible_window(false);
  set_halign(Gtk::ALIGN_END);
  set_valign(Gtk::ALIGN_END);
  set_tooltip_text(opciones_.etiqueta);
  activableConTeclado(*this, opciones_.etiqueta + ", abrir", [this] { tocar(); });
  auto toque = Gtk::GestureMultiPress::create(*this);
  toque->set_button(GDK_BUTTON_PRIMARY);
  // A press only animates the button. The action waits for the release.
  toque->signal_pressed().connect([this](int, double, double) {
    if (hayAnimaciones(*this)) presion_.adelante();
    else presion_.saltarA(1);
    seguirCuadros();
  });
  toque->signal_released().connect([this](int, double, double) {
    if (hayAnimaciones(*this)) presion_.atras();
    else presion_.saltarA(0);
    seguirCuadros();
    tocar();
  });
  mantenerConElWidget(*this, toque);
  // Kept in a member because the callback captures `this`.
  if (opciones_.reaparecer) escuchaDeReaparecer_ = opciones_.reaparecer->addListener([this] { reaparecer(); });
  reaparecer();
}

BotonMasConOpciones::~BotonMasConOpciones() {
  // The frame callback captures `this`, so it must stop before the members go.
  cuadro_.cancel();
  // The layer is the navigator's: it goes with the button, after this event.
  if (capa_ && navegadorVivo_) {
    CapaDelMenu* capa = capa_;
    capa_ = nullptr;
    // Reached only while the navigator is alive. The guard is withdrawn before the layer that
    // implements it is closed.
    navegador_->quitarGuardia(capa);
    navegador_->cerrar(*capa);
  }
}

void BotonMasConOpciones::reaparecer() {
  entrada_.empezar(hayAnimaciones(*this));
  seguirCuadros();
  queue_draw();
}

// The outcome depends on the menu's state: closed asks the owner for a menu, opening or open
// closes it, and closing turns it back to open.
void BotonMasConOpciones::tocar() {
  if (menu_.estado() == MenuDelBoton::Estado::cerrado) {
    if (!opciones_.alTocar) return;
    // An empty answer leaves the menu closed.
    if (std::optional<MenuMostrado> menu = opciones_.alTocar()) abrir(std::move(*menu));
    return;
  }
  if (menu_.haciaAbierto()) {
    cerrar();
    return;
  }
  // A closing menu still has its layer and its options, so nothing is built again and only the
  // direction changes.
  menu_.abrir(menu_.elementos(), hayAnimaciones(*this));
  rotular();
  seguirCuadros();
}

void BotonMasConOpciones::abrir(MenuMostrado menu) {
  Navegador* navegador = Navegador::de(*this);
  // These checks come before any member is changed, so a button that is not yet on screen simply
  // stays closed.
  if (!navegador || !get_realized() || !navegador->get_realized()) return;
  int x = 0, y = 0;
  if (!translate_coordinates(*navegador, 0, 0, x, y)) return;
  navegador_ = navegador;
  navegadorVivo_ = navegador->vida();
  const Gdk::Rectangle rectangulo(x, y, get_allocated_width(), get_allocated_height());
  // The caption counts as one more element: three options with a caption give 4.
  const int elementos = static_cast<int>(menu.opciones.size()) + (menu.rotulo ? 1 : 0);
  // Moved into the member before the layer is built: the layer reads it from there, and `elegir`
  // needs its callback later.
  mostrado_ = std::move(menu);
  // Opened before the layer exists, so the layer's drawing finds a menu already on its way.
  menu_.abrir(elementos, hayAnimaciones(*this));
  capa_ = Gtk::make_managed<CapaDelMenu>(*this, *mostrado_, rectangulo, navegador->get_allocated_width());
  OpcionesDeCapa o;
  // The navigator's own veil and its closing on an outside tap are turned off, because the layer
  // draws the veil and has to run its closing animation before it goes.
  o.modal = true;
  o.cierraAlTocarFuera = false;
  o.scrimTransparente = true;
  o.horizontal = Gtk::ALIGN_FILL;
  o.vertical = Gtk::ALIGN_FILL;
  spawn(navegador->abrir(zavilo::Capa::menu, *capa_, o), "[mi-tablero] ");
  // As its own guard the layer refuses to leave, and the refusal starts `cerrar`.
  navegador->ponerGuardia(*capa_, capa_);
  capa_->enfocarPrimera();
  rotular();
  seguirCuadros();
}

void BotonMasConOpciones::cerrar() {
  // A menu that is already closing ignores further requests, so several taps start one closing
  // only.
  if (!capa_ || !menu_.haciaAbierto()) return;
  // A true answer means there is no animation to wait for, and the layer goes at once.
  if (menu_.cerrar(hayAnimaciones(*this))) {
    terminarCierre();
    return;
  }
  rotular();
  seguirCuadros();
}

void BotonMasConOpciones::elegir(std::size_t indice) {
  // A second tap while the menu closes chooses nothing, since `cerrar` has already turned the
  // direction.
  if (!mostrado_ || !menu_.haciaAbierto()) return;
  // The sheet does not wait for the menu to close.
  std::function<void(std::size_t)> elegir = mostrado_->elegir;
  // The callback is copied out beforehand because, without animations, `cerrar` resets
  // `mostrado_`.
  cerrar();
  if (elegir) elegir(indice);
}

void BotonMasConOpciones::terminarCierre() {
  CapaDelMenu* capa = capa_;
  // Cleared before the navigator is called, so nothing that runs from there finds a layer on its
  // way out.
  capa_ = nullptr;
  mostrado_.reset();
  if (capa && navegadorVivo_) {
    navegador_->quitarGuardia(capa);
    navegador_->cerrar(*capa);
  }
  rotular();
  queue_draw();
}

void BotonMasConOpciones::rotular() {
  // The name follows the direction, not the end of the animation: it changes as soon as opening or
  // closing starts.
  get_accessible()->set_name(opciones_.etiqueta + (menu_.haciaAbierto() ? ", cerrar" : ", abrir"));
}

void BotonMasConOpciones::seguirCuadros() {
  // One callback serves all animations; one that starts while it runs simply joins it.
  if (cuadro_.isActive()) return;
  cuadro_ = cuadros_->cadaCuadro([this](std::int64_t ms) { alCuadro(ms); });
}

// Advances each animation before deciding whether to go on. The results are held in variables
// because a single chained condition would skip the later ones.
void BotonMasConOpciones::alCuadro(std::int64_t ms) {
  const bool entra = entrada_.avanzar(ms);
  presion_.en(ms);
  const bool cerrado = menu_.avanzar(ms);
  // Must come before `terminarCierre`, which clears `capa_`.
  const bool aprieta = capa_ && capa_->avanzar(ms);
  if (capa_) capa_->dibujar();
  if (cerrado) terminarCierre();
  queue_draw();
  // Read after a possible `terminarCierre`, so that a menu just closed no longer counts as
  // running.
  const MenuDelBoton::Estado estado = menu_.estado();
  const bool menuCorre = estado == MenuDelBoton::Estado::abriendo || estado == MenuDelBoton::Estado::cerrando;
  // With nothing left in motion the loop stops, and `seguirCuadros` starts it again when needed.
  if (!entra && !presion_.corre() && !menuCorre && !aprieta) cuadro_.cancel();
}

// The window's frames come only once the button is on screen: an entrance
// asked for before waits for them.
void BotonMasConOpciones::on_map() {
  ZonaActivable::on_map();
  seguirCuadros();
}

void BotonMasConOpciones::get_preferred_width_vfunc(int& minimo, int& natural) const { minimo = natural = kLado; }
void BotonMasConOpciones::get_preferred_height_vfunc(int& minimo, int& natural) const { minimo = natural = kLado; }

bool BotonMasConOpciones::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const ZaviloColors colores = coloresDelTema(*this);
  const double lado = kLado;
  // The press multiplies the entrance scale, so both can run together: a full press on a settled
  // button at scale 1 gives 0.9.
  const double escala = entrada_.escala() * (1 - 0.1 * std::clamp(presion_.valor(), 0.0, 1.0));
  cr->save();
  // The pivot is the button's centre, unlike the pills, which grow from a corner.
  cr->translate(lado / 2, lado / 2);
  cr->scale(escala, escala);
  cr->translate(-lado / 2, -lado / 2);
  // Grouped so that the disc and the plus fade as one picture.
  cr->push_group();
  pintarBotonMas(cr, lado, menu_.giro(), colores.primary, colores.ink, colores.onPrimary);
  cr->pop_group_to_source();
  cr->paint_with_alpha(entrada_.opacidad());
  cr->restore();
  // Others may still draw over it (a focus ring, a test waiting for a frame).
  return false;
}

// Shared by the button and its copy over the veil, so the two look alike at the same `giro`.
void pintarBotonMas(const Cairo::RefPtr<Cairo::Context>& cr, double lado, double giro, Argb primario, Argb tinta,
                    Argb sobrePrimario) {
  cr->save();
  // The disc takes on up to 14 percent of `tinta`; half a turn gives 7. Only the colour is
  // clamped: a `giro` above 1 still turns the plus further.
  usarColor(cr->cobj(), mezcla(primario, tinta, 0.14 * std::clamp(giro, 0.0, 1.0)));
  cr->arc(lado / 2, lado / 2, lado / 2, 0, 2 * M_PI);
  cr->fill();
  // With the origin at the centre, the rotation spins the plus in place and its arms can be given
  // as plus and minus `brazo`.
  cr->translate(lado / 2, lado / 2);
  cr->rotate(giro * MenuDelBoton::kGiroGrados * M_PI / 180);
  usarColor(cr->cobj(), sobrePrimario);
  cr->set_line_width(2.5);
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  // Each arm is 10 long whatever `lado` is, and the round caps add 1.25 at each end, so the plus
  // spans 22.5.
  const double brazo = 28.0 / 2 - 4;
  cr->move_to(-brazo, 0);
  cr->line_to(brazo, 0);
  cr->move_to(0, -brazo);
  cr->line_to(0, brazo);
  cr->stroke();
  cr->restore();
}

}  // namespace zavilo
