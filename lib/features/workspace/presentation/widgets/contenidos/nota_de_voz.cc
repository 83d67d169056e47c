/*
 * Draws a voice note and turns gestures on its waveform into seeks. Playback state comes in
 * through actualizar, called by the owner or from the notifier, and goes on to the strip through
 * mostrar; seeks travel the other way, from pointer or keys through freno_ to onSeek. While freno_
 * reports a drag, the strip shows the drag's position instead of the reported one. Progress is a
 * fraction from 0 to 1 throughout and becomes whole seconds by way of the duration.
 */
#include "features/workspace/presentation/widgets/contenidos/nota_de_voz.h"

#include <gtkmm/image.h>
#include <gtkmm/overlay.h>

#include <cmath>

#include "core/widgets/deslizador_accesible.h"
#include "features/workspace/presentation/widgets/contenidos/piezas.h"

namespace zavilo {

using contenidos::EstadoDeNota;

namespace {

constexpr double kAltoDelArea = 44;
// Drags start once the pointer moved this far sideways; smaller moves are taps.
constexpr double kUmbralDeArrastre = 4;

// Decides whether actualizar does anything at all, so a field that should refresh the note by
// itself has to be compared here. Exact equality suits the progress, as the question is whether
// the same report came twice, not whether two are close.
bool mismoEstado(const EstadoDeNota& a, const EstadoDeNota& b) {
  return a.reproduciendo == b.reproduciendo && a.cargando == b.cargando && a.progreso == b.progreso &&
         a.segundosReproducidos == b.segundosReproducidos && a.duracion == b.duracion;
}

}  // namespace

OndaDeVoz::OndaDeVoz(Clock& reloj, std::int64_t duracion, std::function<void(double)> buscar, Gtk::Widget* pie)
    : Glib::ObjectBase("ZaviloOndaDeVoz"), duracion_(duracion), freno_(reloj, std::move(buscar)) {
  set_name("onda-de-voz");
  set_visible_window(false);
  // Puts the event window over the children, so presses on the drawing and the time label arrive
  // here. The same goes for pie, which gets no pointer events of its own.
  set_above_child(true);
  // Key presses only arrive at a widget that can take the focus.
  set_can_focus(true);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON1_MOTION_MASK | Gdk::KEY_PRESS_MASK);
  // The slider runs from 0 to the duration in seconds; a negative duration is treated as 0 so the
  // range never turns upside down.
  comoDeslizador(*this, "Posición del audio",
                 {[this] { return static_cast<double>(segundosMostrados()); },
                  [this](double segundos) { return contenidos::textoDePosicion(std::llround(segundos), duracion_); },
                  0, static_cast<double>(std::max<std::int64_t>(duracion_, 0)),
                  static_cast<double>(contenidos::kSegundosPorPaso)});
  dibujo_.set_name("onda-dibujo");
  dibujo_.set_size_request(-1, static_cast<int>(kAltoDelArea));
  dibujo_.signal_draw().connect(sigc::mem_fun(*this, &OndaDeVoz::dibujar));
  columna_.pack_start(dibujo_, false, false);
  tiempo_.set_name("nota-tiempo");
  tiempo_.set_xalign(0);
  tiempo_.get_style_context()->add_class("zc-apagado");
  lineaDeTiempo_.set_size_request(-1, 16);
  lineaDeTiempo_.pack_start(tiempo_, true, true);
  if (pie) lineaDeTiempo_.pack_end(*pie, false, false);
  columna_.pack_start(lineaDeTiempo_, false, false);
  add(columna_);
  signal_realize().connect([this] {
    if (auto ventana = get_window()) ventana->set_cursor(Gdk::Cursor::create(get_display(), "pointer"));
  });
}

// The text is stored even during a drag, when the label belongs to alArrastrar, so that the
// release can put the latest report back.
void OndaDeVoz::mostrar(double progreso, const std::string& tiempo) {
  // Read before progreso_ changes, to tell afterwards whether the whole second moved. With 60
  // seconds, going from 0.5 to 0.51 stays at 30 and announces nothing; 0.52 gives 31 and does.
  const std::int64_t antes = segundosMostrados();
  progreso_ = std::clamp(progreso, 0.0, 1.0);
  textoDeTiempo_ = tiempo;
  if (!freno_.arrastre()) tiempo_.set_text(tiempo);
  dibujo_.queue_draw();
  if (segundosMostrados() != antes) avisarValor(*this);
}

double OndaDeVoz::progresoMostrado() const { return freno_.arrastre().value_or(progreso_); }

std::int64_t OndaDeVoz::segundosMostrados() const {
  // Rounds down, so a second counts once it is complete: 0.5 of 45 seconds is 22.
  return static_cast<std::int64_t>(std::floor(progresoMostrado() * std::max<std::int64_t>(duracion_, 0)));
}

double OndaDeVoz::fraccion(double x) const { return contenidos::fraccionEn(x, get_allocated_width()); }

bool OndaDeVoz::on_button_press_event(GdkEventButton* evento) {
  // A double click also sends its own event type after the plain presses; leaving it out keeps it
  // from restarting the gesture.
  if (evento->button != 1 || evento->type != GDK_BUTTON_PRESS) return false;
  inicioX_ = evento->x;
  arrastrando_ = false;
  // Claims the press, so the widgets around the strip don't act on it too.
  return true;
}

bool OndaDeVoz::on_motion_notify_event(GdkEventMotion* evento) {
  if (!inicioX_) return false;
  // Pressed at 100, a move to 103 is still a possible tap, and 104 starts the drag. The motion is
  // claimed either way.
  if (!arrastrando_ && std::abs(evento->x - *inicioX_) < kUmbralDeArrastre) return true;
  if (!arrastrando_) {
    // The first move past the threshold opens the drag with empezar and later ones go to mover, so
    // freno_ gets one start per gesture.
    arrastrando_ = true;
    freno_.empezar(fraccion(evento->x));
  } else {
    freno_.mover(fraccion(evento->x));
  }
  alArrastrar();
  return true;
}

bool OndaDeVoz::on_button_release_event(GdkEventButton* evento) {
  if (evento->button != 1 || !inicioX_) return false;
  // Ends the gesture for both outcomes; motion without a new press is ignored from here on.
  inicioX_.reset();
  if (arrastrando_) {
    arrastrando_ = false;
    // Let go before the label is restored: if the seek brings a report at once, textoDeTiempo_
    // already holds the new text when it is read.
    freno_.soltar();
    tiempo_.set_text(textoDeTiempo_);
    dibujo_.queue_draw();
  } else {
    // The pointer never got past the threshold, so this is a tap and seeks to where it was
    // released.
    freno_.tocar(fraccion(evento->x));
  }
  return true;
}

// Steps are counted from the position on screen. Keys without a meaning here go to the base class,
// so focus movement and the like keep working.
bool OndaDeVoz::on_key_press_event(GdkEventKey* evento) {
  std::optional<double> destino;
  switch (evento->keyval) {
    case GDK_KEY_Left: case GDK_KEY_KP_Left: case GDK_KEY_Down: case GDK_KEY_KP_Down:
      destino = contenidos::fraccionTrasPasos(progresoMostrado(), duracion_, -1);
      break;
    case GDK_KEY_Right: case GDK_KEY_KP_Right: case GDK_KEY_Up: case GDK_KEY_KP_Up:
      destino = contenidos::fraccionTrasPasos(progresoMostrado(), duracion_, 1);
      break;
    case GDK_KEY_Home: case GDK_KEY_KP_Home: destino = 0.0; break;
    case GDK_KEY_End: case GDK_KEY_KP_End: destino = 1.0; break;
    default: return Gtk::EventBox::on_key_press_event(evento);
  }
  // During a drag the key is swallowed without effect, so that keyboard and pointer don't seek
  // against each other.
  if (arrastrando_) return true;
  freno_.tocar(*destino);
  // Shown at once, so held or repeated keys go on from there; the player's
  // next report puts its own position back.
  const auto segundos = static_cast<std::int64_t>(std::floor(*destino * std::max<std::int64_t>(duracion_, 0)));
  mostrar(*destino, minutosYSegundos(segundos));
  return true;
}

// Makes the time label follow the drag: at 0.25 of an 80 second note it shows the time for second
// 20, whatever the player reports meanwhile.
void OndaDeVoz::alArrastrar() {
  const double f = freno_.arrastre().value_or(progreso_);
  tiempo_.set_text(minutosYSegundos(static_cast<std::int64_t>(std::floor(f * duracion_))));
  dibujo_.queue_draw();
}

// Paints the bars first and the knob last, so the knob lies on top. All of it is derived from
// progresoMostrado, so a redraw is enough to show a new position.
bool OndaDeVoz::dibujar(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double ancho = dibujo_.get_allocated_width();
  const double alto = contenidos::kAltoDeOnda;
  // Centres the wave by splitting the spare height of the area above and below it.
  const double arriba = (dibujo_.get_allocated_height() - alto) / 2;
  const Gdk::RGBA jugado = rgbaDelTema(dibujo_, "primary", contenidos::kGrisSinTema);
  Gdk::RGBA sinJugar = rgbaDelTema(dibujo_, "inkMuted", contenidos::kGrisSinTema);
  sinJugar.set_alpha(sinJugar.get_alpha() * 0.5);
  const double progreso = progresoMostrado();
  const bool arrastre = freno_.arrastre().has_value();
  for (int i = 0; i < static_cast<int>(contenidos::kAlturasDeOnda.size()); ++i) {
    const auto barra = contenidos::barraDeOnda(i, ancho, alto, progreso);
    // Share of this bar already played, used to blend each colour channel: 0 gives the unplayed
    // colour, 1 the played one and 0.25 a quarter of the way between. This makes the bar under the
    // knob change gradually.
    const double t = barra.reproducido;
    cr->set_source_rgba(sinJugar.get_red() + (jugado.get_red() - sinJugar.get_red()) * t,
                        sinJugar.get_green() + (jugado.get_green() - sinJugar.get_green()) * t,
                        sinJugar.get_blue() + (jugado.get_blue() - sinJugar.get_blue()) * t,
                        sinJugar.get_alpha() + (jugado.get_alpha() - sinJugar.get_alpha()) * t);
    const double r = barra.ancho / 2;
    const double y = arriba + barra.y;
    // Starts afresh so that cairo draws no line from an earlier point. The upper arc runs from pi
    // round to 0 over the top, the lower one back from 0 to pi, and closing the path adds the last
    // side of the capsule.
    cr->begin_new_sub_path();
    cr->arc(barra.x + r, y + r, r, M_PI, 0);
    cr->arc(barra.x + r, y + barra.alto - r, r, 0, M_PI);
    cr->close_path();
    cr->fill();
  }
  const double radio = contenidos::radioDelPulgar(arrastre);
  const double x = contenidos::xDelPulgar(progreso, ancho, arrastre);
  cr->set_source_rgba(jugado.get_red(), jugado.get_green(), jugado.get_blue(), jugado.get_alpha());
  cr->arc(x, arriba + alto / 2, radio, 0, 2 * M_PI);
  cr->fill();
  // The keyboard's focus rings the knob.
  if (has_visible_focus()) {
    cr->set_line_width(2);
    // The fill has used up the knob's path, so the ring needs its own arc, 3 pixels further out.
    cr->arc(x, arriba + alto / 2, radio + 3, 0, 2 * M_PI);
    cr->stroke();
  }
  return true;
}

// Puts the parts together and then applies the starting state directly with ponerBoton and
// mostrar. Going through actualizar would do nothing, because the state it compares with is
// already this one.
NotaDeVoz::NotaDeVoz(EntradasDeNota entradas) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0), e_(std::move(entradas)) {
  contenidos::instalarEstiloDeContenidos();
  set_name("nota-de-voz");
  set_size_request(static_cast<int>(e_.ancho), -1);
  set_valign(Gtk::ALIGN_START);
  set_margin_top(4);

  auto* avatar = Gtk::make_managed<Gtk::Overlay>();
  avatar->set_size_request(44, 44);
  // Without an avatar the overlay still keeps its 44 by 44 place and its badge.
  if (e_.avatar) avatar->add(*e_.avatar);
  auto* microfono = Gtk::make_managed<Gtk::Image>();
  microfono->set_from_icon_name("audio-input-microphone-symbolic", Gtk::ICON_SIZE_MENU);
  microfono->set_pixel_size(14);
  microfono->set_name("nota-microfono");
  microfono->get_style_context()->add_class("zc-microfono");
  if (e_.propio) microfono->get_style_context()->add_class("zc-propio");
  microfono->set_halign(Gtk::ALIGN_END);
  microfono->set_valign(Gtk::ALIGN_END);
  avatar->add_overlay(*microfono);
  avatar->set_valign(Gtk::ALIGN_START);
  pack_start(*avatar, false, false);

  centro_.set_size_request(44, 44);
  centro_.set_valign(Gtk::ALIGN_START);
  // With an upload control, the button and spinner are never packed, and ponerBoton leaves early
  // for the same reason.
  if (e_.controlDeEnvio) {
    e_.controlDeEnvio->set_valign(Gtk::ALIGN_CENTER);
    centro_.set_center_widget(*e_.controlDeEnvio);
  } else {
    spinner_.set_name("nota-cargando");
    spinner_.set_size_request(22, 22);
    // Keeps a show_all from above from revealing spinner and button together; only ponerBoton
    // decides which is visible.
    spinner_.set_no_show_all(true);
    boton_.set_name("nota-play-pausa");
    boton_.set_relief(Gtk::RELIEF_NONE);
    boton_.get_style_context()->add_class("zc-boton-apagado");
    boton_.set_size_request(44, 44);
    boton_.set_no_show_all(true);
    boton_.signal_clicked().connect([this] {
      // The state is read at the click, not when connecting. The callback is copied to a local so
      // it stays valid if the call ends up replacing or destroying what held it.
      auto accion = e_.estado.reproduciendo ? e_.onPause : e_.onPlay;
      if (accion) accion();
    });
    centro_.pack_start(spinner_, true, false);
    centro_.pack_start(boton_, true, false);
  }
  pack_start(centro_, false, false);

  Clock& reloj = e_.reloj ? *e_.reloj : Clock::system();
  onda_ = Gtk::make_managed<OndaDeVoz>(reloj, e_.estado.duracion,
                                       [this](double f) {
                                         if (e_.onSeek) e_.onSeek(f);
                                       },
                                       e_.pie);
  pack_start(*onda_, true, true, 4);
  // Both are needed: the notifier only says that something changed, and leer fetches the state.
  if (e_.fuente && e_.leer) {
    escucha_ = e_.fuente->addListener([this] { actualizar(e_.leer()); });
  }
  ponerBoton();
  onda_->mostrar(e_.estado.progreso, contenidos::textoDeTiempo(e_.estado));
}

// Repeated states end here. A report that only moves the progress leaves the button alone, so no
// new icon is built for it.
void NotaDeVoz::actualizar(const EstadoDeNota& estado) {
  if (mismoEstado(estado, e_.estado)) return;
  const bool otroBoton = estado.reproduciendo != e_.estado.reproduciendo || estado.cargando != e_.estado.cargando;
  // Stored before ponerBoton, which reads the state from e_ and not from the argument.
  e_.estado = estado;
  if (otroBoton) ponerBoton();
  onda_->mostrar(estado.progreso, contenidos::textoDeTiempo(estado));
}

// Shows exactly one of spinner and button, and runs the spinner's animation only while it is
// visible.
void NotaDeVoz::ponerBoton() {
  if (e_.controlDeEnvio) return;
  const bool sonando = e_.estado.reproduciendo;
  spinner_.set_visible(e_.estado.cargando);
  boton_.set_visible(!e_.estado.cargando);
  if (e_.estado.cargando) {
    spinner_.start();
  } else {
    spinner_.stop();
  }
  auto* icono = Gtk::make_managed<Gtk::Image>();
  icono->set_from_icon_name(sonando ? "media-playback-pause-symbolic" : "media-playback-start-symbolic",
                            Gtk::ICON_SIZE_DND);
  icono->set_pixel_size(32);
  boton_.set_image(*icono);
  // The button holds only an icon, so assistive technologies need its name, and it has to change
  // together with the icon.
  boton_.get_accessible()->set_name(sonando ? "Pausar" : "Reproducir");
}

}  // namespace zavilo
