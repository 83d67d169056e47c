#include "core/runtime/task.h"

#include "core/runtime/debug_log.h"

namespace zavilo {

namespace detail {

void logUnobservedFailure(const std::string& tag, std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    debugLog(tag, e.what());
  } catch (...) {
    debugLog(tag, "error desconocido");
  }
}

}  // namespace detail

Task<> sleepFor(Clock& clock, Millis delay) {
  Completion<> done;
  Timer timer = clock.startTimer(delay, [done] { done.resolve(); });
  co_await done.task();
}

}  // namespace zavilo
