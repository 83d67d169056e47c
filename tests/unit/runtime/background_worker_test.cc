#include "core/runtime/background_worker.h"

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/runtime/debug_log.h"
#include "support/main_loop_pump.h"

namespace zavilo {
namespace {

TEST(BackgroundWorker, RunsJobsInOrderOffTheMainThreadAndAnswersOnIt) {
  BackgroundWorker worker("test-worker");
  const auto mainThread = std::this_thread::get_id();
  std::vector<int> results;
  bool ranElsewhere = false;
  bool answeredOnMain = true;
  auto body = [&]() -> Task<> {
    for (int i = 0; i < 3; ++i) {
      int value = co_await worker.run([&, i] {
        ranElsewhere = std::this_thread::get_id() != mainThread;
        return i * 10;
      });
      answeredOnMain = answeredOnMain && std::this_thread::get_id() == mainThread;
      results.push_back(value);
    }
  };
  auto run = body();
  ASSERT_TRUE(testing::pumpUntil([&] { return run.isDone(); }));
  EXPECT_EQ(results, (std::vector<int>{0, 10, 20}));
  EXPECT_TRUE(ranElsewhere);
  EXPECT_TRUE(answeredOnMain);
}

TEST(BackgroundWorker, ExceptionOfTheJobReachesTheAwaiter) {
  BackgroundWorker worker("test-worker");
  std::string caught;
  auto body = [&]() -> Task<> {
    try {
      co_await worker.run([]() -> int { throw std::runtime_error("disco lleno"); });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
  };
  auto run = body();
  ASSERT_TRUE(testing::pumpUntil([&] { return run.isDone(); }));
  EXPECT_EQ(caught, "disco lleno");
}

// Held by a job; when the worker lets go of the job, waits until the main
// loop has taken its next turn, so whatever the job posted has run by then.
struct WaitsForTheMainLoop {
  explicit WaitsForTheMainLoop(std::atomic<bool>* released) : released(released) {}
  std::atomic<bool>* released;
  ~WaitsForTheMainLoop() {
    std::promise<void> turned;
    postToMainLoop([&turned] { turned.set_value(); });
    turned.get_future().wait();
    *released = true;
  }
};

TEST(BackgroundWorker, NothingOfATaskIsDestroyedOnTheWorker) {
  std::mutex mutex;
  std::vector<std::thread::id> loggedOn;
  setDebugLogSink([&](std::string_view) {
    std::lock_guard lock(mutex);
    loggedOn.push_back(std::this_thread::get_id());
  });
  std::atomic<bool> released = false;
  {
    BackgroundWorker worker("test-worker");
    // Nobody awaits this failure, so the task's state writes it to the log
    // when it is destroyed: the line tells on which thread that happened.
    // The job alone holds the gate, so it is let go on the worker.
    spawn(worker.run([gate = std::make_shared<WaitsForTheMainLoop>(&released)]() -> int {
            throw std::runtime_error("disco lleno");
          }),
          "[test] ");
    ASSERT_TRUE(testing::pumpUntil([&] {
      std::lock_guard lock(mutex);
      return released && !loggedOn.empty();
    }));
  }
  setDebugLogSink(nullptr);
  ASSERT_EQ(loggedOn.size(), 1u);
  EXPECT_EQ(loggedOn.front(), std::this_thread::get_id());
}

}  // namespace
}  // namespace zavilo
