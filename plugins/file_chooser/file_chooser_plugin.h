#pragma once
// Registration of the native file-dialog plugin with the runner.

#include "engine/plugin_registry.h"

// Publishes the dialogs of the registrar's view's window.
extern "C" zavilo::engine::PluginRegistration file_chooser_plugin_register_with_registrar;
