#pragma once
// Registration of the emoji-table plugin with the runner.

#include "engine/plugin_registry.h"

void emoji_picker_plugin_register_with_registrar(zavilo::engine::PluginRegistrar& registrar);
