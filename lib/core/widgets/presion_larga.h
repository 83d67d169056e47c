#pragma once
// A long press on a widget: the primary button or a finger held down 500 ms
// without moving more than 18 px, timed on an injectable clock. The press is
// watched on its way down to whatever lies under it, so a child that takes
// the press or its release (a tappable picture, a pill) never hides its end:
// a press let go early never fires. Once it fired, the press is the long
// press's own: pressed buttons and links below let go of it, taps ask
// `presionTomada` before they act on its release, and a widget that hears
// the click anyway asks `tomarClic` to leave it unanswered.

#include <functional>

#include <gtkmm/gesturedrag.h>
#include <gtkmm/widget.h>

#include "core/runtime/clock.h"
#include "core/utils/posicion_menu.h"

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
  // Whether the pointer's press now held, or whose release is on its way,
  // became a long press of any widget: that release is no tap.
  static bool presionTomada();
  // Where the last press began, in the widget's coordinates.
  Punto inicio() const { return inicio_; }

 private:
  void alEmpezar(double x, double y);
  void alTerminar();

  Clock& reloj_;
  std::function<void()> alPresionar_;
  Glib::RefPtr<Gtk::GestureDrag> gesto_;
  Timer espera_;
  Punto inicio_;
  bool hecha_ = false;
};

}  // namespace zavilo
