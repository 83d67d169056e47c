#pragma once
// The bubble at the bottom of the feed while someone else types: three dots
// that pulse one after the other, led in groups by who is typing.

#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/widgets/lienzo.h"

namespace zavilo {

class TypingBubble : public Gtk::Box {
 public:
  explicit TypingBubble(std::optional<std::string> etiqueta);
  ~TypingBubble() override;

  // The animation's phase in [0, 1); it advances with the frame clock.
  double fase() const { return fase_; }

 private:
  bool alCuadro(const Glib::RefPtr<Gdk::FrameClock>& reloj);

  Lienzo puntos_;
  guint tick_ = 0;
  gint64 inicio_ = -1;
  double fase_ = 0;
};

}  // namespace zavilo
