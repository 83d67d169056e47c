#include "features/multimedia/services/grabadora_gst.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "core/runtime/debug_log.h"

namespace zavilo {

namespace fs = std::filesystem;

namespace {

constexpr Millis kLimiteDeCierre{3000};

// The capture side stays as the device gives it; everything after the source
// is fixed, so the recorder never hears a file name or a URI.
constexpr const char* kCadena =
    " ! audioconvert ! audioresample ! audio/x-raw,rate=44100,channels=2"
    " ! level name=nivel interval=120000000 post-messages=true"
    " ! avenc_aac bitrate=128000 ! mp4mux ! filesink name=archivo";

// The loudest channel's RMS level of a "level" report. The element still
// reports its channels as a GValueArray, deprecated in GLib but its format.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
std::optional<double> nivelDe(const GstStructure* datos) {
  const GValue* rms = gst_structure_get_value(datos, "rms");
  if (!rms || !G_VALUE_HOLDS(rms, g_value_array_get_type())) return std::nullopt;
  auto* canales = static_cast<GValueArray*>(g_value_get_boxed(rms));
  std::optional<double> mayor;
  for (guint i = 0; canales && i < canales->n_values; ++i) {
    const GValue* canal = g_value_array_get_nth(canales, i);
    if (!G_VALUE_HOLDS_DOUBLE(canal)) continue;
    const double db = g_value_get_double(canal);
    mayor = mayor ? std::max(*mayor, db) : db;
  }
  return mayor;
}
G_GNUC_END_IGNORE_DEPRECATIONS

// Created exclusively and readable by the owner only, before the sink opens it.
void crearPrivado(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw FalloDeTuberia("no se pudo crear la grabación: " + std::error_code(errno, std::generic_category()).message());
  ::close(fd);
}

}  // namespace

GrabadoraGst::GrabadoraGst(std::string fuente, fs::path carpeta, Clock& clock, std::function<void(double)> alNivel)
    : fuente_(std::move(fuente)), carpeta_(std::move(carpeta)), clock_(clock), alNivel_(std::move(alNivel)) {}

GrabadoraGst::~GrabadoraGst() { descartar(); }

CrearGrabadora grabadorasGst(std::string fuente, fs::path carpeta, Clock& clock) {
  return [fuente = std::move(fuente), carpeta = std::move(carpeta), &clock](std::function<void(double)> alNivel) {
    return std::make_unique<GrabadoraGst>(fuente, carpeta, clock, std::move(alNivel));
  };
}

fs::path GrabadoraGst::nuevoArchivo() {
  std::error_code error;
  fs::create_directories(carpeta_, error);
  ::chmod(carpeta_.c_str(), 0700);
  return carpeta_ / ("voice_" + std::to_string(clock_.nowMs()) + ".m4a");
}

Task<std::string> GrabadoraGst::empezar() {
  if (grabando()) co_await parar();
  auto tuberia = std::make_unique<TuberiaGst>(fuente_ + kCadena, [this](GstMessage* m) { alMensaje(m); });
  final_ = nuevoArchivo();
  temporal_ = final_;
  temporal_ += ".part";
  crearPrivado(temporal_);
  GstElement* archivo = tuberia->elemento("archivo");
  g_object_set(archivo, "location", temporal_.c_str(), nullptr);
  gst_object_unref(archivo);
  error_.reset();
  fin_.reset();
  conSonido_ = false;
  try {
    tuberia->cambiarEstado(GST_STATE_PLAYING);
  } catch (...) {
    tuberia.reset();
    std::error_code sinBorrar;
    fs::remove(temporal_, sinBorrar);
    throw;
  }
  tuberia_ = std::move(tuberia);
  co_return final_.string();
}

void GrabadoraGst::alMensaje(GstMessage* mensaje) {
  switch (GST_MESSAGE_TYPE(mensaje)) {
    case GST_MESSAGE_ELEMENT: {
      const GstStructure* datos = gst_message_get_structure(mensaje);
      if (datos && gst_structure_has_name(datos, "level")) {
        conSonido_ = true;
        if (const auto db = nivelDe(datos); db && alNivel_) alNivel_(*db);
      }
      break;
    }
    case GST_MESSAGE_ERROR:
      error_ = textoDelError(mensaje);
      debugLog("[VOZ] ", "la grabadora falló: " + *error_);
      if (fin_) fin_->resolve();
      break;
    case GST_MESSAGE_EOS:
      if (fin_) fin_->resolve();
      break;
    default:
      break;
  }
}

Task<std::optional<std::string>> GrabadoraGst::parar() {
  if (!grabando()) co_return std::nullopt;
  if (!conSonido_ && !error_) {
    // Stopped before the first sound reached the meter: there is nothing to
    // finish, and an end of stream before any data only upsets the muxer.
    descartar();
    co_return std::nullopt;
  }
  if (!error_) {
    Completion<> fin;
    fin_ = fin;
    // A device that stops delivering never lets the end through; the file
    // is then unfinished and is dropped rather than waited for forever.
    Timer limite = clock_.startTimer(kLimiteDeCierre, [this, fin] {
      error_ = "la grabación no terminó de cerrarse";
      fin.resolve();
    });
    gst_element_send_event(tuberia_->get(), gst_event_new_eos());
    co_await fin.task();
  }
  tuberia_.reset();
  fin_.reset();
  std::error_code error;
  if (error_) {
    fs::remove(temporal_, error);
    throw FalloDeTuberia(*std::exchange(error_, std::nullopt));
  }
  fs::rename(temporal_, final_, error);
  if (error) throw FalloDeTuberia("no se pudo guardar la grabación: " + error.message());
  co_return final_.string();
}

void GrabadoraGst::descartar() {
  if (fin_) std::exchange(fin_, std::nullopt)->cancel();
  if (!tuberia_) return;
  tuberia_.reset();
  std::error_code error;
  fs::remove(temporal_, error);
}

}  // namespace zavilo
