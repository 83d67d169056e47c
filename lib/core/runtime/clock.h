#pragma once
// The one source of "now" and of timers. Production code runs on GLib's main
// loop; tests hand in a manual clock and advance it, so no test waits for a
// real 12 s confirmation timer.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace zavilo {

using Millis = std::chrono::milliseconds;

// A running timer. Dropping or cancelling the handle stops it; a callback never
// runs after its handle was cancelled.
class Timer {
 public:
  struct Control {
    virtual ~Control() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
  };

  Timer() = default;
  explicit Timer(std::shared_ptr<Control> control) : control_(std::move(control)) {}
  Timer(Timer&&) noexcept = default;
  Timer& operator=(Timer&& other) noexcept;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer() { cancel(); }

  void cancel();
  bool isActive() const { return control_ && control_->isActive(); }

 private:
  std::shared_ptr<Control> control_;
};

// Time and timers, injectable.
class Clock {
 public:
  virtual ~Clock() = default;

  // Wall time in epoch milliseconds: jumps when the machine sleeps or the user
  // changes the time, so it also tells a suspend apart from a slow loop.
  virtual std::int64_t nowMs() const = 0;
  // Steady time in milliseconds for measuring intervals.
  virtual std::int64_t monotonicMs() const = 0;

  // Runs `callback` once after `delay`.
  virtual Timer startTimer(Millis delay, std::function<void()> callback) = 0;
  // Runs `callback` every `interval` until the timer is cancelled.
  virtual Timer startPeriodic(Millis interval, std::function<void()> callback) = 0;

  // The GLib main loop's clock.
  static Clock& system();
};

}  // namespace zavilo
