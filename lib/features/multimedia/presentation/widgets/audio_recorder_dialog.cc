/*
 * Builds a panel that counts seconds and returns the count when its stop button is pressed. The
 * first map starts a periodic tick; each tick raises segundos_ and calls mostrarSegundos, which
 * refreshes the label and microphone and queues a redraw of the bars. segundos_ is the single
 * source for all three and for the answer. Both stopping and unmapping cancel the tick.
 */
#include "features/multimedia/presentation/widgets/audio_recorder_dialog.h"

#include <gdkmm/cursor.h>
#include <gdkmm/rgba.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/utils/textos_de_medida.h"
#include "core/widgets/color_del_tema.h"
#include "features/multimedia/presentation/grabadora_simulada.h"
#include "features/multimedia/presentation/widgets/capa_pequena.h"

namespace zavilo {

namespace {

// The tick adds exactly 1 to segundos_, so the count is in seconds only while this period is 1000
// ms.
constexpr Millis kTic{1000};
constexpr int kAnchoAncho = 340;
// Left free on each side of a bar, so neighbouring bars are 3 pixels apart.
constexpr double kEspacioDeBarra = 1.5;

// The panel's own look, in the theme's named colours, so it follows a theme
// switch like everything else.
constexpr const char* kEstilo = R"css(
.zavilo-grabadora { background-color: @surface; border: 1px solid alpha(@red, 0.6); border-radius: 18px;
                    box-shadow: 0 6px 18px rgba(0, 0, 0, 0.18); padding: 14px 16px; }
.zavilo-grabadora .zavilo-rotulo { font-size: 11px; font-weight: 700; letter-spacing: 1.5px; color: @inkMuted; }
.zavilo-grabadora .zavilo-leyenda { font-style: italic; font-size: 12.5px; color: @inkMuted; }
.zavilo-grabadora .zavilo-tiempo { font-size: 12.5px; font-weight: 600; color: @error; }
.zavilo-grabadora .zavilo-encendido { color: @red; }
.zavilo-grabadora .zavilo-apagado { color: @inkMuted; }
.zavilo-grabadora button.zavilo-parar { background-image: none; background-color: alpha(@red, 0.14); color: @red;
                                        border: none; border-radius: 999px; min-width: 44px; min-height: 44px; }
)css";

void clase(Gtk::Widget& widget, const char* nombre) { widget.get_style_context()->add_class(nombre); }

}  // namespace

// The clock is kept by reference and must outlive the panel.
AudioRecorderDialog::AudioRecorderDialog(Clock& clock) : Gtk::Box(Gtk::ORIENTATION_VERTICAL), clock_(clock) {
  set_name("grabadora-de-audio");
  estilo_ = Gtk::CssProvider::create();
  estilo_->load_from_data(kEstilo);
  // A provider added to a style context styles that widget alone, not its children, so each widget
  // that uses the rules needs its own. niveles_ is absent because it is painted by hand in
  // dibujarNiveles.
  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{&tarjeta_, &titulo_, &microfono_, &leyenda_, &tiempo_, &parar_}) {
    w->get_style_context()->add_provider(estilo_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  clase(tarjeta_, "zavilo-grabadora");

  titulo_.set_text("GRABADORA DE AUDIO");
  titulo_.set_halign(Gtk::ALIGN_START);
  clase(titulo_, "zavilo-rotulo");

  microfono_.set_from_icon_name("audio-input-microphone-symbolic", Gtk::ICON_SIZE_BUTTON);
  microfono_.set_pixel_size(26);
  microfono_.set_name("grabadora-microfono");

  niveles_.set_size_request(-1, GrabadoraSimulada::kAltoDeLaFranja);
  niveles_.set_name("grabadora-niveles");
  niveles_.signal_draw().connect(sigc::mem_fun(*this, &AudioRecorderDialog::dibujarNiveles));

  leyenda_.set_text("Grabando nota de voz…");
  leyenda_.set_ellipsize(Pango::ELLIPSIZE_END);
  leyenda_.set_lines(1);
  // The line gives way to the panel's width instead of widening it.
  leyenda_.set_max_width_chars(1);
  leyenda_.set_xalign(0);
  clase(leyenda_, "zavilo-leyenda");
  tiempo_.set_name("grabadora-tiempo");
  clase(tiempo_, "zavilo-tiempo");

  auto* icono = Gtk::make_managed<Gtk::Image>();
  icono->set_from_icon_name("media-playback-stop-symbolic", Gtk::ICON_SIZE_BUTTON);
  icono->set_pixel_size(28);
  parar_.set_image(*icono);
  parar_.set_name("grabadora-parar");
  parar_.set_tooltip_text("Detener y enviar");
  parar_.get_accessible()->set_name("Detener y enviar");
  parar_.set_valign(Gtk::ALIGN_CENTER);
  clase(parar_, "zavilo-parar");
  parar_.signal_clicked().connect([this] { _stopAndSend(); });
  // Returning false here and on leave lets the button's own crossing handlers run, which keep its
  // hover look.
  parar_.signal_enter_notify_event().connect([this](GdkEventCrossing*) {
    if (auto ventana = parar_.get_window()) ventana->set_cursor(Gdk::Cursor::create(get_display(), "pointer"));
    return false;
  });
  parar_.signal_leave_notify_event().connect([this](GdkEventCrossing*) {
    if (auto ventana = parar_.get_window()) ventana->set_cursor();
    return false;
  });

  auto* pie = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  pie->pack_start(leyenda_, Gtk::PACK_EXPAND_WIDGET);
  pie->pack_end(tiempo_, Gtk::PACK_SHRINK);
  auto* columna = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  columna->pack_start(niveles_, Gtk::PACK_SHRINK);
  columna->pack_start(*pie, Gtk::PACK_SHRINK);
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  fila->pack_start(microfono_, Gtk::PACK_SHRINK);
  fila->pack_start(*columna, Gtk::PACK_EXPAND_WIDGET);
  fila->pack_start(parar_, Gtk::PACK_SHRINK);

  tarjeta_.pack_start(titulo_, Gtk::PACK_SHRINK);
  tarjeta_.pack_start(*fila, Gtk::PACK_SHRINK);
  pack_start(tarjeta_, Gtk::PACK_SHRINK);
  // Fills in the time and the microphone's class for second 0, so the panel is complete before the
  // first tick.
  mostrarSegundos();
  show_all();
}

void AudioRecorderDialog::on_map() {
  Gtk::Box::on_map();
  // A widget can be mapped more than once; the flag keeps a later map from setting the count back
  // to 0.
  if (!empezo_) {
    empezo_ = true;
    _start();
  }
}

void AudioRecorderDialog::on_unmap() {
  // No longer shown: the count stops here, never outliving the panel.
  tic_.cancel();
  Gtk::Box::on_unmap();
}

void AudioRecorderDialog::_start() {
  segundos_ = 0;
  mostrarSegundos();
  tic_.cancel();
  tic_ = clock_.startPeriodic(kTic, [this] {
    // A tick that arrives while the panel is not on screen is dropped without being counted.
    if (!get_mapped()) return;
    ++segundos_;
    mostrarSegundos();
  });
}

void AudioRecorderDialog::_stopAndSend() {
  // The tick stops before closing, so the count cannot change after it is handed over as the
  // answer.
  tic_.cancel();
  cerrarSiSigueAbierta(*this, static_cast<int>(segundos_));
}

void AudioRecorderDialog::mostrarSegundos() {
  tiempo_.set_text(minutosYSegundos(segundos_));
  auto estilo = microfono_.get_style_context();
  const bool encendido = GrabadoraSimulada::microfonoEncendido(segundos_);
  // One class is removed before the other is added, so the microphone never carries both colours
  // whichever state it was in.
  estilo->remove_class(encendido ? "zavilo-apagado" : "zavilo-encendido");
  estilo->add_class(encendido ? "zavilo-encendido" : "zavilo-apagado");
  // Only schedules the drawing; dibujarNiveles reads segundos_ when it runs, so the count must be
  // updated before this call.
  niveles_.queue_draw();
}

// Divides the width into kBarras equal steps and centres one bar vertically in each. The heights
// depend on the bar's index and the second, so a redraw within the same second, such as after a
// resize, keeps the same pattern.
bool AudioRecorderDialog::dibujarNiveles(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double ancho = niveles_.get_allocated_width();
  const double alto = niveles_.get_allocated_height();
  const double paso = ancho / GrabadoraSimulada::kBarras;
  const Gdk::RGBA color = rgbaDelTema(niveles_, "red", 0xFFF74554);
  cr->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(), 0.85);
  for (int i = 0; i < GrabadoraSimulada::kBarras; ++i) {
    const double h = GrabadoraSimulada::alturaDeBarra(i, segundos_);
    const double x = i * paso + kEspacioDeBarra;
    // A step of 8 pixels gives a bar 5 wide; a step of 3 would leave 0, so the floor of 1 keeps
    // the bar visible.
    const double w = std::max(1.0, paso - 2 * kEspacioDeBarra);
    cr->rectangle(x, (alto - h) / 2, w, h);
  }
  // The rectangles gather in one path and are filled together, in the colour set before the loop.
  cr->fill();
  return true;
}

Task<std::optional<int>> mostrarGrabadoraDeAudio(const Gtk::Widget& contexto, Clock& clock) {
  Navegador* navegador = Navegador::de(contexto);
  // Without a navigator there is nowhere to show the panel, so the answer is empty, the same as a
  // dismissal.
  if (!navegador) co_return std::nullopt;
  auto* panel = Gtk::make_managed<AudioRecorderDialog>(clock);
  OpcionesDeCapa opciones = capaPequena(*navegador, *panel, kAnchoAncho);
  opciones.cuerpo = &panel->tarjeta();
  co_return co_await navegador->abrir<int>(Capa::dialogo, *panel, opciones);
}

}  // namespace zavilo
