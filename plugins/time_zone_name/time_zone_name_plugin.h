#pragma once
// Registration of the time-zone-name plugin with the runner.

#include "engine/plugin_registry.h"

extern "C" zavilo::engine::PluginRegistration time_zone_name_plugin_register_with_registrar;
