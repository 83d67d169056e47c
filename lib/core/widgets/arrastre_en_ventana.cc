/*
 * Drags a piece across a window by moving a picture of it in an overlay, while the real widget
 * stays in its place. A source's gesture runs through alEmpezar, alMover and alTerminar; the lift
 * comes from moving far enough or, for long-press pieces, from a timer. One lift exists at a time,
 * in enCurso_, with the pointer in window coordinates. destinoEn picks the target under the
 * pointer and sostener tells targets when they gain or lose the piece. terminar undoes the lift at
 * once but leaves the drop to an idle callback. Widgets held by pointer go through vigilar, so
 * their destruction clears those pointers.
 */
#include "core/widgets/arrastre_en_ventana.h"

#include <cmath>

#include <gdkmm/frameclock.h>
#include <glibmm/main.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "core/utils/curvas.h"
#include "core/widgets/lista_bajo_demanda.h"
#include "core/widgets/presion_larga.h"
#include "core/widgets/tablero_desplazable.h"
#include "core/widgets/vida_de_widgets.h"

namespace zavilo {
namespace {

// `widget`'s origin in its window's coordinates.
bool origenEnVentana(Gtk::Widget& widget, int& x, int& y) {
  Gtk::Widget* ventana = widget.get_toplevel();
  return ventana && widget.translate_coordinates(*ventana, 0, 0, x, y);
}

// The far edges are exclusive, so neighbours never both contain a point: a widget at x 100 and 50
// wide holds 149 but not 150. An unmapped widget contains nothing.
bool contiene(Gtk::Widget& widget, double x, double y) {
  int wx = 0, wy = 0;
  if (!widget.get_mapped() || !origenEnVentana(widget, wx, wy)) return false;
  return x >= wx && y >= wy && x < wx + widget.get_allocated_width() && y < wy + widget.get_allocated_height();
}

// Seen at (x, y): inside the widget and inside every scrolled view around it.
bool seVeEn(Gtk::Widget& widget, double x, double y) {
  if (!contiene(widget, x, y)) return false;
  for (Gtk::Widget* w = widget.get_parent(); w; w = w->get_parent())
    if (dynamic_cast<Gtk::ScrolledWindow*>(w) && !contiene(*w, x, y)) return false;
  return true;
}

// Counts ancestors, so of two nested targets the inner one has the larger number.
int profundidad(Gtk::Widget& widget) {
  int n = 0;
  for (Gtk::Widget* w = widget.get_parent(); w; w = w->get_parent()) ++n;
  return n;
}

// Lifted pieces, counted from the lift to the turn after they are let go.
int enElAire = 0;

}  // namespace

bool ArrastreEnVentana::piezaEnElAire() { return enElAire > 0; }

ArrastreEnVentana::ArrastreEnVentana(Gtk::Overlay& capa, TableroDesplazable* tablero)
    : capa_(capa), tablero_(tablero) {
  copia_.set_name("arrastre-copia");
  copia_.set_halign(Gtk::ALIGN_START);
  copia_.set_valign(Gtk::ALIGN_START);
  // A show_all on the window must not reveal the copy; only colocarCopia shows it.
  copia_.set_no_show_all(true);
  copia_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    if (foto_) {
      cr->set_source(foto_, 0, 0);
      cr->paint();
    }
    return true;
  });
  capa_.add_overlay(copia_);
  // The copy lies right under the pointer; without pass-through it would take the events meant for
  // the widgets below.
  capa_.set_overlay_pass_through(copia_, true);
  // When the board scrolls under a still pointer no motion event arrives, yet the target there may
  // be another one.
  if (tablero_) tablero_->alDesplazarBajoElPuntero([this] { reubicar(); });
}

ArrastreEnVentana::~ArrastreEnVentana() {
  // An idle callback left by terminar may still be queued; it checks this token before it touches
  // the object.
  vida_.dispose();
  if (aterrizaje_) copia_.remove_tick_callback(aterrizaje_);
  tecla_.disconnect();
  if (tablero_) tablero_->alDesplazarBajoElPuntero(nullptr);
  for (const auto& [widget, id] : alMorir_) g_signal_handler_disconnect(widget->gobj(), id);
}

void ArrastreEnVentana::vigilar(Gtk::Widget& widget) {
  // A widget can be source, target and lifted view at once, but needs a single handler, since
  // alDestruir clears every role.
  if (alMorir_.contains(&widget)) return;
  alMorir_[&widget] = g_signal_connect(widget.gobj(), "destroy", G_CALLBACK(&ArrastreEnVentana::alDestruir), this);
}

void ArrastreEnVentana::alDestruir(GtkWidget* widget, gpointer yo) {
  auto* self = static_cast<ArrastreEnVentana*>(yo);
  Gtk::Widget* envoltura = Glib::wrap(widget);
  // Forgetting the handler id here keeps the destructor from disconnecting from a widget that is
  // gone.
  self->alMorir_.erase(envoltura);
  self->destinos_.erase(envoltura);
  if (self->sostenido_ == envoltura) {
    // terminar looks up sostenido_ with at(), which would throw for a target already erased from
    // the map.
    self->sostenido_ = nullptr;
    self->lugar_.reset();
  }
  if (self->retenida_ == envoltura) self->retenida_ = nullptr;
  if (self->esperando_ == envoltura) {
    self->espera_.cancel();
    self->esperando_ = nullptr;
  }
  if (self->enCurso_ && self->enCurso_->pieza == envoltura) {
    // The piece went with a rebuild: what was lifted stays lifted until the
    // pointer lets go, but nothing can be put back on it.
    self->enCurso_->pieza = nullptr;
  }
  if (self->enCurso_ && self->enCurso_->vista == envoltura) self->enCurso_->vista = nullptr;
}

void ArrastreEnVentana::fuente(Gtk::EventBox& pieza, PiezaArrastrada carga, OpcionesDePieza opciones) {
  pieza.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON1_MOTION_MASK);
  auto gesto = Gtk::GestureDrag::create(pieza);
  gesto->set_button(GDK_BUTTON_PRIMARY);
  gesto->set_propagation_phase(Gtk::PHASE_BUBBLE);
  // Raw pointers on purpose: a RefPtr to the gesture inside its own handlers would keep it alive
  // for good.
  Gtk::EventBox* p = &pieza;
  Gtk::GestureDrag* g = gesto.get();
  gesto->signal_drag_begin().connect(
      [this, p, g, carga, opciones](double x, double y) { alEmpezar(*p, *g, carga, opciones, x, y); });
  gesto->signal_drag_update().connect([this, p, g, carga, opciones](double dx, double dy) {
    alMover(*p, *g, carga, opciones, dx, dy);
  });
  gesto->signal_drag_end().connect([this, p](double, double) { alTerminar(*p); });
  // An end and a cancel may both arrive for one press; the second finds no lift left and does
  // nothing.
  gesto->signal_cancel().connect([this, p](GdkEventSequence*) { alTerminar(*p); });
  mantenerConElWidget(pieza, gesto);
  vigilar(pieza);
}

void ArrastreEnVentana::destino(Gtk::Widget& zona, DestinoDeArrastre destino) {
  // Registering the same zone again replaces its earlier target.
  destinos_[&zona] = std::move(destino);
  vigilar(zona);
}

void ArrastreEnVentana::alEmpezar(Gtk::EventBox& pieza, Gtk::GestureDrag& gesto, const PiezaArrastrada& carga,
                                  const OpcionesDePieza& opciones, double x, double y) {
  if (enCurso_) return;
  // Relative to the piece, and kept until the press ends or is given up; an empty inicio_ means no
  // press that could still lift.
  inicio_ = {x, y};
  espera_.cancel();
  esperando_ = nullptr;
  if (!opciones.presionLarga) return;
  // The timer's callback holds references to the piece and its gesture, so alDestruir must know
  // whose timer to cancel.
  esperando_ = &pieza;
  espera_ = opciones.presionLarga->startTimer(PresionLarga::kEspera, [this, &pieza, &gesto, carga, opciones] {
    esperando_ = nullptr;
    if (!inicio_ || enCurso_) return;
    gesto.set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
    levantar(pieza, carga, opciones, inicio_->first, inicio_->second);
    // A held pointer sends no motion, so the copy has to be shown from here.
    colocarCopia();
    if (opciones.alLevantar) opciones.alLevantar();
  });
}

void ArrastreEnVentana::alMover(Gtk::EventBox& pieza, Gtk::GestureDrag& gesto,
                                const PiezaArrastrada& carga, const OpcionesDePieza& opciones, double dx,
                                double dy) {
  if (!enCurso_) {
    if (!inicio_) return;
    if (opciones.presionLarga) {
      // Held still it lifts on its timer; moved away it is someone else's.
      if (std::hypot(dx, dy) > PresionLarga::kHolgura) {
        espera_.cancel();
        esperando_ = nullptr;
        inicio_.reset();
        gesto.set_state(Gtk::EVENT_SEQUENCE_DENIED);
      }
      return;
    }
    // A piece that only moves sideways must also move more across than down: 30 across and 40 down
    // counts as 50 for a free piece, but does not lift a sideways one, which leaves vertical
    // scrolling alone.
    const bool lejos = opciones.soloHorizontal ? std::fabs(dx) > kUmbral && std::fabs(dx) > std::fabs(dy)
                                               : std::hypot(dx, dy) > kUmbral;
    if (!lejos) return;
    // The piece is ours now: the column around a card, the board's grip and
    // the card's own tap let go of this press.
    gesto.set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
    levantar(pieza, carga, opciones, inicio_->first, inicio_->second);
  }
  // Motion of another piece's gesture is ignored while the lifted one lives.
  if (enCurso_->pieza != &pieza && enCurso_->pieza) return;
  // Where the pointer is in the window, from the event itself: the piece may
  // have moved under it (a slot opening above it, the board scrolling).
  double rx = 0, ry = 0;
  int vx = 0, vy = 0;
  const GdkEvent* evento = gesto.get_last_event(gesto.get_current_sequence());
  Gtk::Widget* ventana = pieza.get_toplevel();
  if (!evento || !gdk_event_get_root_coords(evento, &rx, &ry) || !ventana || !ventana->get_window()) return;
  gdk_window_get_origin(ventana->get_window()->gobj(), &vx, &vy);
  // Root position less the window's origin: a pointer at 850 in a window that starts at 200 is at
  // x 650. A sideways piece keeps the y it had when lifted.
  enCurso_->x = rx - vx;
  if (!opciones.soloHorizontal) enCurso_->y = ry - vy;
  colocarCopia();
  // Here the piece's owner decides the copy's x: it receives the copy's left and top in window
  // coordinates and returns a window x, which is then made relative to the overlay. Motion looks
  // for no target in this case.
  if (opciones.alMoverse) {
    int cx = 0, cy = 0;
    if (origenEnVentana(capa_, cx, cy))
      copia_.set_margin_start(static_cast<int>(std::lround(opciones.alMoverse(enCurso_->x - enCurso_->agarreX, enCurso_->y - enCurso_->agarreY) - cx)));
  } else {
    sostener(destinoEn(enCurso_->x, enCurso_->y));
  }
  if (tablero_) tablero_->arrastrando(enCurso_->x, enCurso_->y, opciones.soloHorizontal);
  if (opciones.alArrastrar) opciones.alArrastrar(enCurso_->x, enCurso_->y);
}

void ArrastreEnVentana::levantar(Gtk::EventBox& pieza, const PiezaArrastrada& carga, const OpcionesDePieza& opciones,
                                 double x, double y) {
  // A copy still landing from the last drag would go on moving this one, then hide it and clear
  // its picture.
  if (aterrizaje_) {
    copia_.remove_tick_callback(aterrizaje_);
    aterrizaje_ = 0;
  }
  Gtk::Widget& vista = opciones.vista ? *opciones.vista : pieza;
  const int ancho = vista.get_allocated_width(), alto = vista.get_allocated_height();
  // Drawn before the view's opacity changes below, so the picture shows the view as it was. The
  // surface is at least one pixel each way, even for a view without size.
  foto_ = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, std::max(ancho, 1), std::max(alto, 1));
  auto pintor = Cairo::Context::create(foto_);
  gtk_widget_draw(vista.gobj(), pintor->cobj());
  copia_.set_size_request(ancho, alto);
  copia_.set_opacity(opciones.opacidadDeCopia);
  // Where it was grabbed, in the lifted view's coordinates.
  int px = 0, py = 0;
  // A piece at (12, 8) inside the view, grabbed at (5, 5), gives a grip of (17, 13).
  pieza.translate_coordinates(vista, 0, 0, px, py);
  enCurso_ = EnCurso{&pieza, &vista, carga, opciones, x + px, y + py};
  if (&vista != &pieza) vigilar(vista);
  // Matched by the decrement in terminar's idle callback, so every lift must end through terminar.
  ++enElAire;
  int ox = 0, oy = 0;
  origenEnVentana(vista, ox, oy);
  // The view's origin plus the grip is where the press began, so the copy first appears exactly
  // over the view.
  enCurso_->x = ox + enCurso_->agarreX;
  enCurso_->y = oy + enCurso_->agarreY;
  enCurso_->opacidadPrevia = vista.get_opacity();
  vista.set_opacity(opciones.opacidadEnSuLugar);
  // Its row must outlive scrolling it out of view: the press's window is
  // the piece's, and so is the release that drops it.
  for (Gtk::Widget* w = pieza.get_parent(); w; w = w->get_parent()) {
    if (auto* lista = dynamic_cast<FilasBajoDemanda*>(w)) {
      lista->retener(&pieza);
      retenida_ = w;
      // If the list is destroyed during the drag, retenida_ must be cleared before terminar calls
      // retener on it.
      vigilar(*w);
      break;
    }
  }
  if (auto* ventana = dynamic_cast<Gtk::Window*>(pieza.get_toplevel())) {
    // Connected ahead of the window's own handler, and Escape is consumed, so it cancels the drag
    // without also acting on the screen below.
    tecla_ = ventana->signal_key_press_event().connect(
        [this](GdkEventKey* evento) {
          if (evento->keyval != GDK_KEY_Escape) return false;
          cancelar();
          return true;
        },
        false);
  }
}

void ArrastreEnVentana::colocarCopia() {
  int cx = 0, cy = 0;
  if (!origenEnVentana(capa_, cx, cy)) return;
  // GTK margins cannot be negative, so the copy stops at the overlay's edge. With the overlay at
  // 50 and a grip of 30, a pointer at 120 gives 40, while one at 60 gives -20 and so 0.
  copia_.set_margin_start(std::max(0, static_cast<int>(std::lround(enCurso_->x - enCurso_->agarreX - cx))));
  copia_.set_margin_top(std::max(0, static_cast<int>(std::lround(enCurso_->y - enCurso_->agarreY - cy))));
  copia_.show();
}

ArrastreEnVentana::Sosten ArrastreEnVentana::destinoEn(double x, double y) const {
  Gtk::Widget* mejor = nullptr;
  int hondura = -1;
  for (const auto& [zona, destino] : destinos_) {
    // A target without an acepta function takes any piece.
    if (!seVeEn(*zona, x, y) || (destino.acepta && !destino.acepta(enCurso_->carga))) continue;
    // The innermost target wins; at equal depth the first one visited stays.
    if (const int p = profundidad(*zona); p > hondura) mejor = zona, hondura = p;
  }
  if (!mejor) return {};
  const LugaresDeDestino& lugares = destinos_.at(mejor).lugares;
  int zx = 0, zy = 0;
  // Without places, or with no position for the zone, the target is held as a whole. Otherwise the
  // point is passed relative to the zone, and the answer may still be no place.
  if (!lugares.en || !origenEnVentana(*mejor, zx, zy)) return {mejor, std::nullopt};
  return {mejor, lugares.en(enCurso_->carga, x - zx, y - zy)};
}

// Tells the old target first, then the new one. Going from place 2 to place 3 of one target sends
// only 3; going from place 2 to the target as a whole sends nullopt to its places, then true to
// the target.
void ArrastreEnVentana::sostener(Sosten nuevo) {
  if (nuevo.destino == sostenido_ && nuevo.lugar == lugar_) return;
  const auto destinoDe = [this](Gtk::Widget* zona) -> DestinoDeArrastre* {
    auto d = zona ? destinos_.find(zona) : destinos_.end();
    return d == destinos_.end() ? nullptr : &d->second;
  };
  DestinoDeArrastre* antes = destinoDe(sostenido_);
  DestinoDeArrastre* ahora = destinoDe(nuevo.destino);
  const bool mismo = antes && antes == ahora;
  if (antes) {
    // From one place to another of the same target, the places are told once.
    if (lugar_ && !(mismo && nuevo.lugar) && antes->lugares.alSostener) antes->lugares.alSostener(std::nullopt);
    if (!lugar_ && !(mismo && !nuevo.lugar) && antes->alSostener) antes->alSostener(false);
  }
  const bool yaSostenia = mismo && !lugar_ == !nuevo.lugar;
  sostenido_ = nuevo.destino;
  lugar_ = nuevo.lugar;
  if (!ahora) return;
  if (lugar_) {
    if (ahora->lugares.alSostener) ahora->lugares.alSostener(lugar_);
  } else if (!yaSostenia && ahora->alSostener) {
    ahora->alSostener(true);
  }
}

void ArrastreEnVentana::reubicar() {
  if (enCurso_) sostener(destinoEn(enCurso_->x, enCurso_->y));
}

void ArrastreEnVentana::alTerminar(Gtk::EventBox& pieza) {
  inicio_.reset();
  if (esperando_ == &pieza) {
    espera_.cancel();
    esperando_ = nullptr;
  }
  // An empty pieza means the lifted widget was destroyed, so the end of whichever gesture reports
  // next closes the drag.
  if (enCurso_ && (enCurso_->pieza == &pieza || !enCurso_->pieza)) terminar(true);
}

void ArrastreEnVentana::cancelar() {
  if (enCurso_) terminar(false);
}

void ArrastreEnVentana::terminar(bool soltar) {
  // The layout may have changed since the last motion, so the target is looked up once more before
  // it is used.
  if (soltar) reubicar();
  std::optional<DestinoDeArrastre> destino;
  // Copied, because the drop runs later and the target may be gone from the map by then. The place
  // is saved too, since sostener({}) clears both while it removes the highlight.
  if (soltar && sostenido_) destino = destinos_.at(sostenido_);
  const std::optional<int> lugar = lugar_;
  sostener({});
  if (retenida_) dynamic_cast<FilasBajoDemanda&>(*retenida_).retener(nullptr);
  retenida_ = nullptr;
  const PiezaArrastrada carga = enCurso_->carga;
  if (enCurso_->vista) enCurso_->vista->set_opacity(enCurso_->opacidadPrevia);
  const auto alFin = enCurso_->opciones.alTerminar;
  enCurso_.reset();
  // After Escape the button may still be down; without a start, further motion of that press
  // cannot lift the piece again.
  inicio_.reset();
  tecla_.disconnect();
  // Told whether the piece was let go or cancelled, it may return the window x where the copy
  // should glide; with none the copy vanishes at once.
  const std::optional<double> destinoDeCopia = alFin ? alFin(soltar) : std::nullopt;
  if (destinoDeCopia) {
    aterrizar(*destinoDeCopia);
  } else {
    copia_.hide();
    foto_.clear();
  }
  if (tablero_) tablero_->soltado();
  // After the gesture's own handlers: the drop rebuilds the board, and with
  // it the piece whose gesture is ending now.
  std::function<void()> alSoltar;
  // A piece over a place goes only to the places' handler, and one over the whole target only to
  // the target's. After a cancel there is no destino, so neither is called.
  if (destino && lugar && destino->lugares.alSoltar)
    alSoltar = [soltarEn = destino->lugares.alSoltar, carga, l = *lugar] { soltarEn(carga, l); };
  else if (destino && !lugar && destino->alSoltar)
    alSoltar = [soltarAqui = destino->alSoltar, carga] { soltarAqui(carga); };
  Glib::signal_idle().connect_once([this, token = vida_.token(), alSoltar] {
    // The counter belongs to no object, so it goes down even when this one has been destroyed;
    // otherwise piezaEnElAire would stay true.
    --enElAire;
    if (token && alSoltar) alSoltar();
    // The token is asked again because the drop just run may have destroyed this object. alAcabar_
    // also runs after a cancel.
    if (token && alAcabar_) alAcabar_();
  });
}

void ArrastreEnVentana::aterrizar(double x) {
  int cx = 0, cy = 0;
  const bool animar = Gtk::Settings::get_default()->property_gtk_enable_animations() && origenEnVentana(capa_, cx, cy);
  if (!animar) {
    copia_.hide();
    foto_.clear();
    return;
  }
  const double desde = copia_.get_margin_start(), hasta = x - cx;
  // Shared so that the time of the first frame survives between calls; counting from that frame
  // keeps a late start from skipping part of the glide.
  auto inicio = std::make_shared<std::optional<gint64>>();
  aterrizaje_ = copia_.add_tick_callback([this, desde, hasta, inicio](const Glib::RefPtr<Gdk::FrameClock>& reloj) {
    const gint64 ahora = reloj->get_frame_time();
    if (!*inicio) *inicio = ahora;
    // Frame time is in microseconds, so the glide lasts 180 ms: 90 ms after the first frame t is
    // 0.5, before easing.
    const double t = std::min(1.0, static_cast<double>(ahora - **inicio) / 180000.0);
    copia_.set_margin_start(static_cast<int>(std::lround(desde + (hasta - desde) * salidaCubica(t))));
    if (t < 1) return true;
    // Returning false removes the callback, so its id must be cleared or a later lift would remove
    // it twice.
    aterrizaje_ = 0;
    copia_.hide();
    foto_.clear();
    return false;
  });
}

}  // namespace zavilo
