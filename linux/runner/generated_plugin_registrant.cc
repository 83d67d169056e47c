#include "generated_plugin_registrant.h"

#include "plugins/display_list/display_list_plugin.h"
#include "plugins/window_manager/window_manager_plugin.h"

namespace {

template <typename Register>
void registerPlugin(zavilo::engine::PluginRegistry& registry, zavilo::engine::PluginKind kind, Register registerWith) {
  zavilo::engine::PluginRegistrar registrar = registry.registrarFor(kind);
  registerWith(registrar);
}

}  // namespace

// Kept by hand: one line per plugin library, added with the library, in the
// order of kPluginKinds (emoji picker, file chooser, time-zone name,
// application access, engine context, pasteboard image, audio recorder,
// display list, rich clipboard, system tray, URL launcher, window manager).
void fl_register_plugins(zavilo::engine::PluginRegistry& registry) {
  using zavilo::engine::PluginKind;
  registerPlugin(registry, PluginKind::DisplayList, display_list_plugin_register_with_registrar);
  registerPlugin(registry, PluginKind::WindowManager, window_manager_plugin_register_with_registrar);
}
