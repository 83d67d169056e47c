#pragma once
// GLib errors as exceptions, for code over GLib and GIO calls.

#include <glib.h>

namespace zavilo {

// Throws std::runtime_error with the error's message and frees the error.
[[noreturn]] void throwGError(GError* error);

}  // namespace zavilo
