#pragma once
// The one-second countdown of a one-time code: it ticks while the code has
// time left, says when to redraw, and stops by itself once the code expired.
// It holds no code text, only its expiry.

#include <cstdint>
#include <functional>
#include <string>

#include "core/runtime/clock.h"

namespace zavilo::agentes {

class CuentaDelCodigo {
 public:
  explicit CuentaDelCodigo(Clock& reloj) : reloj_(reloj) {}

  // Starts counting towards `venceEn` (epoch ms), replacing any count;
  // `alTic` runs on every tick, the last one included.
  void empezar(std::int64_t venceEn, std::function<void()> alTic);
  void detener() { timer_.cancel(); }
  bool corriendo() const { return timer_.isActive(); }

  std::int64_t restante() const;
  bool vencido() const { return restante() == 0; }
  // "Vence en 9:59" or "Venció".
  std::string texto() const;

 private:
  Clock& reloj_;
  std::int64_t venceEn_ = 0;
  Timer timer_;
};

}  // namespace zavilo::agentes
