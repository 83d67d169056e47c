#pragma once
// Registration of the GTK window-management plugin with the runner.

#include "engine/plugin_registry.h"

// Publishes the window manager of the registrar's view's window.
extern "C" zavilo::engine::PluginRegistration window_manager_plugin_register_with_registrar;
