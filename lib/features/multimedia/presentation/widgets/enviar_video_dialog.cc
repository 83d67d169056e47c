/*
 * Runs the page on which a video is previewed, trimmed and captioned before it is sent.
 * `mostrarEnviarVideo` opens it as a layer, and the first map starts `abrir`, which creates and
 * prepares the player, then requests frames for the trimming strip. Player progress, handle moves
 * and arriving frames change the shared state (`listo_`, `aviso_`, `tramo_`, `cuadros_`), and
 * `actualizar` writes that state to the widgets. `enviar` closes the layer with the caption and
 * the cut. The preview is optional: without a player the page shows a notice and can still send.
 * Work that waits checks `vida_` before touching the dialog again.
 */
#include "features/multimedia/presentation/widgets/enviar_video_dialog.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/image.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/ancho_limitado.h"
#include "core/widgets/carga_diferida.h"
#include "features/multimedia/presentation/widgets/icono_de_medios.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/runtime/main_loop.h"
#include "core/utils/utf16.h"
#include "core/widgets/pintura.h"
#include "features/workspace/presentation/widgets/selectores/texto_largo.h"

namespace zavilo {
namespace {

// The selectors match the names given to the widgets in the constructor, so a rename has to be
// made in both places. `@primary` is a named colour that must be defined by the theme in use.
constexpr const char* kEstilo =
    "#enviar-video { background: black; }"
    "#enviar-video label { color: white; }"
    "#enviar-video-datos { color: rgba(255,255,255,0.7); font-size: 12.5px; }"
    "#enviar-video-nombre { font-size: 14px; font-weight: 600; }"
    "#enviar-video-cerrar, #enviar-video-reproducir { background: rgba(255,255,255,0.08); border: none;"
    "  border-radius: 999px; color: white; }"
    "#enviar-video-pesa-demasiado { color: #F74553; }"
    "#enviar-video-signo { background: rgba(0,0,0,0.55); border-radius: 999px; color: white; }"
    "#enviar-video-tramo { font-size: 12.5px; }"
    "#enviar-video-pie { background: rgba(255,255,255,0.1); border: 1px solid rgba(255,255,255,0.18);"
    "  border-radius: 28px; padding: 12px 20px; }"
    "#enviar-video-pie.enfocado { border: 1.5px solid @primary; }"
    "#enviar-video-pie textview, #enviar-video-pie textview text { color: white; font-size: 15px; }"
    "#enviar-video-pie .zavilo-apagado { color: rgba(255,255,255,0.55); font-size: 15px; }"
    "#enviar-video-enviar { background: #45ACF7; color: white; border-radius: 999px; min-width: 56px;"
    "  min-height: 56px; border: none; }";

}  // namespace

// A null player is a normal answer, not a failure: `abrir` shows its own notice for it and leaves
// `listo_` false, which also keeps trimming away.
Task<std::unique_ptr<ReproductorDePrevia>> crearReproductorDePrevia(std::string) {
  // The player's part loads first; this desktop's part has no preview player.
  co_await bibReproductorDeVideo().cargar();
  co_return nullptr;
}

// One static set is shared by every dialog and handed out by reference, so replacing a member
// affects each later call, also from dialogs already open.
EnviarVideoDialog::Servicios& EnviarVideoDialog::servicios() {
  static Servicios servicios{crearReproductorDePrevia,
                             [](std::string, int, Millis, std::function<void(std::vector<std::uint8_t>)>) {
                               // No frames are produced here: the callback is not called and the
                               // handle is null, which the dialog can store and reset like any
                               // other.
                               return std::shared_ptr<void>();
                             }};
  return servicios;
}

EnviarVideoDialog::EnviarVideoDialog(std::string ruta, std::string nombre, std::optional<std::int64_t> pesoEnBytes,
                                     std::string pieInicial, std::int64_t maxUploadBytes)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      ruta_(std::move(ruta)),
      peso_(pesoEnBytes),
      maxUploadBytes_(maxUploadBytes),
      tira_([this](double d, double h) { alMoverManijas(d, h); }, [this](Millis t) { pausarEIr(t); }),
      pie_("Agregá un comentario", 1, 5) {
  set_name("enviar-video");
  set_hexpand(true);
  set_vexpand(true);

  auto* cabecera = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  cabecera->set_margin_start(12);
  cabecera->set_margin_end(12);
  cabecera->set_margin_top(12);
  cabecera->set_margin_bottom(12);
  cerrar_.set_name("enviar-video-cerrar");
  cerrar_.set_tooltip_text("Cancelar");
  cerrar_.get_accessible()->set_name("Cancelar");
  cerrar_.set_image(iconoDeMedios("window-close-symbolic", 20));
  // Closes the layer without a value, so no video is sent.
  cerrar_.signal_clicked().connect([this] {
    if (auto* n = Navegador::de(*this)) n->cerrar(*this);
  });
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  nombre_.set_name("enviar-video-nombre");
  nombre_.set_text(nombre);
  nombre_.set_ellipsize(Pango::ELLIPSIZE_END);
  nombre_.set_xalign(0);
  datos_.set_name("enviar-video-datos");
  datos_.set_ellipsize(Pango::ELLIPSIZE_END);
  datos_.set_xalign(0);
  textos->pack_start(nombre_, false, false);
  textos->pack_start(datos_, false, false);
  cabecera->pack_start(cerrar_, false, false);
  cabecera->pack_start(*textos, true, true);
  pack_start(*cabecera, false, false);

  // The preview: the notice, a spinner, or the player's view.
  sinVista_.set_name("enviar-video-sin-vista");
  sinVista_.set_valign(Gtk::ALIGN_CENTER);
  auto& pelicula = iconoDeMedios("video-x-generic-symbolic", 56);
  pelicula.set_margin_bottom(12);
  textoDelAviso_.set_justify(Gtk::JUSTIFY_CENTER);
  textoDelAviso_.set_line_wrap(true);
  auto* igual = Gtk::make_managed<Gtk::Label>("Lo podés enviar igual, completo.");
  igual->set_margin_top(4);
  igual->set_opacity(0.6);
  sinVista_.pack_start(pelicula, false, false);
  sinVista_.pack_start(textoDelAviso_, false, false);
  sinVista_.pack_start(*igual, false, false);
  vista_.set_name("enviar-video-vista");
  vista_.get_accessible()->set_name("Vista previa del video");
  vista_.add(superpuesta_);
  signoDePlay_.set_name("enviar-video-signo");
  signoDePlay_.set_from_icon_name("media-playback-start-symbolic", Gtk::ICON_SIZE_DIALOG);
  signoDePlay_.set_pixel_size(40);
  signoDePlay_.set_size_request(64, 64);
  signoDePlay_.set_halign(Gtk::ALIGN_CENTER);
  signoDePlay_.set_valign(Gtk::ALIGN_CENTER);
  superpuesta_.add_overlay(signoDePlay_);
  // The play sign lies over the video; letting events pass through it means that a click on the
  // sign still reaches `vista_` and toggles playback.
  superpuesta_.set_overlay_pass_through(signoDePlay_, true);
  vista_.signal_button_release_event().connect([this](GdkEventButton* e) {
    if (e->button != 1) return false;
    alternar();
    return true;
  });
  centro_.set_margin_start(16);
  centro_.set_margin_end(16);
  centro_.set_vexpand(true);
  centro_.pack_start(sinVista_, true, true);
  centro_.pack_start(esperando_, true, true);
  centro_.pack_start(vista_, true, true);
  pack_start(centro_, true, true);

  // Trimming, only with a preview of at least two seconds.
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  reproducir_.set_name("enviar-video-reproducir");
  reproducir_.signal_clicked().connect([this] { alternar(); });
  tira_.set_name("enviar-video-recorte");
  posicion_.set_name("enviar-video-posicion");
  posicion_.set_size_request(52, -1);
  posicion_.set_xalign(1);
  fila->pack_start(reproducir_, false, false);
  fila->pack_start(tira_, true, true);
  fila->pack_start(posicion_, false, false);
  tramoTexto_.set_name("enviar-video-tramo");
  tramoTexto_.set_justify(Gtk::JUSTIFY_CENTER);
  recorte_.set_margin_start(16);
  recorte_.set_margin_end(16);
  recorte_.set_margin_top(12);
  recorte_.set_halign(Gtk::ALIGN_FILL);
  recorte_.pack_start(*fila, false, false);
  recorte_.pack_start(tramoTexto_, false, false);
  pack_start(recorte_, false, false);

  pesaDemasiado_.set_name("enviar-video-pesa-demasiado");
  pesaDemasiado_.set_justify(Gtk::JUSTIFY_CENTER);
  pesaDemasiado_.set_line_wrap(true);
  pesaDemasiado_.set_margin_start(16);
  pesaDemasiado_.set_margin_end(16);
  pesaDemasiado_.set_margin_top(12);
  // `*peso_` is read without its own test, so this relies on `pesaDemasiado` being false when the
  // size is unknown. The text is set once; `actualizar` only switches its visibility.
  if (pesaDemasiado()) pesaDemasiado_.set_text(ReglasDeEnvioDeVideo::textoDePesaDemasiado(*peso_, maxUploadBytes_));
  pack_start(pesaDemasiado_, false, false);

  auto* pie = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  pie->set_margin_start(16);
  pie->set_margin_end(16);
  pie->set_margin_bottom(16);
  pie->set_margin_top(16);
  pie_.set_name("enviar-video-pie");
  pie_.ponerTexto(pieInicial);
  pie_.vista().set_input_hints(Gtk::INPUT_HINT_UPPERCASE_SENTENCES);
  // Enter and the send button start the same coroutine, so the checks belong in `enviar`, not in
  // the button's state.
  pie_.enviarConEnter([this] { spawn(enviar(), "[video] "); });
  auto& limite = *Gtk::make_managed<AnchoLimitado>(kAnchoMaximoDelPie);
  limite.set_valign(Gtk::ALIGN_END);
  limite.add(pie_);
  enviar_.set_name("enviar-video-enviar");
  enviar_.set_tooltip_text("Enviar");
  enviar_.get_accessible()->set_name("Enviar");
  enviar_.set_image(iconoDeMedios("mail-send-symbolic", 26));
  enviar_.set_valign(Gtk::ALIGN_END);
  enviar_.signal_clicked().connect([this] { spawn(enviar(), "[video] "); });
  pie->pack_start(limite, true, true);
  pie->pack_start(enviar_, false, false);
  pack_end(*pie, false, false);

  // `show_all` makes the notice, the spinner, the preview and the trimming row visible together;
  // `actualizar` must follow it to hide those that do not apply.
  show_all();
  actualizar();
}

// The token goes first, so that guarded callbacks and suspended coroutines stop before the rest is
// released. Then the frame request is dropped and the listener disconnected, while the player it
// belongs to still exists.
EnviarVideoDialog::~EnviarVideoDialog() {
  vida_.dispose();
  cuadrosEnCamino_.reset();
  escucha_.disconnect();
}

void EnviarVideoDialog::on_map() {
  Gtk::Box::on_map();
  instalarCss(kEstilo);
  // Mapping can happen again, but the player must be created only once: a second `abrir` would
  // replace it and append another set of frames.
  if (empezo_) return;
  empezo_ = true;
  // The caption takes the focus once the layer has settled its own.
  postToMainLoop(vida_.guard([this] { pie_.enfocar(); }));
  spawn(abrir(), "[video] ");
}

// Zero means there is no player. A player that is still preparing also gets here, which is why
// `sePuedeRecortar` passes `listo_` along with the duration.
std::int64_t EnviarVideoDialog::duracionMs() const {
  return reproductor_ ? reproductor_->duracion().count() : 0;
}

bool EnviarVideoDialog::sePuedeRecortar() const {
  return ReglasDeEnvioDeVideo::sePuedeRecortar(listo_, duracionMs());
}

bool EnviarVideoDialog::pesaDemasiado() const {
  return ReglasDeEnvioDeVideo::pesaDemasiado(peso_, maxUploadBytes_);
}

// Ends in one of three ways: no player, a prepared player, or an exception. The first and the last
// set `aviso_`, which replaces the spinner; only the second sets `listo_`. The token is tested
// after each wait because the dialog may have been closed meanwhile.
Task<> EnviarVideoDialog::abrir() {
  auto vivo = vida_.token();
  try {
    auto reproductor = co_await servicios().crearReproductor(ruta_);
    if (!vivo) co_return;
    if (!reproductor) {
      aviso_ = "En este equipo no se puede reproducir el video antes de enviarlo.";
      actualizar();
      co_return;
    }
    // Stored before it is prepared, so during the next wait `reproductor_` is set while `listo_`
    // is still false. Code that plays or trims has to look at `listo_` too.
    reproductor_ = std::move(reproductor);
    co_await reproductor_->preparar();
    if (!vivo) co_return;
    // Connected only after preparation, so `alAvanzar` is not called for a player that is still
    // opening.
    escucha_ = reproductor_->addListener([this] { alAvanzar(); });
    listo_ = true;
    // The cut starts as the whole video: for 12.5 seconds it is 0 to 12500. It can be set only
    // now, once the player is prepared and its duration can be used.
    tramo_ = TramoDeVideo{0, duracionMs()};
    superpuesta_.add(reproductor_->vista());
    reproductor_->vista().show();
    actualizar();
    pedirCuadros();
  } catch (...) {
    // Logging uses no member, so it comes before the token test and the failure is recorded even
    // if the dialog has gone.
    debugLog("[video] ", "la vista previa no abrió: " + describeError(std::current_exception()));
    if (!vivo) co_return;
    aviso_ = "No se pudo abrir la vista previa de este video.";
    actualizar();
  }
}

// Called once, at the end of `abrir`. The number of frames depends on the window's width and the
// video's proportion, so both the layout and the prepared player are needed first.
void EnviarVideoDialog::pedirCuadros() {
  if (!sePuedeRecortar()) return;
  const auto* ventana = get_toplevel();
  const double ancho = ventana ? ventana->get_allocated_width() : 0;
  cantidadDeCuadros_ = ReglasDeEnvioDeVideo::cantidadDeCuadros(ancho, reproductor_->proporcion());
  // Gives the strip the expected count before the first frame arrives; the frames are then added
  // one by one in order of arrival.
  actualizar();
  // The handle is kept for the life of the dialog and reset in the destructor. The guard covers a
  // frame delivered after that.
  cuadrosEnCamino_ = servicios().sacarCuadros(ruta_, cantidadDeCuadros_, reproductor_->duracion(),
                                              vida_.guard([this](std::vector<std::uint8_t> cuadro) {
                                                cuadros_.push_back(std::move(cuadro));
                                                actualizar();
                                              }));
}

// Runs on each player notification. When the rule says that playback has to return, the player is
// paused and sent to the start of the cut: with a cut of 2000 to 5000 it goes to 2000. The redraw
// happens either way, to keep the position current.
void EnviarVideoDialog::alAvanzar() {
  if (ReglasDeEnvioDeVideo::debeVolverAlInicio(sePuedeRecortar(), reproductor_->reproduciendo(),
                                               reproductor_->posicion().count(), tramo_)) {
    spawn(reproductor_->pausar(), "[video] ");
    reproductor_->irA(Millis(tramo_.desdeMs));
  }
  actualizar();
}

void EnviarVideoDialog::alternar() {
  // Both tests matter: a player can exist without being ready, while it prepares or after its
  // preparation has failed.
  if (!reproductor_ || !listo_) return;
  if (reproductor_->reproduciendo()) {
    spawn(reproductor_->pausar(), "[video] ");
    return;
  }
  // Decided only when starting, from the current position and the cut; otherwise playback resumes
  // where it was paused.
  if (ReglasDeEnvioDeVideo::reproducirDesdeElInicio(sePuedeRecortar(), reproductor_->posicion().count(), tramo_))
    reproductor_->irA(Millis(tramo_.desdeMs));
  spawn(reproductor_->reproducir(), "[video] ");
}

// Used by the strip, both for a chosen position and for a moved handle. The pause is started but
// not awaited, and the seek is requested straight after it.
void EnviarVideoDialog::pausarEIr(Millis destino) {
  if (!reproductor_) return;
  spawn(reproductor_->pausar(), "[video] ");
  reproductor_->irA(destino);
}

void EnviarVideoDialog::alMoverManijas(double desdeMs, double hastaMs) {
  // The rule returns the accepted cut, which may differ from the requested one, and whether the
  // start was the edge that moved. The player then goes to that edge: if the end is dragged and
  // accepted at 8000, it shows 8000.
  auto [tramo, movioInicio] = ReglasDeEnvioDeVideo::alMoverManijas(tramo_, desdeMs, hastaMs);
  // Stored before the seek, so that a progress notification caused by the seek is compared with
  // the new cut.
  tramo_ = tramo;
  actualizar();
  pausarEIr(Millis(movioInicio ? tramo_.desdeMs : tramo_.hastaMs));
}

Task<> EnviarVideoDialog::enviar() {
  // Disabling the button does not stop Enter in the caption, so the size is tested here as well.
  if (pesaDemasiado()) co_return;
  const std::string texto(zavilo::trim(pie_.texto()));
  auto vivo = vida_.token();
  // May wait for the user when the caption needs confirming. The callback can empty the field, but
  // only while the dialog lives. No answer means staying on the page with nothing sent.
  std::optional<std::string> pie = co_await confirmarLargoDelTexto(*this, texto, [this, vivo] {
    if (vivo) pie_.ponerTexto("");
  });
  if (!vivo || !pie) co_return;
  if (reproductor_) spawn(reproductor_->pausar(), "[video] ");
  // The cut and duration are read after the confirmation, so they are the ones in force at closing
  // time. Without a player trimming is off and the duration is 0.
  cerrarSiSigueAbierta(*this, ReglasDeEnvioDeVideo::resultado(std::move(*pie), sePuedeRecortar(), tramo_, duracionMs()));
}

// Rebuilds the widgets from the state and changes none of it, so it can be called as often as
// needed. Whoever changes that state must call it afterwards.
void EnviarVideoDialog::actualizar() {
  std::string datos;
  if (peso_) datos = formatoDePeso(*peso_);
  // The separator is added only when a size comes before it; with neither value the label is
  // hidden.
  if (listo_ && duracionMs() > 0) datos += (datos.empty() ? "" : " · ") + formatoDeDuracion(Millis(duracionMs()));
  datos_.set_text(datos);
  datos_.set_visible(!datos.empty());

  textoDelAviso_.set_text(aviso_.value_or(""));
  sinVista_.set_visible(aviso_.has_value());
  // Exactly one of three is visible: the notice if `aviso_` is set, otherwise the preview once it
  // is ready, otherwise the spinner.
  const bool conVista = !aviso_ && listo_ && reproductor_;
  esperando_.set_visible(!aviso_ && !conVista);
  esperando_.property_active() = !aviso_ && !conVista;
  vista_.set_visible(conVista);

  const bool recortable = sePuedeRecortar();
  recorte_.set_visible(recortable);
  // The player is used below without a null test; this relies on `sePuedeRecortar` being false
  // until `listo_` is set.
  if (recortable) {
    const bool suena = reproductor_->reproduciendo();
    reproducir_.set_image(iconoDeMedios(suena ? "media-playback-pause-symbolic" : "media-playback-start-symbolic", 20));
    reproducir_.set_tooltip_text(suena ? "Pausar" : "Reproducir");
    reproducir_.get_accessible()->set_name(suena ? "Pausar" : "Reproducir");
    signoDePlay_.set_opacity(suena ? 0.0 : 1.0);
    posicion_.set_text(formatoDeDuracion(reproductor_->posicion()));
    const bool cortado = ReglasDeEnvioDeVideo::recortado(true, tramo_, duracionMs());
    tramoTexto_.set_text(ReglasDeEnvioDeVideo::textoDelTramo(cortado, tramo_, duracionMs()));
    tramoTexto_.set_opacity(cortado ? 1.0 : 0.7);
    tira_.mostrar({reproductor_->duracion(), tramo_, cuadros_, cantidadDeCuadros_, reproductor_->posicion()});
  }
  pesaDemasiado_.set_visible(pesaDemasiado());
  enviar_.set_sensitive(!pesaDemasiado());
}

Task<std::optional<VideoAEnviar>> mostrarEnviarVideo(const Gtk::Widget& contexto, std::string nombre,
                                                     std::optional<std::int64_t> pesoEnBytes, std::string ruta,
                                                     std::string pieInicial, std::int64_t maxUploadBytes) {
  // `contexto` is used only before the wait. Without a navigator the answer is the same as for a
  // cancelled dialog: none.
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  auto* dialogo = Gtk::make_managed<CargaDiferida>(
      bibVistaPreviaDeVideo(),
      [ruta = std::move(ruta), nombre = std::move(nombre), pesoEnBytes, pie = std::move(pieInicial),
       maxUploadBytes]() -> Gtk::Widget& {
        return *Gtk::make_managed<EnviarVideoDialog>(ruta, nombre, pesoEnBytes, pie, maxUploadBytes);
      });
  dialogo->set_hexpand(true);
  dialogo->set_vexpand(true);
  OpcionesDeCapa opciones;
  opciones.horizontal = Gtk::ALIGN_FILL;
  opciones.vertical = Gtk::ALIGN_FILL;
  opciones.cierraAlTocarFuera = false;
  co_return co_await navegador->abrir<VideoAEnviar>(Capa::dialogo, *dialogo, opciones);
}

}  // namespace zavilo
