#pragma once
// An audio service with no recorder or player, for the tests of the hand-over
// of a voice note to the system's default application (`AudioFueraDeLaApp`)
// through the service contract: recording fails with a clear error, and a
// note is opened outside the application instead of being played.

#include <optional>
#include <string>

#include "features/multimedia/services/audio_fuera_de_la_app.h"
#include "features/multimedia/services/audio_service.h"

namespace zavilo::testing {

class AudioSinReproductor : public AudioService {
 public:
  explicit AudioSinReproductor(AudioFueraDeLaApp fuera);

  // The desktop has no microphone permission to ask for: true. What is
  // missing is the recorder, and `start` says so.
  Task<bool> hasPermission() override;
  // Throws std::runtime_error "no hay grabadora de audio en esta plataforma".
  Task<std::string> start() override;
  // Nothing was ever recorded.
  Task<std::optional<std::string>> stop() override;

  // Logs "[audio] sin reproductor en esta plataforma: ..." and opens the note
  // outside the application (false), or throws as `AudioFueraDeLaApp::abrir`.
  Task<bool> playUrl(std::string url, std::optional<std::string> localPath, double desdeFraccion = 0) override;
  // No player: nothing plays, so there is nothing to move, pause or stop.
  Task<> seek(Millis position) override;
  Task<> pause() override;
  Task<> stopPlayback() override;

  void dispose() override {}

 private:
  AudioFueraDeLaApp fuera_;
};

}  // namespace zavilo::testing
