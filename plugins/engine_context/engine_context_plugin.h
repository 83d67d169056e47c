#pragma once
// Registration of the engine-context plugin with the runner.

#include "engine/plugin_registry.h"

extern "C" zavilo::engine::PluginRegistration engine_context_plugin_register_with_registrar;
