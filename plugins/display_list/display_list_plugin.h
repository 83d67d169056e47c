#pragma once
// Registration of the GDK display-list plugin with the runner.

#include "engine/plugin_registry.h"

extern "C" zavilo::engine::PluginRegistration display_list_plugin_register_with_registrar;
