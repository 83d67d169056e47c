#pragma once
// Turns the GLib main loop from a test until something happened, for work
// that really goes through sockets or threads. Bounded, so a broken test fails
// instead of hanging.

#include <chrono>
#include <functional>

namespace zavilo::testing {

// Iterates the default main context until `done` holds; false on time-out.
bool pumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

// Runs the main-loop work that is ready now, without waiting.
void pumpPending();

}  // namespace zavilo::testing
