/*
 * Copies the message before freeing the error; a null error gets a fallback text.
 */
#include "core/runtime/gerror_failure.h"

#include <stdexcept>
#include <string>

namespace zavilo {

void throwGError(GError* error) {
  std::string message = error ? error->message : "error desconocido";
  g_clear_error(&error);
  throw std::runtime_error(message);
}

}  // namespace zavilo
