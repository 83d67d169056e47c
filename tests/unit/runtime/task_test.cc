/*
 * Runs coroutine tasks against a clock that moves by hand and checks when their values, exceptions
 * and cancellations become visible. Helper coroutines sleep on that clock and then return or
 * throw, and a collecting coroutine awaits them and stores the value in a vector owned by the
 * test. A sleeping task goes on only when the test advances the clock, so the checks placed
 * between two advances pin the exact moment of delivery. The later tests settle completions by
 * hand and cover work that outlives its owner.
 */
#include "core/runtime/task.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/runtime/alive.h"
#include "core/runtime/debug_log.h"
#include "support/manual_clock.h"

namespace zavilo {
namespace {

using testing::ManualClock;

Task<int> valueAfter(Clock& clock, Millis delay, int value) {
  co_await sleepFor(clock, delay);
  co_return value;
}

Task<int> failAfter(Clock& clock, Millis delay) {
  co_await sleepFor(clock, delay);
  throw std::runtime_error("se cortó");
}

Task<int> sumOfNested(Clock& clock) {
  int a = co_await valueAfter(clock, Millis(10), 2);
  // This sleep begins only when the first has ended, so the sum needs 10 + 5 = 15 ms in total and
  // gives 2 + 3 = 5.
  int b = co_await valueAfter(clock, Millis(5), 3);
  co_return a + b;
}

Task<std::string> catchesNested(Clock& clock) {
  try {
    co_await failAfter(clock, Millis(10));
  } catch (const std::runtime_error& e) {
    co_return std::string("atrapado: ") + e.what();
  }
  co_return "sin error";
}

// The task is taken by value, so this frame owns it across the suspension. The vector is held by
// reference and must outlive the frame.
Task<> collect(Task<int> task, std::vector<int>& into) { into.push_back(co_await std::move(task)); }

TEST(Task, ValuesFlowThroughNestedAwaits) {
  ManualClock clock;
  std::vector<int> results;
  auto outer = collect(sumOfNested(clock), results);
  clock.advance(Millis(10));
  EXPECT_TRUE(results.empty());
  clock.advance(Millis(5));
  EXPECT_EQ(results, std::vector<int>{5});
  EXPECT_TRUE(outer.isDone());
}

TEST(Task, ExceptionReachesTheAwaitingCaller) {
  ManualClock clock;
  std::string seen;
  // The closure must outlive the coroutine: its frame reads captures through it.
  auto body = [&]() -> Task<> { seen = co_await catchesNested(clock); };
  auto observer = body();
  clock.advance(Millis(10));
  EXPECT_EQ(seen, "atrapado: se cortó");
}

TEST(Task, ATaskThatFinishedBeforeItIsAwaitedStillGivesItsValue) {
  // The closure dies at the end of this statement while the task lives on, which works because it
  // captures nothing the frame could read.
  auto immediate = []() -> Task<int> { co_return 7; }();
  // The body runs at the call itself, without anyone awaiting it.
  EXPECT_TRUE(immediate.isDone());
  std::vector<int> results;
  auto outer = collect(std::move(immediate), results);
  EXPECT_EQ(results, std::vector<int>{7});
}

TEST(Task, UnobservedFailureOfASpawnedTaskIsLoggedUnderItsTagUnlessIgnored) {
  ManualClock clock;
  std::vector<std::string> lines;
  setDebugLogSink([&](std::string_view line) { lines.emplace_back(line); });
  spawn(failAfter(clock, Millis(1)), "[local] ");
  spawnIgnoringFailure(failAfter(clock, Millis(1)));
  clock.advance(Millis(1));
  // The sink writes into a local vector by reference, so it is removed before that vector leaves
  // scope.
  setDebugLogSink(nullptr);
  EXPECT_EQ(lines, std::vector<std::string>{"[local] se cortó"});
}

Task<> noteCancellation(Task<int> wait, bool& cancelled) {
  try {
    co_await wait;
  } catch (const TaskCancelled&) {
    cancelled = true;
  }
}

TEST(Task, ACancelledWaitEndsItsWaiterWithoutALogLine) {
  std::vector<std::string> lines;
  setDebugLogSink([&](std::string_view line) { lines.emplace_back(line); });
  Completion<int> unobserved;
  spawn(unobserved.task(), "[local] ");
  unobserved.cancel();
  Completion<int> awaited;
  bool cancelled = false;
  auto waiter = noteCancellation(awaited.task(), cancelled);
  awaited.cancel();
  setDebugLogSink(nullptr);
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(waiter.isDone());
  EXPECT_TRUE(lines.empty());
}

TEST(Task, ContinuationOfADisposedOwnerDoesNothing) {
  ManualClock clock;
  struct Owner {
    explicit Owner(int& applied) : applied(applied) {}
    Alive alive;
    int& applied;
    Task<> load(Clock& clock) {
      // The token lives in the coroutine frame, not in the owner, so it can still be read after
      // the owner is gone. It must be checked after the wait and before any member is touched.
      auto token = alive.token();
      int value = co_await valueAfter(clock, Millis(100), 42);
      if (!token) co_return;
      applied = value;
    }
  };
  int applied = 0;
  auto owner = std::make_unique<Owner>(applied);
  auto kept = owner->load(clock);
  owner.reset();  // destroyed while its load waits
  clock.advance(Millis(100));
  EXPECT_EQ(applied, 0);
  EXPECT_TRUE(kept.isDone());

  int calls = 0;
  Alive other;
  auto guarded = other.guard([&](int n) { calls += n; });
  guarded(1);
  other.dispose();
  guarded(1);
  EXPECT_EQ(calls, 1);
}

TEST(Completion, ResolvesOnceAndIgnoresLaterResults) {
  Completion<int> done;
  std::vector<int> results;
  auto waiter = collect(done.task(), results);
  done.resolve(1);
  done.resolve(2);
  // The first result settles the completion, so neither the second value nor this late exception
  // reaches the waiter.
  done.reject(std::make_exception_ptr(std::runtime_error("tarde")));
  EXPECT_EQ(results, std::vector<int>{1});
}

}  // namespace
}  // namespace zavilo
