/*
 * Checks timers on two clocks. The manual one moves only when a test advances it, so its tests
 * state exact times and orders. The system clock fires from the main loop, so its tests pump that
 * loop until something has happened. In both, a Timer owns its callback's future: cancelling,
 * dropping or replacing it stops the firing, even from inside a callback.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/runtime/clock.h"
#include "support/main_loop_pump.h"
#include "support/manual_clock.h"

namespace zavilo {
namespace {

using testing::ManualClock;

TEST(ManualClock, FiresDueTimersInDueOrderWithTheClockAtTheirTime) {
  ManualClock clock(1000);
  std::vector<std::string> fired;
  // The returned callback keeps its own copy of name, since the parameter is gone when record
  // returns, and reads the clock at the moment it fires.
  auto record = [&](std::string name) {
    return [&fired, &clock, name] { fired.push_back(name + "@" + std::to_string(clock.nowMs())); };
  };
  Timer late = clock.startTimer(Millis(30), record("c"));
  Timer early = clock.startTimer(Millis(10), record("a"));
  // Due at the same time as early; the one started first fires first.
  Timer tie = clock.startTimer(Millis(10), record("b"));
  Timer beyond = clock.startTimer(Millis(100), record("x"));
  clock.advance(Millis(50));
  EXPECT_EQ(fired, (std::vector<std::string>{"a@1010", "b@1010", "c@1030"}));
  // The clock goes on to the full 50 after the last timer fired at 1030.
  EXPECT_EQ(clock.nowMs(), 1050);
  EXPECT_TRUE(beyond.isActive());
  EXPECT_FALSE(early.isActive());
}

TEST(ManualClock, CancelledAndDroppedTimersNeverFire) {
  ManualClock clock;
  int fired = 0;
  Timer cancelled = clock.startTimer(Millis(5), [&] { ++fired; });
  cancelled.cancel();
  { Timer dropped = clock.startTimer(Millis(5), [&] { ++fired; }); }
  // A timer that cancels a later one from its callback.
  Timer victim;
  // Captures victim by reference, so it reaches the timer assigned on the next line. Both fall due
  // in one advance, at 1 and at 2, and the cancel must count within it.
  Timer killer = clock.startTimer(Millis(1), [&] { victim.cancel(); });
  victim = clock.startTimer(Millis(2), [&] { ++fired; });
  clock.advance(Millis(10));
  EXPECT_EQ(fired, 0);
}

TEST(ManualClock, PeriodicTimerRepeatsUntilItCancelsItself) {
  ManualClock clock;
  int ticks = 0;
  Timer periodic;
  periodic = clock.startPeriodic(Millis(5), [&] {
    if (++ticks == 3) periodic.cancel();
  });
  clock.advance(Millis(100));
  // An advance of 100 has room for 20 periods of 5; the cancel at the third tick, at 15, ends
  // them.
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST(ManualClock, WallClockJumpFiresNothing) {
  ManualClock clock(0);
  int fired = 0;
  Timer timer = clock.startTimer(Millis(10), [&] { ++fired; });
  // The time read moves by a minute, but a timer of 10 counts only what advance passes.
  clock.jumpWallClock(Millis(60'000));
  EXPECT_EQ(clock.nowMs(), 60'000);
  EXPECT_EQ(fired, 0);
}

TEST(SystemClock, OneShotFiresOnTheMainLoopAndCancelStopsIt) {
  Clock& clock = Clock::system();
  int fired = 0;
  int cancelledFired = 0;
  Timer timer = clock.startTimer(Millis(1), [&] { ++fired; });
  Timer cancelled = clock.startTimer(Millis(1), [&] { ++cancelledFired; });
  cancelled.cancel();
  ASSERT_TRUE(testing::pumpUntil([&] { return fired == 1; }));
  EXPECT_FALSE(timer.isActive());
  // Due after the cancelled timer would have been, so once it has fired the zero below means
  // stopped and not merely late.
  Timer settle = clock.startTimer(Millis(5), [] {});
  testing::pumpUntil([&] { return !settle.isActive(); });
  EXPECT_EQ(cancelledFired, 0);
}

TEST(SystemClock, PeriodicTimerCancelledFromItsCallbackStops) {
  int ticks = 0;
  Timer periodic;
  periodic = Clock::system().startPeriodic(Millis(1), [&] {
    // Assigning an empty Timer drops the running one from inside its own callback, the other way
    // to stop it besides cancel().
    if (++ticks == 2) periodic = Timer();
  });
  ASSERT_TRUE(testing::pumpUntil([&] { return ticks == 2 && !periodic.isActive(); }));
  Timer settle = Clock::system().startTimer(Millis(10), [] {});
  testing::pumpUntil([&] { return !settle.isActive(); });
  EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace zavilo
