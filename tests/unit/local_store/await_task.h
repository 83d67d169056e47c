#pragma once
// Waits for a store task from a test by turning the real main loop, and hands
// back its value or rethrows its failure.

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

#include "core/runtime/task.h"
#include "support/main_loop_pump.h"

namespace zavilo::testing {

namespace detail {

template <typename T>
Task<> collect(Task<T> task, std::optional<T>& value, std::exception_ptr& error) {
  try {
    value.emplace(co_await task);
  } catch (...) {
    error = std::current_exception();
  }
}

inline Task<> collect(Task<> task, bool& finished, std::exception_ptr& error) {
  try {
    co_await task;
    finished = true;
  } catch (...) {
    error = std::current_exception();
  }
}

}  // namespace detail

template <typename T>
T await(Task<T> task) {
  std::optional<T> value;
  std::exception_ptr error;
  auto waiting = detail::collect(std::move(task), value, error);
  if (!pumpUntil([&] { return waiting.isDone(); })) throw std::runtime_error("task timed out");
  if (error) std::rethrow_exception(error);
  return std::move(*value);
}

inline void await(Task<> task) {
  bool finished = false;
  std::exception_ptr error;
  auto waiting = detail::collect(std::move(task), finished, error);
  if (!pumpUntil([&] { return waiting.isDone(); })) throw std::runtime_error("task timed out");
  if (error) std::rethrow_exception(error);
}

}  // namespace zavilo::testing
