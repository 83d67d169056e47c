/*
 * Implements the clock on GLib's main loop. A Timer handle shares its GlibTimer with the GLib
 * source that fires it, so either can go first; sourceId_ is nonzero while a firing is still due.
 */
#include "core/runtime/clock.h"

#include <glib.h>

namespace zavilo {

Timer& Timer::operator=(Timer&& other) noexcept {
  // Without this check, assigning a timer to itself would cancel it.
  if (this != &other) {
    cancel();
    control_ = std::move(other.control_);
  }
  return *this;
}

void Timer::cancel() {
  if (control_) control_->cancel();
  control_.reset();
}

namespace {

// One GLib timeout source. The source holds a reference to its control so
// that a callback which drops its own handle stays safe while it runs.
class GlibTimer : public Timer::Control, public std::enable_shared_from_this<GlibTimer> {
 public:
  GlibTimer(std::function<void()> callback, bool periodic)
      : callback_(std::move(callback)), periodic_(periodic) {}

  void start(Millis delay) {
    // The source gets its own boxed reference, which its destroy notify deletes when the source is
    // removed.
    auto* keep = new std::shared_ptr<GlibTimer>(shared_from_this());
    sourceId_ = g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(std::max<std::int64_t>(0, delay.count())),
        &GlibTimer::fire, keep, [](gpointer data) { delete static_cast<std::shared_ptr<GlibTimer>*>(data); });
  }

  void cancel() override {
    if (sourceId_ != 0) g_source_remove(sourceId_);
    sourceId_ = 0;
  }

  bool isActive() const override { return sourceId_ != 0; }

 private:
  static gboolean fire(gpointer data) {
    // This copy keeps the timer alive even if the callback cancels it and the source's box is
    // deleted.
    auto self = *static_cast<std::shared_ptr<GlibTimer>*>(data);
    // Cleared before the callback, so a one-shot timer already reads as inactive there and
    // cancelling it does not remove the source a second time.
    if (!self->periodic_) self->sourceId_ = 0;
    auto callback = self->callback_;  // the callback may cancel and drop this timer
    callback();
    return self->periodic_ && self->sourceId_ != 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }

  std::function<void()> callback_;
  bool periodic_;
  guint sourceId_ = 0;
};

class GlibClock : public Clock {
 public:
  // GLib counts microseconds: 1,500,000 becomes 1500 ms.
  std::int64_t nowMs() const override { return g_get_real_time() / 1000; }
  std::int64_t monotonicMs() const override { return g_get_monotonic_time() / 1000; }

  Timer startTimer(Millis delay, std::function<void()> callback) override {
    return start(delay, std::move(callback), false);
  }
  Timer startPeriodic(Millis interval, std::function<void()> callback) override {
    return start(interval, std::move(callback), true);
  }

 private:
  static Timer start(Millis delay, std::function<void()> callback, bool periodic) {
    auto timer = std::make_shared<GlibTimer>(std::move(callback), periodic);
    timer->start(delay);
    return Timer(timer);
  }
};

}  // namespace

Clock& Clock::system() {
  static GlibClock clock;
  return clock;
}

}  // namespace zavilo
