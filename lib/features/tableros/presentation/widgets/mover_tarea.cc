/*
 * Builds a sheet as a coroutine that answers a row index, and slides one card sideways under the
 * pointer. During a swipe the drag handler writes the offset dx_, and after release volver brings
 * it back to 0 over frame ticks. Each write is followed by ponerFondo, which reacts to a change of
 * side, and by queue_allocate, which places the card at the new offset. Swipes, Alt+arrow keys and
 * accessible actions all end in mover, which only calls the caller's alMover: no task is changed
 * here.
 */
#include "features/tableros/presentation/widgets/mover_tarea.h"

#include <cmath>

#include <gdkmm/frameclock.h>
#include <glibmm/markup.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/media/superficie_de_imagen.h"
#include "core/navegacion/navegador.h"
#include "core/utils/curvas.h"
#include "core/widgets/acciones_accesibles.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/animaciones.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/pintura.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"

namespace zavilo {
namespace {

constexpr double kTomaDelArrastre = 8;  // px before a horizontal drag is a swipe
// In microseconds, the unit of the frame clock, so the card takes 0.2 s to come back.
constexpr gint64 kVueltaUs = 200000;

// Runs on the class structure, not on an instance, so the accessible type is set once for the
// whole widget type.
void comoClaseDeMovida(void* clase, void*) {
  gtk_widget_class_set_accessible_type(static_cast<GtkWidgetClass*>(clase),
                                       tipoAccesible("ZaviloAccesibleDeslizadorDeTarea", true, true));
}

// Escaping keeps a title such as "A & B" from being read as markup. The label is managed, so the
// caller must put it in a container that will own it.
Gtk::Label& rotulo(const std::string& texto, bool negrita) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(negrita ? "<b>" + Glib::Markup::escape_text(texto) + "</b>" : Glib::Markup::escape_text(texto));
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  label->set_xalign(0);
  label->get_style_context()->add_class("zavilo-tinta");
  return *label;
}

}  // namespace

// The hook has to be known before the widget's GType is registered, which is why this base stands
// ahead of Gtk::Fixed in DeslizadorDeTarea.
ConAccionesDeMovida::ConAccionesDeMovida() : Glib::ExtraClassInit(comoClaseDeMovida) {}

// The lists are taken by value, so they stay in the coroutine while the sheet is open; `contexto`
// is a reference and is read only before the wait. Without a navigator the answer is none, which a
// caller cannot tell from a dismissed sheet.
Task<std::optional<std::size_t>> mostrarHojaDeMovida(const Gtk::Widget& contexto, std::vector<LugarDeMovida> lugares,
                                                     std::vector<bool> actual, std::string tituloDeTarea) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  instalarEstilosDeTablero();
  const ZaviloColors colores = coloresDelTema(*navegador);
  auto* columna = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  columna->set_name("hoja-mover-tarea");
  columna->pack_start(asaDeHoja(), Gtk::PACK_SHRINK);
  Gtk::Label& titulo = rotulo("Mover a…", true);
  titulo.set_margin_start(20);
  titulo.set_margin_top(12);
  columna->pack_start(titulo, Gtk::PACK_SHRINK);
  Gtk::Label& tarea = rotulo(tituloDeTarea, false);
  tarea.get_style_context()->add_class("tablero-tenue");
  tarea.set_margin_start(20);
  tarea.set_margin_end(20);
  tarea.set_margin_bottom(8);
  columna->pack_start(tarea, Gtk::PACK_SHRINK);
  auto* filas = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (std::size_t i = 0; i < lugares.size(); ++i) {
    // `actual` may be shorter than `lugares`: with three places and one flag, rows 1 and 2 count
    // as not current and can be chosen.
    const bool esActual = i < actual.size() && actual[i];
    auto* fila = Gtk::make_managed<Gtk::Button>();
    fila->set_name("mover-a-" + std::to_string(i));
    fila->set_relief(Gtk::RELIEF_NONE);
    fila->get_style_context()->add_class("zavilo-plano");
    auto* contenido = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    contenido->set_margin_start(8);
    contenido->set_margin_end(8);
    contenido->pack_start(iconoDeTablero(lugares[i].icon, 20, colores.legible(lugares[i].color)), Gtk::PACK_SHRINK);
    contenido->pack_start(rotulo(lugares[i].label, false), Gtk::PACK_EXPAND_WIDGET);
    if (esActual) contenido->pack_start(iconoDeTablero("object-select-symbolic", 20, colores.primary), Gtk::PACK_SHRINK);
    fila->add(*contenido);
    fila->set_size_request(-1, 48);
    // An insensitive button emits no click, so the index of a current place is not answered from
    // its row.
    fila->set_sensitive(!esActual);
    // The check icon says nothing to a screen reader, so the name carries the state in words.
    fila->get_accessible()->set_name(lugares[i].label + (esActual ? ", actual" : ""));
    fila->signal_clicked().connect([fila, i] { cerrarSiSigueAbierta(*fila, i); });
    filas->pack_start(*fila, Gtk::PACK_SHRINK);
  }
  // Longer lists scroll inside the sheet, which stays within 80 % of the window.
  auto* desplazable = Gtk::make_managed<Gtk::ScrolledWindow>();
  desplazable->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  desplazable->set_propagate_natural_height(true);
  // A window 700 px high gives 560 - 96 = 464 px of rows. Below 240 px the subtraction would leave
  // less than 96, so the floor applies: at 200 px, 64 becomes 96.
  desplazable->set_max_content_height(std::max(96, navegador->get_allocated_height() * 80 / 100 - 96));
  desplazable->add(*filas);
  desplazable->set_margin_bottom(12);
  columna->pack_start(*desplazable, Gtk::PACK_EXPAND_WIDGET);
  columna->show_all();
  co_return co_await navegador->abrir<std::size_t>(Capa::hoja, hojaInferior(*columna),
                                                   {.horizontal = Gtk::ALIGN_FILL, .vertical = Gtk::ALIGN_END});
}

// regla_ reads opciones_, not the moved-from parameter, so opciones_ must stay declared before it
// in the class. The card goes into the Fixed after the backdrop.
DeslizadorDeTarea::DeslizadorDeTarea(Gtk::Widget& tarjeta, Opciones opciones)
    : Glib::ObjectBase("ZaviloDeslizadorDeTarea"),
      tarjeta_(tarjeta),
      opciones_(std::move(opciones)),
      regla_(opciones_.siguiente.has_value(), opciones_.anterior.has_value(), opciones_.habilitado) {
  set_name("task-swipe-" + opciones_.id);
  // A window of its own: a gesture sees only events that pass through a
  // widget with one, and the card may have none.
  set_has_window(true);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK | Gdk::TOUCH_MASK |
             Gdk::KEY_PRESS_MASK);
  put(fondo_, 0, 0);
  put(tarjeta_, 0, 0);
  fondo_.set_no_show_all(true);
  // Key presses arrive only with focus, so a card that cannot slide stays out of the Tab order.
  set_can_focus(regla_.desliza());
  std::vector<AccionAccesible> acciones;
  // `siguiente` is dereferenced without a check of its own: this relies on the rule allowing a
  // side only when that side has a place. The same holds for `anterior` below.
  if (regla_.haciaLaDerecha()) {
    const std::string nombre = opciones_.prefijoSiguiente + " " + opciones_.siguiente->label;
    acciones.push_back({nombre, nombre, nullptr, [this] { mover(SentidoDeMovida::siguiente); }});
  }
  if (regla_.haciaLaIzquierda()) {
    const std::string nombre = opciones_.prefijoAnterior + " " + opciones_.anterior->label;
    acciones.push_back({nombre, nombre, nullptr, [this] { mover(SentidoDeMovida::anterior); }});
  }
  ponerAccionesAccesibles(*this, std::move(acciones));
  if (regla_.desliza()) {
    arrastre_ = Gtk::GestureDrag::create(*this);
    // Ahead of the card, which keeps its taps until the drag turns sideways.
    arrastre_->set_propagation_phase(Gtk::PHASE_CAPTURE);
    arrastre_->signal_drag_begin().connect([this](double, double) {
      tomado_ = false;
      // A spring-back still running would write dx_ against the new drag. The exchange also zeroes
      // the id, so a removed callback is not removed twice.
      if (tic_) remove_tick_callback(std::exchange(tic_, 0));
    });
    arrastre_->signal_drag_update().connect([this](double x, double y) {
      if (!tomado_) {
        // An offset of (10, 4) claims the gesture; (6, 0) is too short and (10, 12) is mostly
        // vertical, so both leave the events to the card. The test runs again at each motion until
        // it passes.
        if (std::abs(x) < kTomaDelArrastre || std::abs(x) < std::abs(y)) return;
        tomado_ = true;
        arrastre_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
      }
      // x is the whole distance from the press, not a step since the last event, so the offset is
      // replaced rather than added to.
      dx_ = regla_.desplazamiento(x);
      ponerFondo();
      queue_allocate();
    });
    arrastre_->signal_drag_end().connect([this](double x, double) {
      if (!tomado_) return;
      tomado_ = false;
      // Decided from the pointer's raw distance and the present width, not from dx_, which the
      // rule may have altered.
      const std::optional<SentidoDeMovida> sentido = regla_.alSoltar(x, get_allocated_width());
      volver();
      // Comes last, once the return has been set up: the caller's code may rebuild the board, and
      // nothing here touches the widget afterwards.
      if (sentido) mover(*sentido);
    });
  }
  show_all();
}

void DeslizadorDeTarea::mover(SentidoDeMovida sentido) {
  if (opciones_.alMover) opciones_.alMover(sentido);
}

// The start-to-end side shows the next place (the previous one when there
// is no next); the other side shows the previous place.
void DeslizadorDeTarea::ponerFondo() {
  // Called at every motion and tick, so it works by sign alone: going from 12 to 40 px returns at
  // once, while crossing from 12 to -5 rebuilds the contents.
  const int sentido = dx_ > 0 ? 1 : dx_ < 0 ? -1 : 0;
  if (sentido == sentidoDelFondo_) return;
  sentidoDelFondo_ = sentido;
  for (Gtk::Widget* hijo : fondo_.get_children()) {
    fondo_.remove(*hijo);
    delete hijo;
  }
  const std::optional<LugarDeMovida>& lugar =
      sentido > 0 ? (opciones_.siguiente ? opciones_.siguiente : opciones_.anterior) : opciones_.anterior;
  if (sentido == 0 || !lugar) {
    fondo_.hide();
    return;
  }
  const Argb color = coloresDelTema(*this).legible(lugar->color);
  Gtk::Image& icono = iconoDeTablero(lugar->icon, 20, color);
  Gtk::Label& texto = rotulo(lugar->label, true);
  fondo_.set_margin_start(16);
  fondo_.set_margin_end(16);
  if (sentido > 0) {
    fondo_.pack_start(icono, Gtk::PACK_SHRINK);
    fondo_.pack_start(texto, Gtk::PACK_SHRINK);
    fondo_.set_halign(Gtk::ALIGN_START);
  } else {
    fondo_.pack_end(icono, Gtk::PACK_SHRINK);
    fondo_.pack_end(texto, Gtk::PACK_SHRINK);
  }
  fondo_.show_all();
}

// With animations off, or with no offset to undo, the card goes to rest at once and no tick is
// installed.
void DeslizadorDeTarea::volver() {
  if (!hayAnimaciones(*this) || dx_ == 0) {
    dx_ = 0;
    ponerFondo();
    queue_allocate();
    return;
  }
  const double desde = dx_;
  // Shared with the callback and set at its first tick, so time counts from the first frame shown.
  // 100000 µs later t is 0.5; from 200000 on it stays at 1.
  auto inicio = std::make_shared<gint64>(0);
  tic_ = add_tick_callback([this, desde, inicio](const Glib::RefPtr<Gdk::FrameClock>& reloj) {
    const gint64 ahora = reloj->get_frame_time();
    if (*inicio == 0) *inicio = ahora;
    const double t = std::min(1.0, static_cast<double>(ahora - *inicio) / kVueltaUs);
    dx_ = desde * (1 - curvaEaseOut(t));
    // Sets an exact 0, so that ponerFondo sees no side and no remainder of the curve is left.
    if (t >= 1) dx_ = 0;
    ponerFondo();
    queue_allocate();
    if (t < 1) return true;
    // Returning false removes the callback, so the id is cleared first; otherwise the next drag
    // would try to remove it again.
    tic_ = 0;
    return false;
  });
}

// Size requests are passed on to the card and leave dx_ out, so a swipe does not disturb the
// layout around it.
Gtk::SizeRequestMode DeslizadorDeTarea::get_request_mode_vfunc() const { return tarjeta_.get_request_mode(); }

void DeslizadorDeTarea::get_preferred_width_vfunc(int& minimo, int& natural) const {
  tarjeta_.get_preferred_width(minimo, natural);
}

void DeslizadorDeTarea::get_preferred_height_vfunc(int& minimo, int& natural) const {
  tarjeta_.get_preferred_height(minimo, natural);
}

void DeslizadorDeTarea::get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const {
  tarjeta_.get_preferred_height_for_width(ancho, minimo, natural);
}

// Does not chain up to Gtk::Fixed, which would put the card back at its fixed position; the
// allocation and the window's move are therefore done here.
void DeslizadorDeTarea::on_size_allocate(Gtk::Allocation& area) {
  set_allocation(area);
  if (get_realized()) get_window()->move_resize(area.get_x(), area.get_y(), area.get_width(), area.get_height());
  // Children stand in this widget's own window.
  if (fondo_.get_visible()) {
    int minimo = 0, natural = 0;
    fondo_.get_preferred_height(minimo, natural);
    Gtk::Allocation deFondo(0, (area.get_height() - natural) / 2, area.get_width(), natural);
    fondo_.size_allocate(deFondo);
  }
  // The card keeps its full width and is only shifted: 300 px wide at dx_ 40.6, it spans 41 to
  // 341, and on_draw clips the overhang.
  Gtk::Allocation deTarjeta(static_cast<int>(std::lround(dx_)), 0, area.get_width(), area.get_height());
  tarjeta_.size_allocate(deTarjeta);
}

bool DeslizadorDeTarea::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double ancho = get_allocated_width(), alto = get_allocated_height();
  cr->save();
  trazarRectanguloRedondeado(cr, 0, 0, ancho, alto, opciones_.radio);
  cr->clip();
  if (sentidoDelFondo_ != 0) {
    const auto& lugar = sentidoDelFondo_ > 0 ? (opciones_.siguiente ? opciones_.siguiente : opciones_.anterior)
                                             : opciones_.anterior;
    const ZaviloColors colores = coloresDelTema(*this);
    // The opaque surface goes first, so the 22 % tint blends with the theme's colour and not with
    // what lies behind the widget.
    usarColor(cr->cobj(), colores.surface, 1);
    cr->paint();
    if (lugar) {
      usarColor(cr->cobj(), lugar->color, 0.22);
      cr->paint();
    }
    propagate_draw(fondo_, cr);
  }
  propagate_draw(tarjeta_, cr);
  cr->restore();
  // Drawn after the restore, so the rounded clip does not cut the focus ring.
  if (has_focus()) get_style_context()->render_focus(cr, 0, 0, ancho, alto);
  return true;
}

// Alt is required, and a side the rule does not allow falls through to Gtk::Fixed, leaving plain
// arrows to ordinary focus movement.
bool DeslizadorDeTarea::on_key_press_event(GdkEventKey* evento) {
  if ((evento->state & GDK_MOD1_MASK) != 0) {
    if (evento->keyval == GDK_KEY_Right && regla_.haciaLaDerecha()) return mover(SentidoDeMovida::siguiente), true;
    if (evento->keyval == GDK_KEY_Left && regla_.haciaLaIzquierda()) return mover(SentidoDeMovida::anterior), true;
  }
  return Gtk::Fixed::on_key_press_event(evento);
}

}  // namespace zavilo
