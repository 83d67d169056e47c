#pragma once
// Registration of the GIO URL-launcher plugin with the runner.

#include "engine/plugin_registry.h"

extern "C" zavilo::engine::PluginRegistration url_launcher_plugin_register_with_registrar;
