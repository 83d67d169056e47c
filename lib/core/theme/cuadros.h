#pragma once
// The frames the screen draws, for an animation that steps with them: a
// callback runs at the start of each frame, before that frame is laid out and
// painted, so each step is on screen before the next one is taken. A timer
// would not do: it can step twice between two paints, and one that stays due
// keeps GTK from painting at all (it runs before the redraw).

#include <cstdint>
#include <functional>

#include <gtkmm/widget.h>

#include "core/runtime/clock.h"

namespace zavilo {

class Cuadros {
 public:
  virtual ~Cuadros() = default;
  // Runs `alCuadro` with each frame's time in milliseconds (steady time)
  // until the handle is cancelled.
  virtual Timer cadaCuadro(std::function<void(std::int64_t ms)> alCuadro) = 0;
  // Whether frames are drawn now: a window that is not on screen draws none.
  virtual bool dibujando() const = 0;
};

// The frames of the window `widget` is in, from its frame clock; none while
// the widget is not realized. The widget outlives this object.
class CuadrosDeWidget : public Cuadros {
 public:
  explicit CuadrosDeWidget(Gtk::Widget& widget) : widget_(widget) {}
  Timer cadaCuadro(std::function<void(std::int64_t ms)> alCuadro) override;
  bool dibujando() const override { return widget_.get_mapped(); }

 private:
  Gtk::Widget& widget_;
};

}  // namespace zavilo
