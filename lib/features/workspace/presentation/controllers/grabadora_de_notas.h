#pragma once
// The voice-note recorder of the composer: press and hold to record, slide
// left to arm cancelling, slide up to lock; a locked take stops into a
// preview that can be played, discarded or sent. It counts whole seconds and
// keeps the last 48 microphone levels for the waveform, and hands a finished
// file to whoever sends it. Sending itself is the controller's.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "features/multimedia/services/audio_service.h"

namespace zavilo {

class GrabadoraDeNotas {
 public:
  static constexpr std::size_t kNiveles = 48;
  // An offset below this (strictly) arms cancelling (left) or locks (up).
  static constexpr double kUmbral = -80.0;
  // A smaller file holds no sound worth sending.
  static constexpr std::int64_t kMinimoDeBytes = 256;

  struct Ganchos {
    std::function<void()> avisar;                      // the state changed
    std::function<void(const std::string&)> errorAlGrabar;  // the take ended for this reason
  };

  // How a press-and-hold take ended: its whole seconds (none under 1 s or
  // when cancelled) and whether it was cancelled.
  struct FinDeToma {
    std::optional<int> segundos;
    bool cancelada = false;
    bool operator==(const FinDeToma&) const = default;
  };

  // The file of a preview that is being sent, and its length.
  struct VistaPrevia {
    std::string path;
    int segundos = 0;
  };

  // `grabaDeVerdad`: a press starts the recorder (never in the demo workspace).
  GrabadoraDeNotas(AudioService& audio, Clock& clock, bool grabaDeVerdad, Ganchos ganchos);
  ~GrabadoraDeNotas();
  GrabadoraDeNotas(const GrabadoraDeNotas&) = delete;
  GrabadoraDeNotas& operator=(const GrabadoraDeNotas&) = delete;

  bool isRecordingInline() const { return isRecordingInline_; }
  int inlineRecordingSeconds() const { return segundos_; }
  double inlineRecordingDragX() const { return dragX_; }
  double inlineRecordingDragY() const { return dragY_; }
  bool inlineRecordingCancel() const { return cancelar_; }
  bool isRecordingLocked() const { return bloqueada_; }
  bool isRecordingPreview() const { return vistaPrevia_; }
  const std::optional<std::string>& previewPath() const { return previewPath_; }
  int previewSeconds() const { return previewSeconds_; }
  // Oldest first, each from 0 to 1.
  const std::vector<double>& liveAmplitudes() const { return niveles_; }

  // The press: a new take starts counting, and the recorder starts while
  // the finger is still down.
  void startInlineRecording();
  void updateInlineRecordingDrag(double dx);
  void updateInlineRecordingDragY(double dy);
  // The release of an unlocked take. The recorder keeps running until
  // `discardRecording` or `terminarGrabacion`.
  FinDeToma stopInlineRecording();
  FinDeToma cancelInlineRecording();
  // Stops the recorder and deletes its file.
  Task<> discardRecording();
  // The locked bar's cancel and stop.
  Task<> cancelLockedRecording();
  Task<> stopLockedToPreview();
  // The preview's buttons; sending takes the preview with `tomarVistaPrevia`.
  Task<> playPreview();
  Task<> discardPreview();
  std::optional<VistaPrevia> tomarVistaPrevia();
  // After a release with a length: stops the recorder once it has started
  // and hands back its file when it holds at least `kMinimoDeBytes`. A file
  // that is not sent is deleted.
  Task<std::optional<std::string>> terminarGrabacion();

  // Stops the tick and the levels; nothing changes or notifies afterwards.
  void dispose();

 private:
  struct Inicio;

  Task<> empezar(std::shared_ptr<Inicio> inicio);
  // Waits for the running start step, if any, and forgets it.
  Task<std::optional<std::string>> esperarInicio();
  void abortar(const std::string& motivo);
  void agregarNivel(double nivel);
  void soltarNiveles();
  void avisar();
  // Deletes a recording that will not be sent.
  Task<> descartarArchivo(std::optional<std::string> path);

  AudioService& audio_;
  Clock& clock_;
  const bool grabaDeVerdad_;
  Ganchos ganchos_;
  Alive alive_;

  bool isRecordingInline_ = false;
  int segundos_ = 0;
  Timer tic_;
  double dragX_ = 0.0;
  double dragY_ = 0.0;
  bool cancelar_ = false;
  bool bloqueada_ = false;
  std::vector<double> niveles_;
  ScopedConnection suscripcion_;
  bool vistaPrevia_ = false;
  std::optional<std::string> previewPath_;
  int previewSeconds_ = 0;
  std::optional<std::string> grabacionPath_;
  std::shared_ptr<Inicio> inicio_;
};

}  // namespace zavilo
