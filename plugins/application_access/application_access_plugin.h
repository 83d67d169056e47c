#pragma once
// Registration of the GTK application-access plugin with the runner.

#include "engine/plugin_registry.h"

// Takes over the command lines that reach the application of the
// registrar's view's window.
extern "C" zavilo::engine::PluginRegistration application_access_plugin_register_with_registrar;
