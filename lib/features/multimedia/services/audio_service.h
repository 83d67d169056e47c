#pragma once
// The voice-note recorder and player that the workspace controller owns: one
// recorder and one player of the platform behind a single object. What every
// implementation shares lives here: the three streams the controller listens
// to, the last position and duration the player reported, and the plain file
// steps on recordings.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <sigc++/sigc++.h>

#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"

namespace zavilo {

// What the player is doing with its source.
enum class ProcessingState { idle, loading, buffering, ready, completed };

// One report of the player's state stream.
struct PlayerState {
  bool playing = false;
  ProcessingState processing = ProcessingState::idle;
};

class AudioService {
 public:
  // Recordings are AAC in an MPEG-4 file with this extension; uploads of a
  // voice note are named after it too.
  static constexpr std::string_view kExtension = "m4a";

  virtual ~AudioService() = default;

  // --- Recording ---
  // Whether the application may use the microphone.
  virtual Task<bool> hasPermission() = 0;
  // Starts recording to a new "voice_<epoch ms>.m4a" and yields its path.
  // Failures of the recorder reach the caller.
  virtual Task<std::string> start() = 0;
  // Stops recording; yields the written file, or nothing when nothing was
  // recorded. Failures reach the caller.
  virtual Task<std::optional<std::string>> stop() = 0;
  // Stops recording and deletes the file it yields.
  Task<> cancel();
  // Microphone levels from 0 to 1 while recording.
  [[nodiscard]] ScopedConnection amplitudeStream(std::function<void(double)> listener);
  // The file's size in bytes, or -1 when it does not exist or cannot be
  // measured (logged). Never throws.
  Task<std::int64_t> tamanioGrabacion(std::string path);
  // Deletes the file when there is one; errors are ignored.
  Task<> borrarGrabacion(std::string path);

  // --- Playback ---
  // Plays a voice note: its local file when that exists, else `url` (an
  // absolute media URL), from `desdeFraccion` of its length. Yields true when
  // the player plays it and false when it was handed to the system's default
  // application instead; throws when neither worked.
  virtual Task<bool> playUrl(std::string url, std::optional<std::string> localPath,
                             double desdeFraccion = 0) = 0;
  virtual Task<> seek(Millis position) = 0;
  virtual Task<> pause() = 0;
  virtual Task<> stopPlayback() = 0;
  // As last reported by the player; the duration is unknown until then.
  Millis position() const { return position_; }
  std::optional<Millis> duration() const { return duration_; }
  // The player's state reports.
  [[nodiscard]] ScopedConnection playerStateStream(std::function<void(const PlayerState&)> listener);
  // The player's position, repeated values left out.
  [[nodiscard]] ScopedConnection smoothPositionStream(std::function<void(Millis)> listener);

  // Releases the recorder and the player.
  virtual void dispose() = 0;

 protected:
  // What implementations call as their recorder and player report.
  // A level in dBFS (0 at full scale): -50 dB or less is 0, 0 dB is 1.
  void informarNivel(double dbfs);
  void informarPosicion(Millis position);
  void informarDuracion(std::optional<Millis> duration);
  void informarEstado(const PlayerState& state);

 private:
  sigc::signal<void(double)> niveles_;
  sigc::signal<void(const PlayerState&)> estados_;
  sigc::signal<void(Millis)> posiciones_;
  Millis position_{0};
  std::optional<Millis> posicionAvisada_;
  std::optional<Millis> duration_;
};

// The audio service of this platform.
std::unique_ptr<AudioService> crearAudioService();

}  // namespace zavilo
