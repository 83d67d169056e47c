#pragma once
// A long press on a widget: the primary button or a finger held down 500 ms
// without moving more than 18 px, timed on an injectable clock. The click
// that the same press makes when it ends belongs to the long press, and the
// widget asks `tomarClic` to leave it unanswered.

#include <functional>

#include <gtkmm/widget.h>

#include "core/runtime/clock.h"

namespace zavilo {

class PresionLarga {
 public:
  static constexpr Millis kEspera{500};
  static constexpr double kHolgura = 18;

  PresionLarga(Gtk::Widget& widget, Clock& reloj, std::function<void()> alPresionar);
  PresionLarga(const PresionLarga&) = delete;
  PresionLarga& operator=(const PresionLarga&) = delete;

  // True once for the click that ends a long press.
  bool tomarClic();

 private:
  bool alEvento(GdkEvent* evento);

  Clock& reloj_;
  std::function<void()> alPresionar_;
  Timer espera_;
  double x0_ = 0, y0_ = 0;
  bool hecha_ = false;
};

}  // namespace zavilo
