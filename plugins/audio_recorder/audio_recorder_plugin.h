#pragma once
// Registration of the GStreamer audio-recording plugin with the runner.

#include "engine/plugin_registry.h"

void audio_recorder_plugin_register_with_registrar(zavilo::engine::PluginRegistrar& registrar);
