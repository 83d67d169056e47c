#pragma once
// The near-ear detector: on a phone held to the ear, a playing voice note
// moves to the earpiece (stepping back a second so nothing is missed) and
// pauses when the phone leaves the ear. This desktop has no proximity sensor,
// so its detector stays switched off and never calls the controller's hooks.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"

namespace zavilo {

// A proximity sensor: whether something is near it.
class SensorDeCercania {
 public:
  virtual ~SensorDeCercania() = default;
  virtual Task<bool> disponible() = 0;
  // Readings (true: near) until the connection is dropped; a failing sensor
  // reports to `alFallar`.
  [[nodiscard]] virtual ScopedConnection cercania(std::function<void(bool cerca)> alCambiar,
                                                  std::function<void(const std::string& error)> alFallar) = 0;
};

// Where playback sounds: the loudspeaker or the earpiece.
class SalidaDeAudio {
 public:
  virtual ~SalidaDeAudio() = default;
  virtual Task<bool> hayAuricularesConectados() = 0;
  virtual Task<> usarAltavoz() = 0;
  virtual Task<> usarAuricular() = 0;
};

class AlOido {
 public:
  AlOido(std::unique_ptr<SensorDeCercania> sensor, std::unique_ptr<SalidaDeAudio> salida);
  ~AlOido();
  AlOido(const AlOido&) = delete;
  AlOido& operator=(const AlOido&) = delete;

  // The switched-off detector: no sensor, and an output that never changes.
  static std::unique_ptr<AlOido> apagado();

  // The controller's pause of the playing note, and its step back by a
  // duration. Both do nothing until set.
  void alPausar(std::function<void()> pausar);
  void alRetroceder(std::function<void(Millis)> retroceder);

  // Whether a voice note is sounding right now.
  void notaSonando(bool suena);
  // Whether the application is in the foreground; leaving it while the note
  // plays at the ear pauses the note.
  void primerPlano(bool enPrimerPlano);
  // The chat was left: a note playing at the ear pauses.
  void salioDelChat();
  // Switches off for good; ends when the switch-off is done.
  Task<> cerrar();

  bool usandoAuricular() const { return auricular_; }

 private:
  using Paso = std::function<Task<>()>;

  void encolar(Paso paso);
  Task<> vaciarCola();
  Task<> reevaluar();
  Task<> apagar();
  Task<> cambioDeCercania(bool cerca);
  void escuchar();
  bool puedeEscuchar() const { return sonando_ && enPrimerPlano_ && !cerrado_; }

  std::unique_ptr<SensorDeCercania> sensor_;
  std::unique_ptr<SalidaDeAudio> salida_;
  std::function<void()> pausar_ = [] {};
  std::function<void(Millis)> retroceder_ = [](Millis) {};
  bool sonando_ = false;
  bool enPrimerPlano_ = true;
  bool cerrado_ = false;
  bool auricular_ = false;
  std::optional<ScopedConnection> escucha_;
  // Changes of the listening state run one at a time, in the order asked.
  std::deque<Paso> cola_;
  bool vaciando_ = false;
  Alive alive_;
};

// The platform's near-ear detector.
struct AlOidoNativo {
  static std::unique_ptr<AlOido> crear();
};

}  // namespace zavilo
