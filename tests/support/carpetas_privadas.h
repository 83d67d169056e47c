#pragma once
// The user's data, cache and configuration folders of this test process,
// private to it and removed when it ends. ctest runs every test in its own
// process and many at once: on the real folders they would share (and lock)
// one local database and one media cache, and leave them in the user's home.

namespace zavilo::testing {

// Points XDG_DATA_HOME, XDG_CACHE_HOME and XDG_CONFIG_HOME at the process's
// private folders. Call before anything asks GLib for them: GLib keeps the
// first answer.
void usarCarpetasPrivadas();

}  // namespace zavilo::testing
