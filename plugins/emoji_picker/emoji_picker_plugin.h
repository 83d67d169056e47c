#pragma once
// Registration of the emoji-table plugin with the runner.

#include "engine/plugin_registry.h"

extern "C" zavilo::engine::PluginRegistration emoji_picker_plugin_register_with_registrar;
