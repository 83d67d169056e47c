#include "core/runtime/background_worker.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zavilo
