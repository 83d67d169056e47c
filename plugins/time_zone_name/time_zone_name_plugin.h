#pragma once
// Registration of the time-zone-name plugin with the runner.

#include "engine/plugin_registry.h"

void time_zone_name_plugin_register_with_registrar(zavilo::engine::PluginRegistrar& registrar);
