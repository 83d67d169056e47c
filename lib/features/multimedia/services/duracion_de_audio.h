#pragma once
// The length of an audio file the user attaches, read by loading it in a
// pipeline of its own.

#include <cstdint>
#include <optional>
#include <string>

#include "core/runtime/clock.h"
#include "core/runtime/task.h"

namespace zavilo {

// Whole seconds (truncated, at least 1) of the file at `path`; nothing for a
// file that is not audio, shorter than a millisecond, unreadable, or that
// does not load within 5 s on `clock`. Never throws.
Task<std::optional<std::int64_t>> duracionDeAudio(std::string path, Clock& clock = Clock::system());

}  // namespace zavilo
