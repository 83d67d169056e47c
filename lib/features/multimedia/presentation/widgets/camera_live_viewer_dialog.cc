/*
 * Runs ffmpeg as a child process and shows its JPEG output as a live picture until a photo is
 * taken or the dialog closes. The first map starts the process; its bytes reach alLeer, which
 * keeps the newest frame both decoded for dibujar and encoded for capturePhoto. vivo_ and error_
 * decide what is visible, so code that changes either must call actualizar afterwards. Once set,
 * neither is cleared, and an error outranks a live picture. Callbacks from the process and the
 * timer go through vida_, which cuts them off when the dialog is destroyed.
 */
#include "features/multimedia/presentation/widgets/camera_live_viewer_dialog.h"

#include <gdkmm/general.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/image.h>

#include "core/media/primer_cuadro.h"
#include "core/media/tercios.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "features/multimedia/presentation/widgets/capa_pequena.h"
#include "features/multimedia/presentation/widgets/icono_de_medios.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/widgets/foco_y_toque.h"
#include "core/widgets/pintura.h"
#include "core/widgets/toaster.h"
#include "features/multimedia/services/temporales_privados.h"

namespace zavilo {
namespace {


// Rules match by the names given with set_name, so both must change together. The live and error
// labels repeat the #camara prefix because a single id would lose to "#camara label" and the text
// would stay white.
constexpr const char* kEstilo =
    "#camara { background: #101214; border-radius: 16px; padding: 16px; }"
    "#camara label { color: white; }"
    "#camara-titulo { font-weight: bold; letter-spacing: 1px; }"
    "#camara #camara-live { color: #53F745; font-weight: bold; }"
    "#camara #camara-error { color: #F74553; }"
    "#camara button { border-radius: 999px; min-width: 44px; min-height: 44px; }"
    "#camara-disparador { background: #53F745; border: 4px solid white; min-width: 60px; min-height: 60px; }";

}  // namespace

const std::vector<std::string>& CameraLiveViewerDialog::argumentos() {
  // Order matters to ffmpeg: options before -i describe the camera input, and those after it
  // describe the output, a stream of JPEG images written to standard output.
  static const std::vector<std::string> lista{"-f",     "v4l2",   "-video_size", "1280x720", "-framerate",
                                              "30",     "-i",     "/dev/video0", "-f",       "image2pipe",
                                              "-vcodec", "mjpeg", "-qscale:v",   "2",        "pipe:1"};
  return lista;
}

CameraLiveViewerDialog::CameraLiveViewerDialog(Opciones opciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), opciones_(std::move(opciones)) {
  // Missing options are filled in here, so the other methods can use reloj and lanzar without
  // checking them.
  if (!opciones_.reloj) opciones_.reloj = &Clock::system();
  if (!opciones_.lanzar)
    opciones_.lanzar = [](std::vector<std::string> argv, ProcesoEnVivo::AlLeer l, ProcesoEnVivo::AlFallar f) {
      return std::make_unique<ProcesoEnVivo>(std::move(argv), std::move(l), std::move(f));
    };
  set_name("camara");
  // Once for the process: a provider per opening would pile up.
  instalarCss(kEstilo);

  auto* titulo = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* texto = Gtk::make_managed<Gtk::Label>("CÁMARA WEB EN VIVO");
  texto->set_name("camara-titulo");
  enVivoTexto_.set_name("camara-live");
  enVivoTexto_.set_text("● LIVE");
  titulo->pack_start(iconoDeMedios("camera-web-symbolic", 18), false, false);
  titulo->pack_start(*texto, false, false);
  titulo->pack_end(enVivoTexto_, false, false);
  pack_start(*titulo, false, false);

  errorTexto_.set_name("camara-error");
  errorTexto_.set_line_wrap(true);
  errorTexto_.set_justify(Gtk::JUSTIFY_CENTER);
  auto* iniciando = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  iniciando->set_valign(Gtk::ALIGN_CENTER);
  iniciando->pack_start(spinner_, false, false);
  iniciando->pack_start(*Gtk::make_managed<Gtk::Label>("Inicializando cámara..."), false, false);
  previa_.set_name("camara-previa");
  previa_.signal_draw().connect(sigc::mem_fun(*this, &CameraLiveViewerDialog::dibujar));
  vista_.set_name("camara-vista");
  // These page names are the ones actualizar selects; a renamed page must be renamed there too.
  vista_.add(errorTexto_, "error");
  vista_.add(*iniciando, "iniciando");
  vista_.add(previa_, "previa");
  pack_start(vista_, true, true);

  auto* controles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  controles->set_homogeneous(true);
  cerrar_.set_name("camara-cerrar");
  cerrar_.set_image(iconoDeMedios("window-close-symbolic", 20));
  cerrar_.set_tooltip_text("Cerrar");
  cerrar_.get_accessible()->set_name("Cerrar");
  cerrar_.signal_clicked().connect([this] { cancel(); });
  disparador_.set_name("camara-disparador");
  disparador_.set_image(iconoDeMedios("camera-photo-symbolic", 26));
  disparador_.set_tooltip_text("Sacar foto");
  disparador_.get_accessible()->set_name("Sacar foto");
  disparador_.signal_clicked().connect([this] { capturePhoto(); });
  hueco_.set_size_request(68, 68);
  flash_.set_name("camara-flash");
  flash_.set_image(iconoDeMedios("camera-flash-symbolic", 20));
  flash_.set_tooltip_text("Flash");
  flash_.get_accessible()->set_name("Flash");
  flash_.signal_clicked().connect([this] {
    if (auto t = Toaster::maybeOf(*this)) {
      OpcionesDeToast o;
      o.icono = "camera-flash-symbolic";
      t->mostrar("Flash no soportado en este dispositivo", o);
    }
  });
  for (Gtk::Widget* w : {static_cast<Gtk::Widget*>(&cerrar_), static_cast<Gtk::Widget*>(&disparador_),
                         static_cast<Gtk::Widget*>(&hueco_), static_cast<Gtk::Widget*>(&flash_)}) {
    w->set_halign(Gtk::ALIGN_CENTER);
    w->set_valign(Gtk::ALIGN_CENTER);
  }
  for (Gtk::Button* b : {&cerrar_, &disparador_, &flash_}) manoSobre(*b);
  controles->pack_start(cerrar_, true, false);
  controles->pack_start(disparador_, true, false);
  controles->pack_start(hueco_, true, false);
  controles->pack_start(flash_, true, false);
  pack_start(*controles, false, false);
  // show_all would reveal the live label and the shutter as well, so actualizar has to come after
  // it to hide what does not apply yet.
  show_all();
  actualizar();
}

CameraLiveViewerDialog::~CameraLiveViewerDialog() {
  // The callbacks are cut off before the process is killed, so nothing it reports while ending can
  // reach a half-destroyed dialog.
  vida_.dispose();
  matarEncoder();
}

void CameraLiveViewerDialog::on_map() {
  Gtk::Box::on_map();
  // The height is chosen on each map, from the window's width at that moment, while the camera
  // starts on the first map only.
  const bool compacto = esCompacta(get_toplevel()->get_allocated_width());
  vista_.set_size_request(-1, compacto ? 240 : 320);
  if (empezo_) return;
  empezo_ = true;
  startCamera();
}

void CameraLiveViewerDialog::startCamera() {
  std::vector<std::string> argv{"ffmpeg"};
  argv.insert(argv.end(), argumentos().begin(), argumentos().end());
  try {
    proceso_ = opciones_.lanzar(
        std::move(argv), vida_.guard([this](const std::uint8_t* d, std::size_t n) { alLeer(d, n); }),
        vida_.guard([this](const std::string& e) {
          debugLog("Stream error: ", e);
          ponerError("Error en el flujo de la cámara: " + e);
        }));
  } catch (...) {
    ponerError("Error al iniciar la cámara: " + describeError(std::current_exception()));
    // Leaves before the timer is armed, so the missing-signal message cannot replace the reason
    // the start failed.
    return;
  }
  // Covers a process that starts but sends no picture. After 5000 ms it reports an error unless a
  // frame or another error came first.
  espera_ = opciones_.reloj->startTimer(kEsperaDeSenal, vida_.guard([this] {
    if (!vivo_ && !error_)
      ponerError("No se recibió señal de video. Verificá que la cámara web no esté ocupada por otra aplicación.");
  }));
}

void CameraLiveViewerDialog::alLeer(const std::uint8_t* datos, std::size_t largo) {
  auto cuadros = lector_.agregar(datos, largo);
  // A read may end in the middle of a frame; lector_ is kept between calls, and nothing changes
  // until it returns at least one frame.
  if (cuadros.empty()) return;
  // Only the newest frame is shown; a frame that does not decode keeps the last one.
  if (auto imagen = decodificarPrimerCuadro(cuadros.back())) imagen_ = std::move(imagen);
  // Moved only after decoding, which still needs these bytes. They are kept encoded so the photo
  // is saved as the camera sent it, without compressing it again.
  cuadro_ = std::move(cuadros.back());
  vivo_ = true;
  actualizar();
  previa_.queue_draw();
}

void CameraLiveViewerDialog::ponerError(std::string texto) {
  error_ = std::move(texto);
  // The wait for a signal is pointless once there is an error to show.
  espera_.cancel();
  actualizar();
}

void CameraLiveViewerDialog::matarEncoder() {
  // Makes repeated calls harmless: capturePhoto, cancel and the destructor may all come through
  // here for the same dialog.
  if (!proceso_) return;
  proceso_->matar();
  proceso_.reset();
}

void CameraLiveViewerDialog::capturePhoto() {
  // Stopping the encoder first fixes cuadro_ as the frame to save. It is not restarted, so a retry
  // after a failed save writes that same frame.
  matarEncoder();
  if (!cuadro_) {
    // With no frame received there is nothing to save, and the dialog closes without a path.
    cerrarSiSigueAbierta(*this);
    return;
  }
  try {
    const auto carpeta = opciones_.carpeta.empty() ? carpetaTemporalPrivada() : opciones_.carpeta;
    // The clock's milliseconds set the names apart, so photos taken at different moments do not
    // overwrite each other.
    const auto ruta = carpeta / ("zavilo_camera_" + std::to_string(opciones_.reloj->nowMs()) + ".jpg");
    escribirPrivado(ruta, *cuadro_);
    cerrarSiSigueAbierta(*this, ruta.string());
  } catch (...) {
    // The dialog stays on the last frame, and the shutter can be pressed again.
    debugLog("[camara] ", "no se pudo guardar la foto: " + describeError(std::current_exception()));
    if (auto t = Toaster::maybeOf(*this)) {
      OpcionesDeToast o;
      o.error = true;
      o.descripcion = describeError(std::current_exception());
      t->mostrar("No se pudo guardar la foto", o);
    }
  }
}

void CameraLiveViewerDialog::cancel() {
  matarEncoder();
  // Closes without a value, so whoever awaits mostrarCamara gets no path.
  if (auto* n = Navegador::de(*this)) n->cerrar(*this);
}

void CameraLiveViewerDialog::actualizar() {
  const bool live = enVivo();
  enVivoTexto_.set_visible(live);
  disparador_.set_visible(live);
  // The empty box takes the shutter's place whenever it is hidden, so the evenly divided row keeps
  // three slots and the other buttons do not shift.
  hueco_.set_visible(!live);
  // Spins only between opening and the first frame or error.
  spinner_.property_active() = !vivo_ && !error_;
  if (error_) {
    errorTexto_.set_text(*error_);
    vista_.set_visible_child("error");
  } else {
    vista_.set_visible_child(vivo_ ? "previa" : "iniciando");
  }
}

bool CameraLiveViewerDialog::dibujar(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = previa_.get_allocated_width(), h = previa_.get_allocated_height();
  cr->set_source_rgb(0, 0, 0);
  cr->paint();
  if (imagen_) {
    const double iw = gdk_pixbuf_get_width(imagen_.get()), ih = gdk_pixbuf_get_height(imagen_.get());
    // The larger ratio fills the whole area and crops the excess. A 1280x720 frame in a 640x320
    // view scales by max(0.5, 0.44) = 0.5 to 640x360, and the offset of -20 cuts 20 pixels from
    // top and bottom.
    const double escala = std::max(w / iw, h / ih);
    cr->save();
    cr->translate((w - iw * escala) / 2, (h - ih * escala) / 2);
    cr->scale(escala, escala);
    gdk_cairo_set_source_pixbuf(cr->cobj(), imagen_.get(), 0, 0);
    cr->paint();
    // Undoes the shift and scale, so the grid below is laid out over the view and not over the
    // cropped picture.
    cr->restore();
  }
  // The rule-of-thirds grid over the live picture.
  cr->set_source_rgba(1, 1, 1, 0.15);
  pintarTercios(cr->cobj(), w, h);
  return true;
}

Task<std::optional<std::string>> mostrarCamara(const Gtk::Widget& contexto, OpcionesDeCamara opciones) {
  Navegador* navegador = Navegador::de(contexto);
  // An empty answer therefore means either no navigator or a dialog closed without a photo.
  if (!navegador) co_return std::nullopt;
  auto* dialogo = Gtk::make_managed<CameraLiveViewerDialog>(std::move(opciones));
  co_return co_await navegador->abrir<std::string>(Capa::dialogo, *dialogo, capaPequena(*navegador, *dialogo, 500));
}

}  // namespace zavilo
