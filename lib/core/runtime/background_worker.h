#pragma once
// One background thread with a queue of jobs, for work that must never block
// the main loop (SQLite, image and PDF work). Jobs run one at a time in the
// order they were given; results come back on the main loop.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

#include "core/runtime/main_loop.h"
#include "core/runtime/task.h"

namespace zavilo {

class BackgroundWorker {
 public:
  explicit BackgroundWorker(std::string name);
  // Runs the jobs already queued, then joins the thread.
  ~BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  // Queues `job` for the worker thread.
  void post(std::function<void()> job);

  // Runs `work` on the worker thread; the task finishes on the main loop with
  // its value or its exception. Nothing of the task is destroyed on the
  // worker: its end moves back to the main loop whole.
  template <typename F, typename R = std::invoke_result_t<F>>
  Task<R> run(F work) {
    Completion<R> done;
    Task<R> task = done.task();
    post([done = std::move(done), work = std::move(work)]() mutable {
      try {
        if constexpr (std::is_void_v<R>) {
          work();
          postToMainLoop([done = std::move(done)] { done.resolve(); });
        } else {
          auto value = std::make_shared<R>(work());
          postToMainLoop([done = std::move(done), value] { done.resolve(std::move(*value)); });
        }
      } catch (...) {
        postToMainLoop([done = std::move(done), error = std::current_exception()] { done.reject(error); });
      }
    });
    return task;
  }

 private:
  void loop();

  std::string name_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace zavilo
