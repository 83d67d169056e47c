/*
 * Draws the trim strip and turns pointer and keyboard input into requests. Each handle reports
 * drags in pixels and arrow keys in steps; the strip converts them to milliseconds, and
 * `moverManija` works out the range to ask for. The strip never changes its own range: it calls
 * `alCambiar_`, and the picture moves only when the owner comes back through `mostrar`. Handles,
 * playhead and frames all take their positions from `geometria`, computed from the last allocated
 * width and the video's duration.
 */
#include "features/multimedia/presentation/widgets/tira_de_recorte.h"

#include <atk/atk.h>
#include <gdk/gdkkeysyms.h>
#include <gdkmm/general.h>
#include <gtkmm/cssprovider.h>

#include <algorithm>
#include <cmath>

#include "core/media/primer_cuadro.h"

namespace zavilo {
namespace {

// Width of the painted grip; the handle's box is wider, with 6 px left on the side of the range.
constexpr double kGrip = 16;

// Traces a rectangle with only its outer corners rounded, the left ones or the right ones. Cairo
// joins each arc to the previous point with a straight line, which supplies the missing sides.
void rectanguloRedondeado(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double w, double h,
                          bool izquierda) {
  const double r = 8;
  cr->begin_new_path();
  if (izquierda) {
    cr->arc(x + r, y + r, r, M_PI, 1.5 * M_PI);
    cr->line_to(x + w, y);
    cr->line_to(x + w, y + h);
    cr->arc(x + r, y + h - r, r, 0.5 * M_PI, M_PI);
  } else {
    cr->move_to(x, y);
    cr->arc(x + w - r, y + r, r, 1.5 * M_PI, 2 * M_PI);
    cr->arc(x + w - r, y + h - r, r, 0, 0.5 * M_PI);
    cr->line_to(x, y + h);
  }
  cr->close_path();
}

}  // namespace

ManijaDeRecorte::ManijaDeRecorte(bool laDeInicio, std::function<void(double)> alArrastrar,
                                 std::function<void(int)> alPaso)
    : laDeInicio_(laDeInicio), alArrastrar_(std::move(alArrastrar)), alPaso_(std::move(alPaso)) {
  set_name(laDeInicio ? "recorte-barra-inicio" : "recorte-barra-fin");
  set_can_focus(true);
  set_size_request(static_cast<int>(GeometriaDeTira::kCajaDeManija), static_cast<int>(GeometriaDeTira::kAlto));
  // A drawing area does not ask for these events by default; without the mask neither dragging nor
  // the arrow keys would reach the handlers.
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK | Gdk::KEY_PRESS_MASK);
  AtkObject* atk = gtk_widget_get_accessible(GTK_WIDGET(gobj()));
  atk_object_set_role(atk, ATK_ROLE_SLIDER);
  atk_object_set_name(atk, laDeInicio ? "Inicio del recorte" : "Fin del recorte");
  // The focus outline is painted in `on_draw`, so a focus change needs a redraw; false lets the
  // default handling continue.
  signal_focus_in_event().connect([this](GdkEventFocus*) { queue_draw(); return false; });
  signal_focus_out_event().connect([this](GdkEventFocus*) { queue_draw(); return false; });
}

// Assistive tools get the value and what a step either way would give; the tooltip shows only the
// value.
void ManijaDeRecorte::ponerValores(const std::string& valor, const std::string& mas, const std::string& menos) {
  AtkObject* atk = gtk_widget_get_accessible(GTK_WIDGET(gobj()));
  atk_object_set_description(atk, (valor + " (subir: " + mas + ", bajar: " + menos + ")").c_str());
  set_tooltip_text(valor);
}

void ManijaDeRecorte::ponerColores(Gdk::RGBA acento, Gdk::RGBA sobreAcento) {
  acento_ = acento;
  sobreAcento_ = sobreAcento;
  queue_draw();
}

void ManijaDeRecorte::on_realize() {
  Gtk::DrawingArea::on_realize();
  // The cursor belongs to the GDK window, which exists only once the base class has realized the
  // widget.
  get_window()->set_cursor(Gdk::Cursor::create(get_display(), "ew-resize"));
}

bool ManijaDeRecorte::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double alto = get_allocated_height();
  // The grip fills the 16 pixels outside the range, against its edge.
  const double x = laDeInicio_ ? GeometriaDeTira::kCajaDeManija - 6 - kGrip : 6;
  rectanguloRedondeado(cr, x, 0, kGrip, alto, laDeInicio_);
  Gdk::Cairo::set_source_rgba(cr, acento_);
  // Keeps the outline so that the focus ring can stroke it.
  cr->fill_preserve();
  if (has_focus()) {
    Gdk::Cairo::set_source_rgba(cr, sobreAcento_);
    cr->set_line_width(2);
    cr->stroke();
  }
  // Drops the kept outline; otherwise, without focus, the arrow's stroke would draw it as well.
  cr->begin_new_path();
  Gdk::Cairo::set_source_rgba(cr, sobreAcento_);
  cr->set_line_width(2);
  // `d` mirrors the arrow so that it points away from the range: "<" on the start handle, ">" on
  // the end one.
  const double cx = x + kGrip / 2, cy = alto / 2, d = laDeInicio_ ? 1 : -1;
  cr->move_to(cx + 2.5 * d, cy - 5);
  cr->line_to(cx - 2.5 * d, cy);
  cr->line_to(cx + 2.5 * d, cy + 5);
  cr->stroke();
  return true;
}

bool ManijaDeRecorte::on_key_press_event(GdkEventKey* evento) {
  if (evento->keyval == GDK_KEY_Left || evento->keyval == GDK_KEY_KP_Left) {
    alPaso_(-1);
    return true;
  }
  if (evento->keyval == GDK_KEY_Right || evento->keyval == GDK_KEY_KP_Right) {
    alPaso_(+1);
    return true;
  }
  // Other keys go to the base class, so Tab still moves the focus.
  return Gtk::DrawingArea::on_key_press_event(evento);
}

bool ManijaDeRecorte::on_button_press_event(GdkEventButton* evento) {
  if (evento->button != 1) return false;
  grab_focus();
  arrastrando_ = true;
  // Root coordinates, because the handle itself moves during the drag and an x relative to it
  // would shift along with it.
  ultimoX_ = evento->x_root;
  return true;
}

bool ManijaDeRecorte::on_motion_notify_event(GdkEventMotion* evento) {
  if (!arrastrando_) return false;
  // Measured from the previous event, not from the press: a pointer going 100, 104, 110 reports 4
  // and then 6.
  const double dx = evento->x_root - ultimoX_;
  ultimoX_ = evento->x_root;
  if (dx != 0) alArrastrar_(dx);
  return true;
}

bool ManijaDeRecorte::on_button_release_event(GdkEventButton*) {
  arrastrando_ = false;
  return true;
}

// Drags are converted with the geometry of that moment, so the same pixels mean more time on a
// longer video; an arrow key is 1000 ms at any width.
TiraDeRecorte::TiraDeRecorte(AlCambiar alCambiar, AlTocar alTocar)
    : alCambiar_(std::move(alCambiar)),
      alTocar_(std::move(alTocar)),
      acento_("#45ACF7"),
      sobreAcento_("#FFFFFF"),
      inicio_(true, [this](double dx) { mover(true, geometria().msDeArrastre(dx)); },
              [this](int n) { mover(true, n * 1000.0); }),
      fin_(false, [this](double dx) { mover(false, geometria().msDeArrastre(dx)); },
           [this](int n) { mover(false, n * 1000.0); }) {
  set_name("recorte");
  set_has_window(false);
  fondo_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  fondo_.signal_draw().connect(sigc::mem_fun(*this, &TiraDeRecorte::dibujar));
  fondo_.signal_button_release_event().connect(sigc::mem_fun(*this, &TiraDeRecorte::alSoltarEnCuadros));
  cabezal_.set_name("recorte-cabezal");
  // Added from back to front: frames, playhead, then the handles, which must stay on top to be
  // grabbed.
  put(fondo_, 0, 0);
  put(cabezal_, 0, 0);
  put(inicio_, 0, 0);
  put(fin_, 0, 0);
  auto estilo = Gtk::CssProvider::create();
  estilo->load_from_data("#recorte-cabezal { background: white; }");
  cabezal_.get_style_context()->add_provider(estilo, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The handles keep their own copies of the colours and have none from the strip until this call.
  ponerColores(acento_, sobreAcento_);
  show_all_children();
}

void TiraDeRecorte::get_preferred_height_vfunc(int& minimo, int& natural) const {
  minimo = natural = static_cast<int>(GeometriaDeTira::kAlto);
}

GeometriaDeTira TiraDeRecorte::geometria() const {
  return GeometriaDeTira{static_cast<double>(ancho_), datos_.duracion.count()};
}

void TiraDeRecorte::mostrar(Datos datos) {
  datos_ = std::move(datos);
  const std::int64_t t0 = datos_.tramo.desdeMs, t1 = datos_.tramo.hastaMs;
  // The announced neighbours match the 1000 ms of an arrow key.
  inicio_.ponerValores(decir(t0), decir(t0 + 1000), decir(t0 - 1000));
  fin_.ponerValores(decir(t1), decir(t1 + 1000), decir(t1 - 1000));
  colocar();
  fondo_.queue_draw();
}

void TiraDeRecorte::ponerColores(Gdk::RGBA acento, Gdk::RGBA sobreAcento) {
  acento_ = acento;
  sobreAcento_ = sobreAcento;
  inicio_.ponerColores(acento, sobreAcento);
  fin_.ponerColores(acento, sobreAcento);
  fondo_.queue_draw();
}

// Clamped to the video: with the start at 400 ms, the step down would be -600 and is given as 0.
std::string TiraDeRecorte::decir(std::int64_t ms) const {
  return formatoDeDuracion(Millis(std::clamp<std::int64_t>(ms, 0, datos_.duracion.count())));
}

// No result means there is nothing to ask for, and the owner is not called.
void TiraDeRecorte::mover(bool laDeInicio, double msDelta) {
  if (auto pedido = moverManija(laDeInicio, msDelta, datos_.tramo, datos_.duracion.count()))
    alCambiar_(pedido->first, pedido->second);
}

void TiraDeRecorte::on_size_allocate(Gtk::Allocation& caja) {
  Gtk::Fixed::on_size_allocate(caja);
  // `colocar` changes size requests and positions, which queue another layout; acting only on a
  // new width keeps that from repeating endlessly.
  if (ancho_ != caja.get_width()) {
    ancho_ = caja.get_width();
    colocar();
  }
}

void TiraDeRecorte::colocar() {
  const auto g = geometria();
  const int alto = static_cast<int>(GeometriaDeTira::kAlto);
  fondo_.set_size_request(std::max(1, ancho_), alto);
  move(inicio_, static_cast<int>(std::lround(g.izquierdaDeManija(true, datos_.tramo))), 0);
  move(fin_, static_cast<int>(std::lround(g.izquierdaDeManija(false, datos_.tramo))), 0);
  const std::int64_t pos = datos_.posicion.count();
  const bool visible = GeometriaDeTira::cabezalVisible(pos, datos_.tramo);
  cabezal_.set_size_request(visible ? 2 : 0, alto - 6);
  cabezal_.set_visible(visible);
  // Centres the 2 px playhead on its moment: for x = 120 it covers 119 to 121. Starting at 3 and 6
  // px shorter than the strip, it fits between the range's two borders.
  move(cabezal_, static_cast<int>(std::lround(g.x(pos) - 1)), 3);
}

bool TiraDeRecorte::alSoltarEnCuadros(GdkEventButton* evento) {
  // The event's x counts from the background's left edge, margin included, so the margin is taken
  // off to measure from the start of the track.
  const auto t = geometria().momentoDelToque(evento->x - GeometriaDeTira::kMargen);
  if (!t) return false;
  alTocar_(Millis(*t));
  return true;
}

// Paints in layers, each over the last: dark track, frames, shade outside the range, and the
// range's borders.
bool TiraDeRecorte::dibujar(const Cairo::RefPtr<Cairo::Context>& cr) {
  const auto g = geometria();
  const double alto = GeometriaDeTira::kAlto, m = GeometriaDeTira::kMargen, a = g.pista();
  cr->set_source_rgb(0.16, 0.17, 0.19);
  cr->rectangle(m, 0, a, alto);
  cr->fill();
  const int n = datos_.cantidadDeCuadros;
  // Slots are sized by the expected count, not by the frames received, so those already shown keep
  // their place as others arrive. A missing or undecodable frame leaves its slot dark.
  for (int i = 0; n > 0 && i < n && i < static_cast<int>(datos_.cuadros.size()); ++i) {
    auto cuadro = decodificarPrimerCuadro(datos_.cuadros[i]);
    if (!cuadro) continue;
    const double ancho = a / n, w = gdk_pixbuf_get_width(cuadro.get()), h = gdk_pixbuf_get_height(cuadro.get());
    // The larger scale fills the slot and the excess is cropped: a 160 by 90 frame in a 50 by 60
    // slot scales by 0.667 to about 107 by 60, losing some 28 px on each side.
    const double escala = std::max(ancho / w, alto / h);
    // Confines the clip and the transform to this frame; clips only ever shrink, so without the
    // restore the next slot would show nothing.
    cr->save();
    cr->rectangle(m + i * ancho, 0, ancho, alto);
    cr->clip();
    cr->translate(m + i * ancho + (ancho - w * escala) / 2, (alto - h * escala) / 2);
    cr->scale(escala, escala);
    gdk_cairo_set_source_pixbuf(cr->cobj(), cuadro.get(), 0, 0);
    cr->paint();
    cr->restore();
  }
  const double x0 = g.x(datos_.tramo.desdeMs), x1 = g.x(datos_.tramo.hastaMs);
  cr->set_source_rgba(0.07, 0.07, 0.08, 0.72);
  if (x0 > m) cr->rectangle(m, 0, x0 - m, alto);
  if (x1 < ancho_ - m) cr->rectangle(x1, 0, ancho_ - m - x1, alto);
  cr->fill();
  Gdk::Cairo::set_source_rgba(cr, acento_);
  // The width is held at 0 or more in case the end falls left of the start.
  cr->rectangle(x0, 0, std::max(0.0, x1 - x0), 3);
  cr->rectangle(x0, alto - 3, std::max(0.0, x1 - x0), 3);
  cr->fill();
  return true;
}

}  // namespace zavilo
