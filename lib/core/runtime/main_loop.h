#pragma once
// Getting back onto the main loop from other threads.

#include <functional>

namespace zavilo {

// Runs `work` on the main loop at its next turn. Safe from any thread.
void postToMainLoop(std::function<void()> work);

}  // namespace zavilo
