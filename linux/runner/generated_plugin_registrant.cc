#include "generated_plugin_registrant.h"

// Kept by hand: one line per plugin library, added with the library, in the
// order of kPluginKinds (emoji picker, file chooser, time-zone name,
// application access, engine context, pasteboard image, audio recorder,
// display list, rich clipboard, system tray, URL launcher, window manager).
// No plugin library is built yet, so there is nothing to register.
void fl_register_plugins(zavilo::engine::PluginRegistry&) {}
