/*
 * Holds the parts of the audio contract that do not depend on a platform. Implementations push
 * levels, positions, durations and states in through the `informar…` methods, which store or
 * normalise them and emit to whoever subscribed. The file helpers report trouble by return value
 * or log instead of throwing filesystem errors.
 */
#include "features/multimedia/services/audio_service.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/runtime/debug_log.h"

namespace zavilo {

namespace fs = std::filesystem;

// Relies on the implementation's `stop`. If that throws, the exception passes through and nothing
// is deleted.
Task<> AudioService::cancel() {
  const auto path = co_await stop();
  if (path) co_await borrarGrabacion(*path);
}

ScopedConnection AudioService::amplitudeStream(std::function<void(double)> listener) {
  return ScopedConnection(sigc::connection(niveles_.connect(std::move(listener))));
}

ScopedConnection AudioService::playerStateStream(std::function<void(const PlayerState&)> listener) {
  return ScopedConnection(sigc::connection(estados_.connect(std::move(listener))));
}

ScopedConnection AudioService::smoothPositionStream(std::function<void(Millis)> listener) {
  return ScopedConnection(sigc::connection(posiciones_.connect(std::move(listener))));
}

Task<std::int64_t> AudioService::tamanioGrabacion(std::string path) {
  std::error_code error;
  // A file that simply does not exist sets no error, so it gives -1 without a log line; a denied
  // folder, for example, is logged.
  if (path.empty() || !fs::exists(path, error)) {
    if (error) debugLog("[VOZ] ", "no pude medir la grabación: " + error.message());
    co_return -1;
  }
  const auto size = fs::file_size(path, error);
  if (error) {
    debugLog("[VOZ] ", "no pude medir la grabación: " + error.message());
    co_return -1;
  }
  co_return static_cast<std::int64_t>(size);
}

Task<> AudioService::borrarGrabacion(std::string path) {
  std::error_code error;
  // A recording is a file; a folder handed in by mistake is left alone.
  if (!path.empty() && !fs::is_directory(fs::symlink_status(path, error))) fs::remove(path, error);
  co_return;
}

void AudioService::informarNivel(double dbfs) {
  // A recorder that reports no number (silence as -inf, a broken meter as NaN)
  // shows as the quietest level rather than breaking the waveform.
  const double nivel = std::isnan(dbfs) ? 0.0 : std::clamp((dbfs + 50.0) / 50.0, 0.0, 1.0);
  niveles_.emit(nivel);
}

void AudioService::informarPosicion(Millis position) {
  position_ = position;
  // The first report is always emitted, even at 0, because `posicionAvisada_` starts empty. It is
  // set before emitting, so a listener already sees the new state.
  if (posicionAvisada_ == position) return;
  posicionAvisada_ = position;
  posiciones_.emit(position);
}

// Stored without a signal; listeners read it through `duration()`.
void AudioService::informarDuracion(std::optional<Millis> duration) { duration_ = duration; }

void AudioService::informarEstado(const PlayerState& state) { estados_.emit(state); }

}  // namespace zavilo
