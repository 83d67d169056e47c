#pragma once
// Registration of the StatusNotifierItem tray plugin with the runner.

#include "engine/plugin_registry.h"

// Publishes a tray whose icons are the assets of the registrar's view's bundle.
extern "C" zavilo::engine::PluginRegistration system_tray_plugin_register_with_registrar;
