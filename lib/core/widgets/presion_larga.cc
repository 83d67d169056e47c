#include "core/widgets/presion_larga.h"

#include <cmath>
#include <utility>

namespace zavilo {

PresionLarga::PresionLarga(Gtk::Widget& widget, Clock& reloj, std::function<void()> alPresionar)
    : reloj_(reloj), alPresionar_(std::move(alPresionar)) {
  widget.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK |
                    Gdk::TOUCH_MASK);
  // Before the widget's own handlers, which may stop the event.
  widget.signal_event().connect([this](GdkEvent* e) { return alEvento(e); }, false);
}

bool PresionLarga::tomarClic() { return std::exchange(hecha_, false); }

bool PresionLarga::alEvento(GdkEvent* evento) {
  double x = 0, y = 0;
  gdk_event_get_coords(evento, &x, &y);
  switch (evento->type) {
    case GDK_BUTTON_PRESS:
      // Any new press forgets a long press whose click never came.
      hecha_ = false;
      if (evento->button.button != 1) return false;
      [[fallthrough]];
    case GDK_TOUCH_BEGIN:
      hecha_ = false;
      x0_ = x;
      y0_ = y;
      espera_ = reloj_.startTimer(kEspera, [this] {
        hecha_ = true;
        alPresionar_();
      });
      return false;
    case GDK_MOTION_NOTIFY:
    case GDK_TOUCH_UPDATE:
      if (espera_.isActive() && std::hypot(x - x0_, y - y0_) > kHolgura) espera_.cancel();
      return false;
    case GDK_BUTTON_RELEASE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
      espera_.cancel();
      return false;
    default:
      return false;
  }
}

}  // namespace zavilo
