#pragma once
// Registration of the GDK display-list plugin with the runner.

#include "engine/plugin_registry.h"

void display_list_plugin_register_with_registrar(zavilo::engine::PluginRegistrar& registrar);
