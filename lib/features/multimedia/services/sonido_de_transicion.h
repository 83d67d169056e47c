#pragma once
// The short sound played between two chained voice notes. It is created
// stopped; playing it never fails the chain.

#include <memory>

#include "core/runtime/task.h"

namespace zavilo {

class SonidoDeTransicion {
 public:
  virtual ~SonidoDeTransicion() = default;

  // Plays the sound once and ends when it has played, after at most 1.5 s.
  // A failure is logged, never thrown.
  virtual Task<> reproducir() = 0;
  // Stops the sound when it plays.
  virtual void parar() = 0;
  // Drops the player.
  virtual void dispose() = 0;
};

// Without a player there is no sound to play: each call logs so once and ends
// at once, and the next note follows without a pause.
class TransicionSinSonido : public SonidoDeTransicion {
 public:
  Task<> reproducir() override;
  void parar() override {}
  void dispose() override {}
};

// The transition sound of this platform.
std::unique_ptr<SonidoDeTransicion> crearSonidoDeTransicion();

}  // namespace zavilo
