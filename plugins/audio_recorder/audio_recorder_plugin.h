#pragma once
// Registration of the GStreamer audio-recording plugin with the runner.

#include "engine/plugin_registry.h"

extern "C" zavilo::engine::PluginRegistration audio_recorder_plugin_register_with_registrar;
