#pragma once
// The small red dot that pulses next to the elapsed time while a voice note
// is recorded: 8 x 8 in the theme's red, fading out and in over 1.2 s from
// when it is first shown, redrawn on each frame only while it is on screen.

#include <cstdint>
#include <optional>


#include "core/runtime/clock.h"
#include "core/widgets/lienzo.h"

namespace zavilo {

class PulsingRedDot : public Lienzo {
 public:
  static constexpr int kLado = 8;
  explicit PulsingRedDot(Clock& reloj = Clock::system());
  ~PulsingRedDot() override;

  // The opacity drawn now; 0 before the dot was first shown.
  double opacidad() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_map() override;
  void on_unmap() override;

 private:
  Clock& reloj_;
  std::optional<std::int64_t> desde_;  // monotonic ms of the first showing
  guint marcos_ = 0;                   // the frame callback while mapped
};

}  // namespace zavilo
