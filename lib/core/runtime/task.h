#pragma once
// Asynchronous operations as coroutines on the main loop.
//
// A `Task<T>` starts running as soon as it is called and goes on by itself
// until its first wait; whoever `co_await`s it gets its value or its exception.
// The coroutine frame owns itself, so a task that nobody awaits still runs to
// its end; an exception that nobody observed is written to the debug log
// (`spawn` names the area it belongs to). Tasks resume on whatever thread
// finished their wait; every awaitable of this code base finishes on the main
// loop.

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/runtime/clock.h"

namespace zavilo {

namespace detail {

void logUnobservedFailure(const std::string& tag, std::exception_ptr error);

struct TaskStateBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  bool done = false;
  bool observed = false;
  std::string tag = "[task] ";

  ~TaskStateBase() {
    if (error && !observed) logUnobservedFailure(tag, error);
  }
};

template <typename T>
struct TaskState : TaskStateBase {
  std::optional<T> value;
  T take() {
    observed = true;
    if (error) std::rethrow_exception(error);
    return std::move(*value);
  }
};

template <>
struct TaskState<void> : TaskStateBase {
  void take() {
    observed = true;
    if (error) std::rethrow_exception(error);
  }
};

// Waits on a state until someone finishes it. It borrows the state: the task
// being awaited owns it for as long as the wait lasts.
template <typename T>
struct StateAwaiter {
  TaskState<T>* state;
  bool await_ready() const noexcept { return state->done; }
  void await_suspend(std::coroutine_handle<> awaiting) noexcept { state->continuation = awaiting; }
  T await_resume() { return state->take(); }
};

template <typename T, typename Promise>
struct PromiseCore {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
      auto state = self.promise().state;
      state->done = true;
      auto continuation = std::exchange(state->continuation, nullptr);
      self.destroy();
      return continuation ? continuation : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }

  void unhandled_exception() noexcept { state->error = std::current_exception(); }
};

template <typename T, typename Promise>
struct PromiseBase : PromiseCore<T, Promise> {
  template <typename U>
  void return_value(U&& value) {
    this->state->value.emplace(std::forward<U>(value));
  }
};

template <typename Promise>
struct PromiseBase<void, Promise> : PromiseCore<void, Promise> {
  void return_void() {}
};

}  // namespace detail

template <typename T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type : detail::PromiseBase<T, promise_type> {
    Task get_return_object() { return Task(this->state); }
  };

  bool isDone() const { return state_ && state_->done; }

  auto operator co_await() const noexcept { return detail::StateAwaiter<T>{state_.get()}; }

 private:
  template <typename U>
  friend void spawn(Task<U> task, std::string tag);
  template <typename U>
  friend void spawnIgnoringFailure(Task<U> task);
  template <typename U>
  friend class Completion;

  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::TaskState<T>> state_;
};

// Lets a task run on unawaited; a failure is logged as one debug line under
// `tag` (for example "[local] ").
template <typename T>
void spawn(Task<T> task, std::string tag) {
  if (task.state_) task.state_->tag = std::move(tag);
}

// Lets a task run on unawaited, whose failure nobody needs to hear of.
template <typename T>
void spawnIgnoringFailure(Task<T> task) {
  if (task.state_) task.state_->observed = true;
}

// Waits `delay` on `clock`.
Task<> sleepFor(Clock& clock, Millis delay);

// What a wait ends with when its owner calls the operation off. Whoever
// called it off expects it: it is not a failure to show, nor to log.
struct TaskCancelled : std::exception {
  const char* what() const noexcept override { return "cancelada"; }
};

// The end of a callback-style operation as something to co_await: the
// operation gets a `Completion<T>` and calls `resolve`, `reject` or `cancel`
// once, on the main loop. A completion dropped without any of them leaves
// the waiter suspended, and its coroutine is never freed, so every operation
// must finish it.
template <typename T = void>
class Completion {
 public:
  Completion() : state_(std::make_shared<detail::TaskState<T>>()) {}

  template <typename U>
    requires(!std::is_void_v<T>)
  void resolve(U&& value) const {
    if (state_->done) return;
    state_->value.emplace(std::forward<U>(value));
    finish();
  }
  void resolve() const
    requires std::is_void_v<T>
  {
    finish();
  }
  void reject(std::exception_ptr error) const {
    if (state_->done) return;
    state_->error = std::move(error);
    finish();
  }
  void cancel() const { reject(std::make_exception_ptr(TaskCancelled())); }
  bool isDone() const { return state_->done; }

  // The waiting side.
  Task<T> task() const { return Task<T>(state_); }

 private:
  void finish() const {
    if (state_->done) return;
    state_->done = true;
    if (auto continuation = std::exchange(state_->continuation, nullptr)) continuation.resume();
  }

  std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace zavilo
