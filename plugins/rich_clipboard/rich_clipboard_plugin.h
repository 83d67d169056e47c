#pragma once
// Registration of the rich-clipboard plugin with the runner.

#include "engine/plugin_registry.h"

// Works on the clipboard of the display of the engine context registered before.
extern "C" zavilo::engine::PluginRegistration rich_clipboard_plugin_register_with_registrar;
