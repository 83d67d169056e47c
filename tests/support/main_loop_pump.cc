/*
 * Turns the default GLib main context by hand, either until a condition or deadline is met or
 * until nothing is ready.
 */
#include "support/main_loop_pump.h"

#include <glib.h>

namespace zavilo::testing {

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  // Monotonic time is in microseconds: a 10 s limit adds 10,000 × 1000.
  const gint64 deadline = g_get_monotonic_time() + limit.count() * 1000;
  while (!done()) {
    if (g_get_monotonic_time() > deadline) return false;
    // Wakes at least every 10 ms so the deadline is honoured without work.
    GSource* tick = g_timeout_source_new(10);
    g_source_set_callback(tick, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr, nullptr);
    g_source_attach(tick, nullptr);
    g_main_context_iteration(nullptr, TRUE);
    // Another source may have ended the iteration, leaving this one attached.
    g_source_destroy(tick);
    g_source_unref(tick);
  }
  return true;
}

void pumpPending() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

}  // namespace zavilo::testing
