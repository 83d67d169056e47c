#pragma once
// GLib errors of the desktop services as exceptions.

#include <glib.h>

namespace zavilo {

// Throws std::runtime_error with the error's message and frees the error.
[[noreturn]] void throwGError(GError* error);

}  // namespace zavilo
