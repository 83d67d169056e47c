/*
 * Rethrows the stored exception to recover its type; the pointer must not be null.
 */
#include "core/runtime/error_text.h"

namespace zavilo {

std::string describeError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "error desconocido";
  }
}

}  // namespace zavilo
