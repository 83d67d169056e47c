#pragma once
// Registers the native plugins the runner ships with the view's registry.

#include "engine/plugin_registry.h"

// Each plugin library gets the registrar of its kind and registers itself,
// in the order of zavilo::engine::kPluginKinds. The view is realized in its
// application window by then.
void fl_register_plugins(zavilo::engine::PluginRegistry& registry);
