/*
 * Simulates time that moves only inside `advance`. Timers wait in `due_`, ordered by due time and
 * then by sequence number, so those due together run in the order they were scheduled. From 0,
 * `advance` by 250 with a period of 100 runs the callback at 100 and 200 and ends at 250.
 */
#include "support/manual_clock.h"

namespace zavilo::testing {

struct ManualClock::Entry : Timer::Control {
  std::function<void()> callback;
  Millis interval{0};
  bool periodic = false;
  bool active = true;

  void cancel() override { active = false; }
  bool isActive() const override { return active; }
};

Timer ManualClock::startTimer(Millis delay, std::function<void()> callback) {
  return schedule(delay, std::move(callback), false);
}

Timer ManualClock::startPeriodic(Millis interval, std::function<void()> callback) {
  return schedule(interval, std::move(callback), true);
}

Timer ManualClock::schedule(Millis delay, std::function<void()> callback, bool periodic) {
  auto entry = std::make_shared<Entry>();
  entry->callback = std::move(callback);
  // A period of 0 would fall due at the same instant forever and `advance` would never end.
  entry->interval = std::max(delay, Millis(periodic ? 1 : 0));
  entry->periodic = periodic;
  due_.emplace(std::make_pair(monotonicMs_ + std::max<std::int64_t>(0, delay.count()), sequence_++), entry);
  return Timer(entry);
}

void ManualClock::advance(Millis by) {
  const std::int64_t target = monotonicMs_ + by.count();
  for (;;) {
    // Drop cancelled timers so they never hold up the queue.
    while (!due_.empty() && !due_.begin()->second->active) due_.erase(due_.begin());
    if (due_.empty() || due_.begin()->first.first > target) break;
    auto [when, entry] = *due_.begin();
    due_.erase(due_.begin());
    // Both clocks move before the callback, which therefore reads its own due time.
    wallMs_ += when.first - monotonicMs_;
    monotonicMs_ = when.first;
    if (entry->periodic) {
      // Queued again before the callback runs; if that cancels the timer, the loop above drops the
      // entry.
      due_.emplace(std::make_pair(monotonicMs_ + entry->interval.count(), sequence_++), entry);
    } else {
      entry->active = false;
    }
    auto callback = entry->callback;
    callback();
  }
  wallMs_ += target - monotonicMs_;
  monotonicMs_ = target;
}

}  // namespace zavilo::testing
