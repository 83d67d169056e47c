#pragma once
// The feed's small gesture rules, without GTK: the double click that starts
// a reply, the rightward swipe that starts one by touch, and the way-back
// button's visibility and the count in its badge.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/workspace/presentation/controllers/mensajes_compartidos.h"

namespace zavilo::feed {

// Two primary mouse presses at most 300 ms and 100 px apart reply; other
// presses are ignored and leave the memory as it was.
class DobleClicEnMensaje {
 public:
  // True when this press completes a double click (the memory is cleared).
  bool apretar(std::int64_t ms, double x, double y, bool esRaton, unsigned boton);

 private:
  struct Apreton {
    std::int64_t ms = 0;
    double x = 0, y = 0;
  };
  std::optional<Apreton> anterior_;
};

// A drag to the right by touch or pen moves the bubble up to 72 px; let go
// at 52 or more it replies. The offset snaps back at once.
class DeslizarParaResponder {
 public:
  static constexpr double kMaximo = 72;
  static constexpr double kUmbral = 52;
  void arrastrar(double dx);
  // True when the release replies.
  bool soltar();
  double desplazamiento() const { return desplazamiento_; }
  // The reply icon under the bubble: shown past 4 px, opaque at the threshold.
  bool conIcono() const { return desplazamiento_ > 4; }
  double opacidadDelIcono() const;

 private:
  double desplazamiento_ = 0;
};

// The button back to the newest message: shown once the reader is more than
// 300 px away from it, with a badge of the messages waiting below (the
// chat's unread count once, then the messages that arrive while it shows).
// Only messages added after the newest one it knew count: an older page
// grows the feed at its other end, and nothing of it waits below.
class BotonAlFondo {
 public:
  // A scroll to `desplazamiento` px from the newest message.
  void alMover(double desplazamiento);
  // A rebuild of the feed with `mensajes` and the chat's unread count.
  void alReconstruir(MensajesDeChat mensajes, int noLeidos);
  bool visible() const { return visible_; }
  int pendientes() const { return pendientes_; }

 private:
  bool visible_ = false;
  int pendientes_ = 0;
  bool contados_ = false;
  std::optional<int> noLeidos_;
  // The messages of the last rebuild, kept as they were; none before the first.
  MensajesDeChat conocidos_;
};

}  // namespace zavilo::feed
