#pragma once
// A clock that only moves when a test says so. Advancing it fires the timers
// that fall due, in due order (ties in the order they were started), each with
// the clock set to its due time.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "core/runtime/clock.h"

namespace zavilo::testing {

class ManualClock : public Clock {
 public:
  explicit ManualClock(std::int64_t startMs = 1'700'000'000'000) : wallMs_(startMs) {}

  std::int64_t nowMs() const override { return wallMs_; }
  std::int64_t monotonicMs() const override { return monotonicMs_; }
  Timer startTimer(Millis delay, std::function<void()> callback) override;
  Timer startPeriodic(Millis interval, std::function<void()> callback) override;

  // Moves both clocks forward, firing every timer that falls due on the way.
  void advance(Millis by);
  // Moves only wall time, as a machine that slept: no timer fires.
  void jumpWallClock(Millis by) { wallMs_ += by.count(); }

  std::size_t pendingTimers() const { return due_.size(); }

 private:
  struct Entry;
  using Queue = std::multimap<std::pair<std::int64_t, std::uint64_t>, std::shared_ptr<Entry>>;

  Timer schedule(Millis delay, std::function<void()> callback, bool periodic);

  std::int64_t wallMs_;
  std::int64_t monotonicMs_ = 0;
  std::uint64_t sequence_ = 0;
  Queue due_;
};

}  // namespace zavilo::testing
