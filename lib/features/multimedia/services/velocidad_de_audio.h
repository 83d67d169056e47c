#pragma once
// The process-wide playback speed of voice notes: 1.0, 1.5 or 2.0, read once
// at start-up from the preferences key "audio_velocidad". Listeners hear every
// change of the value.

#include "core/preferences/preferences.h"
#include "core/runtime/notifier.h"

namespace zavilo {

class VelocidadDeAudio : public Notifier {
 public:
  static VelocidadDeAudio& instancia();

  double valor() const { return valor_; }

  // Reads the saved speed: a missing or unknown value gives 1.0.
  void cargar(const Preferences& preferences = Preferences::instance());
  // Sets an accepted speed, notifying when it changed; any other value is
  // refused (false) and changes nothing. The preferences are not written.
  bool poner(double velocidad);

  static bool esAceptada(double velocidad);

 private:
  double valor_ = 1.0;
};

}  // namespace zavilo
