/*
 * Stands in for the audio service without touching sound: starting a recording fails, the playback
 * controls finish with no effect, and a note to play is logged and passed to `fuera_`, whose
 * answer `playUrl` returns.
 */
#include "support/audio_sin_reproductor.h"

#include <stdexcept>

#include "core/runtime/debug_log.h"

namespace zavilo::testing {

AudioSinReproductor::AudioSinReproductor(AudioFueraDeLaApp fuera) : fuera_(std::move(fuera)) {}

Task<bool> AudioSinReproductor::hasPermission() { co_return true; }

Task<std::string> AudioSinReproductor::start() {
  throw std::runtime_error("no hay grabadora de audio en esta plataforma");
  // Never reached, but it makes this function a coroutine; without it the exception would leave
  // the call itself instead of the task's body.
  co_return std::string();
}

Task<std::optional<std::string>> AudioSinReproductor::stop() { co_return std::nullopt; }

Task<bool> AudioSinReproductor::playUrl(std::string url, std::optional<std::string> localPath, double) {
  debugLog("[audio] ", "sin reproductor en esta plataforma: esta versión todavía no reproduce audio dentro de Zavilo");
  co_return co_await fuera_.abrir(std::move(url), std::move(localPath));
}

Task<> AudioSinReproductor::seek(Millis) { co_return; }

Task<> AudioSinReproductor::pause() { co_return; }

Task<> AudioSinReproductor::stopPlayback() { co_return; }

}  // namespace zavilo::testing
