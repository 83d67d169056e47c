#pragma once
// The microphone recorder: AAC-LC at 128 kbit/s, 44.1 kHz, two channels, in an
// MPEG-4 file, with a level report every 120 ms. The file is written under a
// temporary name in the private folder and gets its final name when the
// recording ends whole.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "features/multimedia/services/grabadora.h"
#include "features/multimedia/services/tuberia_gst.h"

namespace zavilo {

class GrabadoraGst : public Grabadora {
 public:
  // `fuente`: the capture element's description ("autoaudiosrc"; tests give
  // "audiotestsrc ..."). `carpeta`: the private folder, made 0700 when
  // missing. `alNivel` hears every level report in dBFS.
  GrabadoraGst(std::string fuente, std::filesystem::path carpeta, Clock& clock,
               std::function<void(double dbfs)> alNivel);
  ~GrabadoraGst() override;

  bool grabando() const override { return tuberia_ != nullptr; }
  // Starts a new "voice_<epoch ms>.m4a" and yields that path. Throws
  // ElementoFaltante without the encoder or the muxer, FalloDeTuberia when
  // the device or the file cannot be opened.
  Task<std::string> empezar() override;
  // Ends the file properly (the muxer needs the end of the stream) and
  // yields its path; nothing when nothing was recording or no sound came
  // before the stop (that file is deleted). A recording that
  // failed midway is deleted and the error reaches the caller.
  Task<std::optional<std::string>> parar() override;
  // Drops a running recording and its file without waiting.
  void descartar() override;

 private:
  void alMensaje(GstMessage* mensaje);
  std::filesystem::path nuevoArchivo();

  std::string fuente_;
  std::filesystem::path carpeta_;
  Clock& clock_;
  std::function<void(double)> alNivel_;
  std::unique_ptr<TuberiaGst> tuberia_;
  std::filesystem::path temporal_;
  std::filesystem::path final_;
  std::optional<Completion<>> fin_;
  std::optional<std::string> error_;
  bool conSonido_ = false;
};

// Recorders of `fuente` into `carpeta`, each file named on `clock`.
CrearGrabadora grabadorasGst(std::string fuente, std::filesystem::path carpeta, Clock& clock);

}  // namespace zavilo
