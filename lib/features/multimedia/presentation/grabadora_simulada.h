#pragma once
// What the simulated voice recorder shows for a count of seconds: its level
// bars (a fixed pattern per second, not a sound), its mm:ss time and whether
// the microphone shows lit. Used without a server, where nothing is recorded.

#include <cstdint>
#include <string>

namespace zavilo {

struct GrabadoraSimulada {
  static constexpr int kBarras = 18;
  static constexpr int kAltoDeLaFranja = 28;

  // Height in pixels of bar `i` (0..17) after `segundos`: 6 to 25.
  static int alturaDeBarra(int i, std::int64_t segundos);
  // The microphone is lit (red) on even seconds and muted on odd ones.
  static bool microfonoEncendido(std::int64_t segundos) { return segundos % 2 == 0; }
};

}  // namespace zavilo
