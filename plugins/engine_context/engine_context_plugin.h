#pragma once
// Registration of the engine-context plugin with the runner.

#include "engine/plugin_registry.h"

void engine_context_plugin_register_with_registrar(zavilo::engine::PluginRegistrar& registrar);
