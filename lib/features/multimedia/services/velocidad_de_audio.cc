/*
 * Holds the process's one playback speed; both the load from preferences and later changes go
 * through poner, which alone writes valor_ and notifies.
 */
#include "features/multimedia/services/velocidad_de_audio.h"

namespace zavilo {

VelocidadDeAudio& VelocidadDeAudio::instancia() {
  static VelocidadDeAudio velocidad;
  return velocidad;
}

bool VelocidadDeAudio::esAceptada(double velocidad) {
  // Exact comparison works here: all three values have exact binary forms.
  return velocidad == 1.0 || velocidad == 1.5 || velocidad == 2.0;
}

void VelocidadDeAudio::cargar(const Preferences& preferences) {
  const auto guardada = preferences.getNumber("audio_velocidad");
  poner(guardada && esAceptada(*guardada) ? *guardada : 1.0);
}

bool VelocidadDeAudio::poner(double velocidad) {
  if (!esAceptada(velocidad)) return false;
  if (velocidad != valor_) {
    valor_ = velocidad;
    notifyListeners();
  }
  return true;
}

}  // namespace zavilo
