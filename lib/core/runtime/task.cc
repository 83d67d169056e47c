/*
 * Backs the task header with the log line for failures nobody observed and with a clock timer
 * turned into something to await.
 */
#include "core/runtime/task.h"

#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"

namespace zavilo {

namespace detail {

void logUnobservedFailure(const std::string& tag, std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const TaskCancelled&) {
    return;
  } catch (...) {
  }
  debugLog(tag, describeError(error));
}

}  // namespace detail

Task<> sleepFor(Clock& clock, Millis delay) {
  Completion<> done;
  // The coroutine frame holds this handle until the wait ends.
  Timer timer = clock.startTimer(delay, [done] { done.resolve(); });
  co_await done.task();
}

}  // namespace zavilo
