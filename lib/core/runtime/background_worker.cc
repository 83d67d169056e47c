/*
 * A single thread sleeps on wake_ until post() adds a job or the destructor sets stopping_; mutex_
 * guards both the queue and that flag.
 */
#include "core/runtime/background_worker.h"

#include <pthread.h>

#include "core/runtime/debug_log.h"

namespace zavilo {

BackgroundWorker::BackgroundWorker(std::string name) : name_(std::move(name)) {
  thread_ = std::thread([this] { loop(); });
  // Linux limits thread names to 15 characters plus the terminator, and a longer one would be
  // refused.
  pthread_setname_np(thread_.native_handle(), name_.substr(0, 15).c_str());
}

BackgroundWorker::~BackgroundWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void BackgroundWorker::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void BackgroundWorker::loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Leaving only on an empty queue lets jobs queued before the stop finish.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      // The lock is already released, so a job may itself call post().
      job();
    } catch (const std::exception& e) {
      debugLog("[" + name_ + "] ", e.what());
    }
  }
}

}  // namespace zavilo
