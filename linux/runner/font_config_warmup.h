#pragma once
// Fontconfig's configuration and font caches loaded ahead of the first text.

#include <future>

namespace zavilo::runner {

// Loads fontconfig's configuration and caches on a thread of its own while
// GTK starts. Pango loads them on a thread too, but only once its font map is
// made, and the first text measured waits for that (several milliseconds of
// a cold start with the window still unshown); loaded here first, Pango's
// finds them ready.
//
// The thread calls FcInit alone. Fontconfig publishes its configuration with
// an atomic compare-and-swap, so a Pango thread that loads it at the same
// time keeps one of the two and frees the other; nothing else is shared.
// FcInit reads the environment and the locale: the thread starts once GTK
// has opened the display (where GTK sets the locale and drops the variables
// meant for it), and the program changes neither after that.
class FontConfigWarmup {
 public:
  FontConfigWarmup();
  // Waits for the loading, so the process never leaves in the middle of it.
  ~FontConfigWarmup();
  FontConfigWarmup(const FontConfigWarmup&) = delete;
  FontConfigWarmup& operator=(const FontConfigWarmup&) = delete;

 private:
  std::future<void> done_;
};

}  // namespace zavilo::runner
