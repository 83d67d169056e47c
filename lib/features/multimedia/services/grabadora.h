#pragma once
// A microphone recorder as the audio service drives it: one recording at a
// time, each into a new file. The desktop's is GStreamer's (GrabadoraGst),
// reached through the runner's audio-recording plugin.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/runtime/task.h"

namespace zavilo {

class Grabadora {
 public:
  virtual ~Grabadora() = default;

  virtual bool grabando() const = 0;
  // Starts a new recording and yields its path.
  virtual Task<std::string> empezar() = 0;
  // Ends the recording and yields its file; nothing when nothing was recorded.
  virtual Task<std::optional<std::string>> parar() = 0;
  // Drops a running recording and its file without waiting.
  virtual void descartar() = 0;
};

// Makes a recorder whose level reports, in dBFS, go to `alNivel`.
using CrearGrabadora = std::function<std::unique_ptr<Grabadora>(std::function<void(double dbfs)> alNivel)>;

}  // namespace zavilo
