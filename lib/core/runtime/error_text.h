#pragma once
// The text of a caught error, for a debug line or an error detail.

#include <exception>
#include <string>

namespace zavilo {

// What the error says, or "error desconocido" when it is not a std::exception.
std::string describeError(const std::exception_ptr& error);

}  // namespace zavilo
