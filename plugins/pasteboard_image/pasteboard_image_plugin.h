#pragma once
// Registration of the pasteboard-image plugin with the runner.

#include "engine/plugin_registry.h"

// Reads the clipboard of the display of the engine context registered before.
extern "C" zavilo::engine::PluginRegistration pasteboard_image_plugin_register_with_registrar;
