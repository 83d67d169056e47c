#pragma once
// Watches a task from a test: whether it has ended, and with what value or
// error. Pair it with pumpUntil (real sockets) or ManualClock::advance, or
// let `await` turn the main loop until the task ends.

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "core/runtime/task.h"
#include "support/main_loop_pump.h"

namespace zavilo::testing {

template <typename T>
struct Outcome {
  bool done = false;
  std::optional<T> value;
  std::exception_ptr error;
};

template <>
struct Outcome<void> {
  bool done = false;
  std::exception_ptr error;
};

template <typename T>
Task<> watchInto(Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
    } else {
      outcome->value.emplace(co_await task);
    }
  } catch (...) {
    outcome->error = std::current_exception();
  }
  outcome->done = true;
}

// Starts watching; the outcome fills in when the task ends.
template <typename T>
std::shared_ptr<Outcome<T>> watch(Task<T> task) {
  auto outcome = std::make_shared<Outcome<T>>();
  spawn(watchInto(std::move(task), outcome), "[test] ");
  return outcome;
}

// Turns the real main loop until the task ends; its value, or its failure
// rethrown. A task that does not end in time fails the wait.
template <typename T>
T await(Task<T> task) {
  auto outcome = watch(std::move(task));
  if (!pumpUntil([&] { return outcome->done; })) throw std::runtime_error("task timed out");
  if (outcome->error) std::rethrow_exception(outcome->error);
  if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
}

// The error as type E, or nothing when there is none or it is another type.
template <typename E>
std::optional<E> errorAs(const std::exception_ptr& error) {
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const E& typed) {
    return typed;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace zavilo::testing
