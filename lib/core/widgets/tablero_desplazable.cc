/*
 * Runs a board that scrolls sideways over columns that scroll up and down. Columns register with
 * the nearest board above them when their hierarchy changes, and whichever of the two is destroyed
 * first clears the link. A column sees a wheel event first and keeps it or lets it pass to the
 * board. Wheel, keys and fling share one animated target; touchpad, grip and drag auto-scroll set
 * the position directly. A new position or layout also builds waiting pieces and wakes lazy
 * columns, those in view first and those in the margin from an idle call.
 */
#include "core/widgets/tablero_desplazable.h"

#include <algorithm>
#include <cmath>

#include <glibmm/main.h>
#include <sigc++/adaptors/track_obj.h>

#include "core/widgets/animaciones.h"
#include "core/widgets/color_del_tema.h"

namespace zavilo {
namespace {

constexpr int kAnchoDeDesvanecido = 28;
// In pixels: closer to its target than this, a smooth scroll jumps onto it and ends.
constexpr double kHolgura = 0.5;

// The adjustment's value is the view's near edge, so it ends one page before `upper`: 1500 with a
// page of 1000 gives 500. Content that fits gives 0.
double maximo(const Glib::RefPtr<Gtk::Adjustment>& ajuste) {
  return std::max(0.0, ajuste->get_upper() - ajuste->get_page_size());
}

double acotado(const Glib::RefPtr<Gtk::Adjustment>& ajuste, double valor) {
  return std::clamp(valor, ajuste->get_lower(), maximo(ajuste));
}

// Asks for the source device, since the event's own device may be the master pointer that stands
// for several.
bool esTouchpad(GdkEventScroll* evento) {
  GdkDevice* fuente = gdk_event_get_source_device(reinterpret_cast<GdkEvent*>(evento));
  return fuente && gdk_device_get_source(fuente) == GDK_SOURCE_TOUCHPAD;
}

// The wheel's movement in pixels along x and y.
std::pair<double, double> deltaDe(GdkEventScroll* evento) {
  switch (evento->direction) {
    case GDK_SCROLL_UP:
      return {0, -TableroDesplazable::kPasoDeRueda};
    case GDK_SCROLL_DOWN:
      return {0, TableroDesplazable::kPasoDeRueda};
    case GDK_SCROLL_LEFT:
      return {-TableroDesplazable::kPasoDeRueda, 0};
    case GDK_SCROLL_RIGHT:
      return {TableroDesplazable::kPasoDeRueda, 0};
    case GDK_SCROLL_SMOOTH:
      break;
  }
  // A mouse's smooth deltas count wheel steps and are scaled to pixels, so half a step gives half
  // of `kPasoDeRueda`; a touchpad's are used as pixels unchanged.
  const double escala = esTouchpad(evento) ? 1 : TableroDesplazable::kPasoDeRueda;
  return {evento->delta_x * escala, evento->delta_y * escala};
}

bool puedeBajar(const Glib::RefPtr<Gtk::Adjustment>& vertical) { return maximo(vertical) > 0; }

void pintarDesvanecido(Gtk::Widget& banda, const Cairo::RefPtr<Cairo::Context>& cr, bool izquierdo) {
  const Argb fondo = colorDelTema(banda, "background", ZaviloColors::light().background);
  const double ancho = banda.get_allocated_width();
  // The gradient runs from the board's outer edge inwards, opaque to transparent, so the right
  // band has its ends swapped.
  auto gradiente = Cairo::LinearGradient::create(izquierdo ? 0 : ancho, 0, izquierdo ? ancho : 0, 0);
  const double r = ((fondo >> 16) & 0xFF) / 255.0, g = ((fondo >> 8) & 0xFF) / 255.0, b = (fondo & 0xFF) / 255.0;
  gradiente->add_color_stop_rgba(0, r, g, b, 1);
  gradiente->add_color_stop_rgba(1, r, g, b, 0);
  cr->set_source(gradiente);
  cr->paint();
}

}  // namespace

// ---------------------------------------------------------------------------
// Column bodies

ScrollDeColumna::ScrollDeColumna() {
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Columns take the board's height and scroll inside it.
  set_vexpand(true);
  // The cards inside take the focus.
  set_can_focus(false);
}

ScrollDeColumna::~ScrollDeColumna() {
  // A board destroyed earlier has set `tablero_` to null, so this never reaches a dead one.
  if (tablero_) tablero_->olvidar(this);
}

bool ScrollDeColumna::puedeDesplazarse() const {
  // The const overload gives an adjustment to const, which `puedeBajar` does not take.
  return puedeBajar(const_cast<ScrollDeColumna*>(this)->get_vadjustment());
}

bool ScrollDeColumna::on_scroll_event(GdkEventScroll* evento) {
  // False lets the event go on up to the board, which then scrolls sideways.
  if (!TableroDesplazable::esRuedaDeColumna(get_vadjustment(), evento)) return false;
  Gtk::ScrolledWindow::on_scroll_event(evento);
  // At the column's ends nothing scrolls, and the board does not take over.
  return true;
}

void ScrollDeColumna::on_hierarchy_changed(Gtk::Widget* anterior) {
  Gtk::ScrolledWindow::on_hierarchy_changed(anterior);
  // After the base class, with the parents already changed. `tablero_` goes by reference, as the
  // board keeps its address.
  TableroDesplazable::reunir(*this, get_vadjustment(), tablero_);
}

ListaDeColumna::ListaDeColumna(Fabrica fabrica, double alturaEstimada)
    : ListaLigera(std::move(fabrica), alturaEstimada) {
  set_vexpand(true);
  set_can_focus(false);
  // The frame that shows a column pays only for the cards in view, and a
  // column builds none until its board sees it near its view.
  diferirMargen(true);
  dormir(true);
}

ListaDeColumna::~ListaDeColumna() {
  if (tablero_) tablero_->olvidar(this);
}

bool ListaDeColumna::on_scroll_event(GdkEventScroll* evento) {
  if (!TableroDesplazable::esRuedaDeColumna(vertical(), evento)) return false;
  ListaLigera::on_scroll_event(evento);
  return true;
}

void ListaDeColumna::on_hierarchy_changed(Gtk::Widget* anterior) {
  ListaLigera::on_hierarchy_changed(anterior);
  TableroDesplazable::reunir(*this, vertical(), tablero_);
}

// ---------------------------------------------------------------------------
// The board

TableroDesplazable::TableroDesplazable(std::unique_ptr<Cuadros> cuadros) : cuadros_(std::move(cuadros)) {
  // Without a frame source from the caller, the board's own widget drives the animations.
  if (!cuadros_) cuadros_ = std::make_unique<CuadrosDeWidget>(*this);
  set_name("tablero-desplazable");
  // The board scrolls only sideways; its height is the view's, which leaves vertical scrolling to
  // the columns.
  scroll_.set_policy(Gtk::POLICY_ALWAYS, Gtk::POLICY_NEVER);
  scroll_.set_overlay_scrolling(false);
  scroll_.set_can_focus(false);
  scroll_.set_hexpand(true);
  scroll_.set_vexpand(true);
  fondo_.set_name("tablero-fondo");
  fondo_.set_can_focus(true);
  fondo_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  fondo_.get_accessible()->set_name("Tablero");
  scroll_.add(fondo_);
  add(scroll_);

  const std::pair<Gtk::DrawingArea*, const char*> bandas[] = {{&desvanecidoIzquierdo_, "izquierda"},
                                                              {&desvanecidoDerecho_, "derecha"}};
  for (const auto& [banda, lado] : bandas) {
    const bool izquierdo = banda == &desvanecidoIzquierdo_;
    banda->set_name(std::string("tablero-desvanecido-") + lado);
    banda->set_size_request(kAnchoDeDesvanecido, -1);
    banda->set_halign(izquierdo ? Gtk::ALIGN_START : Gtk::ALIGN_END);
    banda->set_valign(Gtk::ALIGN_FILL);
    banda->set_margin_bottom(14);  // the scrollbar stays uncovered
    banda->set_opacity(0);
    banda->signal_draw().connect([banda, izquierdo](const Cairo::RefPtr<Cairo::Context>& cr) {
      pintarDesvanecido(*banda, cr, izquierdo);
      return true;
    });
    add_overlay(*banda);
    // Presses and wheel events over a fade reach the cards beneath it.
    set_overlay_pass_through(*banda, true);
  }

  // Connected before the default handler, so that a true from `alRueda` keeps the scrolled window
  // from scrolling by its own rules as well.
  scroll_.signal_scroll_event().connect(sigc::mem_fun(*this, &TableroDesplazable::alRueda), false);
  horizontal()->signal_changed().connect([this] { actualizarBordes(); });
  horizontal()->signal_value_changed().connect([this] {
    actualizarBordes();
    // A new layout builds them from on_size_allocate, where it can lay them out.
    if (!asignando_) construirCercanas();
    despertarColumnas();
  });
  // After the columns have their places: a new view, or new columns.
  scroll_.signal_size_allocate().connect([this](Gtk::Allocation&) { despertarColumnas(); });
  fondo_.signal_size_allocate().connect([this](Gtk::Allocation&) { despertarColumnas(); });
  // A release ends the auto-scroll but is not claimed, so other handlers still get it.
  signal_button_release_event().connect([this](GdkEventButton*) {
    soltado();
    return false;
  }, false);

  agarre_ = Gtk::GestureDrag::create(fondo_);
  agarre_->set_propagation_phase(Gtk::PHASE_BUBBLE);
  agarre_->signal_drag_begin().connect([this](double x, double y) { empezarAgarre(x, y); });
  agarre_->signal_drag_update().connect([this](double dx, double dy) { moverAgarre(dx, dy); });
  agarre_->signal_drag_end().connect([this](double, double) { soltarAgarre(); });
  // A cancelled grip gets no fling: with the flag cleared, `soltarAgarre` returns at once.
  agarre_->signal_cancel().connect([this](GdkEventSequence*) { agarrando_ = false; });
  show_all();
}

TableroDesplazable::~TableroDesplazable() {
  // Runs before the members are destroyed, so columns that go with the board, or outlive it, find
  // a null pointer and skip `olvidar`.
  for (const Columna& columna : columnas_) *columna.tablero = nullptr;
}

void TableroDesplazable::ponerContenido(Gtk::Widget& contenido, int margen) {
  if (Gtk::Widget* anterior = fondo_.get_child()) fondo_.remove();
  contenido.property_margin() = margen;
  contenido.set_halign(Gtk::ALIGN_START);
  contenido.set_valign(Gtk::ALIGN_FILL);
  fondo_.add(contenido);
  contenido.show();
}

TableroDesplazable* TableroDesplazable::de(Gtk::Widget& widget) {
  for (Gtk::Widget* w = widget.get_parent(); w; w = w->get_parent())
    if (auto* tablero = dynamic_cast<TableroDesplazable*>(w)) return tablero;
  return nullptr;
}

void TableroDesplazable::reunir(Gtk::Widget& columna, Glib::RefPtr<Gtk::Adjustment> vertical,
                                TableroDesplazable*& tablero) {
  // The search starts at the parent and may find none: a column taken out of its board is
  // forgotten there and left with null.
  TableroDesplazable* nuevo = de(columna);
  if (nuevo == tablero) return;
  if (tablero) tablero->olvidar(&columna);
  tablero = nuevo;
  // The address stored is that of the column's own member, so the column must call `olvidar`
  // before it dies.
  if (tablero) tablero->columnas_.push_back({&columna, std::move(vertical), &tablero});
}

void TableroDesplazable::olvidar(Gtk::Widget* columna) {
  std::erase_if(columnas_, [columna](const Columna& c) { return c.cuerpo == columna; });
}

bool TableroDesplazable::esRuedaDeColumna(const Glib::RefPtr<Gtk::Adjustment>& vertical, GdkEventScroll* evento) {
  // Equal movement on both axes counts as vertical and stays with the column.
  const auto [dx, dy] = deltaDe(evento);
  // Left to the board: Shift, a sideways wheel, or a column that fits.
  return !(evento->state & GDK_SHIFT_MASK) && std::fabs(dy) >= std::fabs(dx) && puedeBajar(vertical);
}

bool TableroDesplazable::cerca(Gtk::Widget& widget, double margen) {
  auto ajuste = horizontal();
  const double desde = ajuste->get_value(), hasta = desde + ajuste->get_page_size();
  int x = 0, y = 0;
  // Without a width the view is near nothing, and neither is a widget that does not share a window
  // with the background.
  if (hasta <= desde || !widget.translate_coordinates(fondo_, 0, 0, x, y)) return false;
  // Touching counts: with a value of 300, a page of 800 and no margin, a widget at 100 that is 200
  // wide ends at 300 and is near.
  return x + widget.get_allocated_width() >= desde - margen && x <= hasta + margen;
}

void TableroDesplazable::on_size_allocate(Gtk::Allocation& asignacion) {
  // The pieces' places are known only once laid out, and a piece built
  // inside a layout asks for one GTK no longer runs: the pieces that come
  // into the view are laid out again in the same pass.
  asignando_ = true;
  Gtk::Overlay::on_size_allocate(asignacion);
  if (construirCercanas()) Gtk::Overlay::on_size_allocate(asignacion);
  asignando_ = false;
}

void TableroDesplazable::construirAlAcercarse(Gtk::Widget& lugar, std::function<void()> construir) {
  // Tied to `lugar`: its destruction empties the slot, which tells `construirCercanas` that the
  // pointer beside it is dead.
  porConstruir_.push_back({&lugar, sigc::track_obj([construir = std::move(construir)] { construir(); }, lugar)});
}

bool TableroDesplazable::construirCercanas(bool conMargen) {
  bool alLado = false, construidas = false;
  // An index, not an iterator: `construir` may append to the vector and move its storage. After an
  // erase the same index holds the next piece, so it does not advance.
  for (std::size_t i = 0; i < porConstruir_.size();) {
    // A slot whose place is gone is empty, and its place not to be read.
    if (porConstruir_[i].construir.empty()) {
      porConstruir_.erase(porConstruir_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Gtk::Widget& lugar = *porConstruir_[i].lugar;
    if (!cerca(lugar, conMargen ? kMargenDeColumnas : 0)) {
      // Notes a piece outside the view but inside the margin, to be built later. With `conMargen`
      // this repeats the test that just failed, so the idle pass does not ask for another on its
      // account.
      alLado |= cerca(lugar, kMargenDeColumnas);
      ++i;
      continue;
    }
    // Out of the list first: building may ask for other pieces.
    const sigc::slot<void()> construir = std::move(porConstruir_[i].construir);
    porConstruir_.erase(porConstruir_.begin() + static_cast<std::ptrdiff_t>(i));
    construir();
    construidas = true;
  }
  if (alLado) acercarLuego();
  return construidas;
}

void TableroDesplazable::acercarLuego() {
  // Pieces just beyond the view are built and woken after the frame that
  // shows the ones in it, so that frame pays only for what it shows.
  if (margenEnEspera_) return;
  margenEnEspera_ = true;
  // Tied to the board, so the call is dropped if the board is destroyed before the loop is idle.
  Glib::signal_idle().connect_once(sigc::track_obj(
      [this] {
        margenEnEspera_ = false;
        construirCercanas(true);
        despertarColumnas(true);
      },
      *this));
}

void TableroDesplazable::despertarColumnas(bool conMargen) {
  // Before the first layout nothing is near, and every column with a place would be put to sleep.
  if (horizontal()->get_page_size() <= 0) return;
  bool enElMargen = false;
  for (const Columna& columna : columnas_) {
    auto* lista = dynamic_cast<ListaDeColumna*>(columna.cuerpo);
    int x = 0, y = 0;
    // One without a place yet is neither near nor far.
    if (!lista || !lista->translate_coordinates(fondo_, 0, 0, x, y)) continue;
    // Columns wake in the view (or the margin, when idle) and sleep only beyond twice the margin.
    // Between the two they keep their state, so scrolling back and forth around one limit does not
    // build and drop cards again and again.
    if (cerca(*lista, conMargen ? kMargenDeColumnas : 0)) lista->dormir(false);
    else if (cerca(*lista, kMargenDeColumnas)) enElMargen |= lista->dormida();
    else if (!cerca(*lista, 2 * kMargenDeColumnas)) lista->dormir(true);
  }
  if (enElMargen) acercarLuego();
}

bool TableroDesplazable::sinAnimaciones() const { return !hayAnimaciones(*this); }

// Wheel events that no column took.
bool TableroDesplazable::alRueda(GdkEventScroll* evento) {
  const bool touchpad = esTouchpad(evento);
  const auto [dx, dy] = deltaDe(evento);
  // A touchpad scrolls the board only by its sideways movement. For a wheel the larger axis
  // counts, so turning it down over the background moves the board right.
  const double delta = touchpad ? dx : (std::fabs(dx) > std::fabs(dy) ? dx : dy);
  auto ajuste = horizontal();
  if (delta == 0) return false;
  // Wheel steps start from the pending target, not from where the animation has got to, so quick
  // ones add up.
  const double base = touchpad || !objetivoSuave_ ? ajuste->get_value() : *objetivoSuave_;
  // At an end the event is not claimed, so an outer view may take it.
  if (acotado(ajuste, base + delta) == ajuste->get_value()) return false;
  if (touchpad) desplazarDirecto(delta);
  else desplazarPor(delta);
  return true;
}

void TableroDesplazable::desplazarDirecto(double delta) {
  // A smooth scroll left running would pull the board back towards its old target.
  pararSuave();
  auto ajuste = horizontal();
  ajuste->set_value(acotado(ajuste, ajuste->get_value() + delta));
}

void TableroDesplazable::desplazarPor(double delta) {
  auto ajuste = horizontal();
  // With the board at 100 on its way to 300, a further 120 makes the target 420, if the content
  // reaches that far.
  const double objetivo = acotado(ajuste, (objetivoSuave_ ? *objetivoSuave_ : ajuste->get_value()) + delta);
  if (sinAnimaciones()) {
    pararSuave();
    ajuste->set_value(objetivo);
    return;
  }
  objetivoSuave_ = objetivo;
  // A running animation picks up the new target by itself. A new one forgets the last frame's
  // time, or the pause since then would count as one huge step.
  if (!cuadroSuave_.isActive()) {
    ultimoCuadroSuave_.reset();
    cuadroSuave_ = cuadros_->cadaCuadro([this](std::int64_t ms) { alCuadroSuave(ms); });
  }
}

void TableroDesplazable::pararSuave() {
  objetivoSuave_.reset();
  cuadroSuave_.cancel();
}

void TableroDesplazable::alCuadroSuave(std::int64_t ms) {
  // The first frame has no earlier one to measure from and is taken as a sixtieth of a second.
  const double dt = ultimoCuadroSuave_ ? (ms - *ultimoCuadroSuave_) / 1000.0 : 1.0 / 60;
  ultimoCuadroSuave_ = ms;
  if (!objetivoSuave_ || agarrando_) return pararSuave();
  auto ajuste = horizontal();
  // Clamped again, as the content or the view may have changed size since the target was set.
  const double objetivo = acotado(ajuste, *objetivoSuave_);
  const double diferencia = objetivo - ajuste->get_value();
  if (std::fabs(diferencia) >= kHolgura) {
    const double tope = 5400 * dt;
    // Covers a share of what is left that depends on the time passed, so the pace is about the
    // same at any frame rate. At 1/60 s the share is some 31 %: 200 px away moves about 62. The
    // cap of 5400 px per second allows 90 in that frame, so 1000 px away moves 90, not 309.
    ajuste->set_value(ajuste->get_value() + std::clamp(diferencia * (1 - std::exp(-dt / 0.045)), -tope, tope));
    return;
  }
  if (diferencia != 0) ajuste->set_value(objetivo);
  pararSuave();
}

bool TableroDesplazable::on_key_press_event(GdkEventKey* evento) {
  if (evento->keyval == GDK_KEY_Right || evento->keyval == GDK_KEY_Left) {
    // The key is taken even at an end, where the target equals the current value.
    desplazarPor(evento->keyval == GDK_KEY_Right ? kPasoDeTecla : -kPasoDeTecla);
    return true;
  }
  return Gtk::Overlay::on_key_press_event(evento);
}

// ---------------------------------------------------------------------------
// The grip

void TableroDesplazable::empezarAgarre(double, double) {
  // Only presses on the background itself: columns and cards have their own.
  const GdkEvent* evento = agarre_->get_last_event(agarre_->get_current_sequence());
  GdkDevice* fuente = evento ? gdk_event_get_source_device(evento) : nullptr;
  const bool deMouse = fuente && gdk_device_get_source(fuente) == GDK_SOURCE_MOUSE;
  // The event's window tells a press on the background from one on a child with its own window. A
  // known device other than a mouse is refused, while an unknown one is accepted. Denying the
  // sequence leaves the press to others.
  if (!evento || evento->any.window != fondo_.get_window()->gobj() || (fuente && !deMouse)) {
    agarre_->set_state(Gtk::EVENT_SEQUENCE_DENIED);
    return;
  }
  pararSuave();
  fondo_.grab_focus();
  agarrando_ = true;
  // Each move is worked out from this value and the whole offset, so nothing is lost while the
  // pointer is past an end.
  inicioDelAgarre_ = horizontal()->get_value();
  ultimoDx_ = 0;
  velocidad_ = 0;
  ultimoMovimientoMs_ = g_get_monotonic_time() / 1000;
}

void TableroDesplazable::moverAgarre(double dx, double) {
  if (!agarrando_) return;
  const std::int64_t ahora = g_get_monotonic_time() / 1000;
  // In pixels per second: 12 px in 8 ms gives 1500. Two moves within one millisecond keep the
  // earlier speed, which avoids dividing by zero.
  if (ahora > ultimoMovimientoMs_) velocidad_ = (dx - ultimoDx_) * 1000.0 / (ahora - ultimoMovimientoMs_);
  ultimoMovimientoMs_ = ahora;
  ultimoDx_ = dx;
  auto ajuste = horizontal();
  // Subtracted, as the content follows the pointer: dragging right by 40 lowers the value by 40.
  ajuste->set_value(acotado(ajuste, inicioDelAgarre_ - dx));
}

void TableroDesplazable::soltarAgarre() {
  if (!agarrando_) return;
  // Released at -1000 px per second, the board aims 250 px further right; at 50 or less it stays
  // where it is.
  agarrando_ = false;
  // The fling: the board runs on a quarter of a second at the release speed.
  if (!sinAnimaciones() && std::fabs(velocidad_) > 50) desplazarPor(-velocidad_ * 0.25);
}

// ---------------------------------------------------------------------------
// Edge fades

void TableroDesplazable::actualizarBordes() {
  auto ajuste = horizontal();
  // More than one pixel must be hidden, so a fraction left over from rounding shows no fade.
  hayAntes_ = ajuste->get_value() - ajuste->get_lower() > 1;
  hayDespues_ = maximo(ajuste) - ajuste->get_value() > 1;
  desvanecidoIzquierdo_.set_opacity(hayAntes_ ? 1 : 0);
  desvanecidoDerecho_.set_opacity(hayDespues_ ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Auto-scroll while dragging

void TableroDesplazable::arrastrando(double x, double y, bool soloHorizontal) {
  // In the toplevel's coordinates. Only the position is stored here; the frames do the scrolling,
  // so it goes on while the pointer rests near an edge.
  posicion_ = {x, y};
  soloHorizontal_ = soloHorizontal;
  pararSuave();
  // Later moves of the same drag stop here, so the zones keep their state until `soltado` ends the
  // frames.
  if (cuadroAuto_.isActive()) return;
  ultimoCuadroAuto_.reset();
  zonaH_.reiniciar();
  zonaV_.reiniciar();
  cuadroAuto_ = cuadros_->cadaCuadro([this](std::int64_t ms) { alCuadroAuto(ms); });
}

void TableroDesplazable::soltado() {
  posicion_.reset();
  cuadroAuto_.cancel();
}

bool TableroDesplazable::mover(const Glib::RefPtr<Gtk::Adjustment>& ajuste, double delta) {
  const double objetivo = acotado(ajuste, ajuste->get_value() + delta);
  // False at an end, so the caller does not report a scroll that did not happen.
  if (objetivo == ajuste->get_value()) return false;
  ajuste->set_value(objetivo);
  return true;
}

const TableroDesplazable::Columna* TableroDesplazable::columnaBajo(double x, double y, double& arriba, double& alto) {
  Gtk::Widget* ventana = get_toplevel();
  for (const Columna& registrada : columnas_) {
    Gtk::Widget* columna = registrada.cuerpo;
    if (!columna->get_mapped() || !puedeBajar(registrada.vertical)) continue;
    int cx = 0, cy = 0;
    if (!columna->translate_coordinates(*ventana, 0, 0, cx, cy)) continue;
    const double ancho = columna->get_allocated_width();
    alto = columna->get_allocated_height();
    // Reaches 48 px above and below the column: one at 100 that is 400 high accepts 52 to 548.
    // `arriba` and `alto` are meant for use only when a column is returned, as `alto` is also
    // written for those passed over.
    if (x >= cx && x <= cx + ancho && y >= cy - 48 && y <= cy + alto + 48) {
      arriba = cy;
      return &registrada;
    }
  }
  return nullptr;
}

void TableroDesplazable::alCuadroAuto(std::int64_t ms) {
  // The first frame measures no time and so moves nothing; it only gives the next one a start.
  const double dt = ultimoCuadroAuto_ ? (ms - *ultimoCuadroAuto_) / 1000.0 : 0;
  ultimoCuadroAuto_ = ms;
  if (!posicion_ || !get_mapped()) return;
  int bx = 0, by = 0;
  if (!translate_coordinates(*get_toplevel(), 0, 0, bx, by)) return;
  const bool impulso = !sinAnimaciones();
  // From the toplevel's coordinates to the board's own.
  const double x = posicion_->first - bx, y = posicion_->second - by;
  const bool dentro = y >= 0 && y <= get_allocated_height();
  using namespace autodesplazamiento;

  // Above or below the board the intensity is 0, but the zone is still updated, so it learns that
  // the pointer left.
  const double intensidad = dentro ? intensidadEnBorde(x, get_allocated_width()) : 0;
  const double v = zonaH_.actualizar(ms, impulso, intensidad, x, dt);
  bool movido = v != 0 && dt > 0 && mover(horizontal(), v * kVelocidadDelTablero * dt);

  double arriba = 0, alto = 0;
  const Columna* columna =
      soloHorizontal_ || !dentro ? nullptr : columnaBajo(posicion_->first, posicion_->second, arriba, alto);
  if (!columna) {
    // Fed an intensity of 0 rather than skipped, for the same reason as the sideways zone.
    zonaV_.actualizar(ms, impulso, 0, 0, dt);
  } else {
    // May be negative or beyond `alto`, by up to 48 px, because of the reach in `columnaBajo`.
    const double yc = posicion_->second - arriba;
    const double vv = zonaV_.actualizar(ms, impulso, intensidadVertical(yc, alto), yc, dt, columna->cuerpo);
    if (vv != 0 && dt > 0 && mover(columna->vertical, vv * kVelocidadDeColumna * dt)) movido = true;
  }
  // The content moved under a pointer that may be still, so no motion event need follow; the
  // listener hears of it here, once per frame even if both axes moved.
  if (movido && avisoDeDesplazamiento_) avisoDeDesplazamiento_();
}

}  // namespace zavilo
