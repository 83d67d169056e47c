/*
 * Carries a voice take from the press to a finished file, in coroutines over the audio service. A
 * press resets the state and spawns `empezar`, which publishes its outcome in a shared `Inicio`.
 * The steps that stop or cancel the recorder wait for a start still in progress, so they do not
 * act on one that is half started. An unlocked take then ends in `discardRecording` or
 * `terminarGrabacion`, a locked one in a preview or a cancel. Liveness tokens let a step give up
 * when `dispose` ran while it waited.
 */
#include "features/workspace/presentation/controllers/grabadora_de_notas.h"

#include <exception>
#include <utility>

#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"

namespace zavilo {

namespace {

constexpr const char* kSinPermiso =
    "Zavilo no tiene permiso para usar el micrófono. Activalo en los ajustes del sistema o del navegador y probá "
    "de nuevo.";
constexpr const char* kNoEmpezo =
    "No se pudo empezar a grabar. Revisá que el micrófono no lo esté usando otra app y probá de nuevo.";

std::string oNull(const std::optional<std::string>& path) { return path ? *path : "null"; }

}  // namespace

// The start step of one take: several steps may wait for it, each gets the
// path it yielded (none when the recorder did not start).
struct GrabadoraDeNotas::Inicio {
  bool terminado = false;
  std::optional<std::string> path;
  std::vector<Completion<>> esperando;

  void terminar(std::optional<std::string> resultado) {
    // The result is stored before anyone is woken, so a resumed waiter reads the final path.
    terminado = true;
    path = std::move(resultado);
    for (const Completion<>& espera : std::exchange(esperando, {})) espera.resolve();
  }
};

GrabadoraDeNotas::GrabadoraDeNotas(AudioService& audio, Clock& clock, bool grabaDeVerdad, Ganchos ganchos)
    : audio_(audio), clock_(clock), grabaDeVerdad_(grabaDeVerdad), ganchos_(std::move(ganchos)) {}

GrabadoraDeNotas::~GrabadoraDeNotas() { dispose(); }

void GrabadoraDeNotas::dispose() {
  // Goes first, so no notification gets out while the rest is torn down.
  alive_.dispose();
  tic_.cancel();
  suscripcion_.disconnect();
}

void GrabadoraDeNotas::avisar() {
  if (alive_.isAlive() && ganchos_.avisar) ganchos_.avisar();
}

void GrabadoraDeNotas::soltarNiveles() {
  // Disconnected before clearing, so no late level lands in the emptied list.
  suscripcion_.disconnect();
  niveles_.clear();
}

void GrabadoraDeNotas::startInlineRecording() {
  isRecordingInline_ = true;
  bloqueada_ = false;
  cancelar_ = false;
  segundos_ = 0;
  dragX_ = dragY_ = 0.0;
  grabacionPath_.reset();
  niveles_.clear();
  avisar();
  // The tick runs before the start step, so a start that fails at once
  // also stops it.
  tic_ = clock_.startPeriodic(Millis(1000), [this] {
    // Only full seconds count: a release at 2.9 s has seen two ticks and gives 2.
    ++segundos_;
    avisar();
  });
  if (grabaDeVerdad_) {
    // Each take has its own object. A start step left over from an earlier take still holds the
    // old one and can tell by comparing that it is no longer current.
    inicio_ = std::make_shared<Inicio>();
    spawn(empezar(inicio_), "[audio] ");
  }
}

Task<> GrabadoraDeNotas::empezar(std::shared_ptr<Inicio> inicio) {
  auto vivo = alive_.token();
  std::optional<std::string> path;
  std::optional<std::string> fallo;
  try {
    const bool permiso = co_await audio_.hasPermission();
    if (vivo && !permiso) {
      abortar(kSinPermiso);
    } else if (vivo && isRecordingInline_ && inicio_ == inicio) {
      // The permission question can outlast the press, so the recorder starts only if this take is
      // still running and still the current one.
      path = co_await audio_.start();
      if (vivo) {
        grabacionPath_ = path;
        suscripcion_ = audio_.amplitudeStream([this](double nivel) { agregarNivel(nivel); });
      }
    }
  } catch (...) {
    fallo = describeError(std::current_exception());
  }
  if (fallo && vivo) {
    debugLog("[audio] ", "no se pudo empezar a grabar: " + *fallo);
    abortar(kNoEmpezo);
  }
  // Reached after a refusal or a failure as well; otherwise `esperarInicio` would wait forever.
  inicio->terminar(fallo ? std::nullopt : path);
}

void GrabadoraDeNotas::abortar(const std::string& motivo) {
  // A take already released has nothing left to reset, and its late failure is not shown.
  if (!isRecordingInline_ && !bloqueada_) return;
  tic_.cancel();
  soltarNiveles();
  isRecordingInline_ = bloqueada_ = cancelar_ = false;
  segundos_ = 0;
  dragX_ = dragY_ = 0.0;
  grabacionPath_.reset();
  avisar();
  if (ganchos_.errorAlGrabar) ganchos_.errorAlGrabar(motivo);
}

void GrabadoraDeNotas::agregarNivel(double nivel) {
  niveles_.push_back(nivel);
  // Trimmed after the insert: the 49th level pushes out the oldest and 48 remain.
  if (niveles_.size() > kNiveles) niveles_.erase(niveles_.begin());
  avisar();
}

Task<std::optional<std::string>> GrabadoraDeNotas::esperarInicio() {
  // The local copy keeps this take's outcome alive during the wait, even if a new press replaces
  // `inicio_`.
  std::shared_ptr<Inicio> inicio = inicio_;
  if (!inicio) co_return std::nullopt;
  if (!inicio->terminado) {
    Completion<> espera;
    inicio->esperando.push_back(espera);
    co_await espera.task();
  }
  // A press made during the wait has stored another start step, which must stay. Once forgotten,
  // later callers get no path from here and rely on `grabacionPath_`.
  if (inicio_ == inicio) inicio_.reset();
  co_return inicio->path;
}

void GrabadoraDeNotas::updateInlineRecordingDrag(double dx) {
  dragX_ = dx;
  // Follows the finger both ways: -81 arms cancelling, -80 does not, and sliding back to -40
  // disarms it.
  cancelar_ = dx < kUmbral;
  avisar();
}

void GrabadoraDeNotas::updateInlineRecordingDragY(double dy) {
  dragY_ = dy;
  // Locking goes one way: later offsets are recorded but do not unlock.
  if (!bloqueada_ && dy < kUmbral) {
    bloqueada_ = true;
    dragX_ = dragY_ = 0.0;
  }
  avisar();
}

GrabadoraDeNotas::FinDeToma GrabadoraDeNotas::stopInlineRecording() {
  tic_.cancel();
  // A second release, or one after `abortar`, gives no length and is not a cancellation.
  if (!isRecordingInline_) return {};
  // Both are read before the reset, which clears the cancel flag.
  const int segundos = segundos_;
  const bool cancelada = cancelar_;
  isRecordingInline_ = cancelar_ = false;
  dragX_ = dragY_ = 0.0;
  soltarNiveles();
  avisar();
  if (cancelada) return {std::nullopt, true};
  return {segundos >= 1 ? std::optional<int>(segundos) : std::nullopt, false};
}

GrabadoraDeNotas::FinDeToma GrabadoraDeNotas::cancelInlineRecording() {
  cancelar_ = true;
  // Listeners see the armed cancel once before the stop clears it.
  avisar();
  return stopInlineRecording();
}

Task<> GrabadoraDeNotas::discardRecording() {
  auto vivo = alive_.token();
  grabacionPath_.reset();
  soltarNiveles();
  // A release while the recorder is still starting: cancelling now would
  // find nothing to stop and leave the microphone recording afterwards.
  if (inicio_ && !inicio_->terminado) co_await esperarInicio();
  if (!vivo) co_return;
  try {
    // A failure is swallowed, as the take is already gone from the state.
    co_await audio_.cancel();
  } catch (...) {
  }
}

Task<> GrabadoraDeNotas::cancelLockedRecording() {
  auto vivo = alive_.token();
  tic_.cancel();
  isRecordingInline_ = bloqueada_ = vistaPrevia_ = cancelar_ = false;
  dragX_ = dragY_ = 0.0;
  previewPath_.reset();
  niveles_.clear();
  avisar();
  // A start in progress may still set the path and reconnect the levels during this wait;
  // `discardRecording` clears both afterwards.
  co_await esperarInicio();
  if (!vivo) co_return;
  co_await discardRecording();
}

Task<> GrabadoraDeNotas::stopLockedToPreview() {
  auto vivo = alive_.token();
  tic_.cancel();
  // Only the connection goes; the levels stay for the preview's waveform.
  suscripcion_.disconnect();
  // Copied before the waits, because a new press would set the counter back to zero.
  const int segundos = segundos_;
  co_await esperarInicio();
  if (!vivo) co_return;
  std::optional<std::string> path;
  try {
    path = co_await audio_.stop();
  } catch (...) {
  }
  if (!vivo) co_return;
  // When the stop fails or names no file, the path given at the start is used.
  if (!path) path = grabacionPath_;
  isRecordingInline_ = bloqueada_ = false;
  // Stands for no file at all: being under the minimum, it takes the same exit as a file that is
  // too small.
  std::int64_t bytes = -1;
  if (path) {
    Task<std::int64_t> medida = audio_.tamanioGrabacion(*path);
    bytes = co_await medida;
  }
  if (!vivo) co_return;
  // 255 bytes are dropped and 256 make a preview.
  if (bytes < kMinimoDeBytes) {
    previewPath_.reset();
    grabacionPath_.reset();
    niveles_.clear();
    avisar();
    co_await descartarArchivo(path);
    co_return;
  }
  vistaPrevia_ = true;
  previewPath_ = path;
  previewSeconds_ = segundos;
  avisar();
}

Task<> GrabadoraDeNotas::playPreview() {
  if (!previewPath_) co_return;
  // A copy, since the preview may be discarded or taken while it plays.
  const std::string path = *previewPath_;
  try {
    Task<bool> reproduccion = audio_.playUrl(path, path);
    co_await reproduccion;
  } catch (...) {
  }
}

Task<> GrabadoraDeNotas::discardPreview() {
  vistaPrevia_ = false;
  niveles_.clear();
  // Taken out before the notice, so listeners no longer find the path while its file is being
  // deleted.
  const auto viejo = std::exchange(previewPath_, std::nullopt);
  grabacionPath_.reset();
  avisar();
  co_await descartarArchivo(viejo);
}

std::optional<GrabadoraDeNotas::VistaPrevia> GrabadoraDeNotas::tomarVistaPrevia() {
  // The file passes to the caller undeleted, and with the member emptied a later `discardPreview`
  // cannot delete it during sending.
  const auto path = std::exchange(previewPath_, std::nullopt);
  vistaPrevia_ = false;
  niveles_.clear();
  avisar();
  if (!path) return std::nullopt;
  return VistaPrevia{*path, previewSeconds_};
}

Task<std::optional<std::string>> GrabadoraDeNotas::terminarGrabacion() {
  auto vivo = alive_.token();
  // Stopping before the recorder has started would find no take to finish.
  const auto iniciada = co_await esperarInicio();
  debugLog("[VOZ] ", "startFuture resuelto: " + oNull(iniciada));
  if (!vivo) co_return std::nullopt;
  std::optional<std::string> path;
  try {
    path = co_await audio_.stop();
    debugLog("[VOZ] ", "stop() devolvió: " + oNull(path));
  } catch (...) {
    debugLog("[VOZ] ", "stop() FALLÓ: " + describeError(std::current_exception()));
  }
  if (!vivo) co_return std::nullopt;
  // A failed stop still gets this far, and the path from the start may lead to a usable file.
  if (!path) path = grabacionPath_;
  grabacionPath_.reset();
  if (!path) {
    debugLog("[VOZ] ", "path NULL → no se envía");
    co_return std::nullopt;
  }
  Task<std::int64_t> medida = audio_.tamanioGrabacion(*path);
  const std::int64_t bytes = co_await medida;
  debugLog("[VOZ] ", "archivo path=" + *path + " length=" + std::to_string(bytes) + " bytes");
  if (!vivo) co_return std::nullopt;
  if (bytes >= kMinimoDeBytes) co_return path;
  debugLog("[VOZ] ", "archivo vacío/inexistente → no se envía");
  co_await descartarArchivo(path);
  co_return std::nullopt;
}

// Taken by value, so the path outlives the caller's copy during the deletion; without one there is
// nothing to do.
Task<> GrabadoraDeNotas::descartarArchivo(std::optional<std::string> path) {
  if (!path) co_return;
  Task<> borrado = audio_.borrarGrabacion(*path);
  co_await borrado;
}

}  // namespace zavilo
