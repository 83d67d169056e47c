#pragma once
// The microphone: recorders of voice notes for the audio service. The runner
// publishes GStreamer's (AAC in MPEG-4, into the private folder of
// recordings) under "audio_recorder".

#include "engine/plugin_registry.h"
#include "features/multimedia/services/grabadora.h"

#include <functional>
#include <memory>

namespace zavilo::plugins {

class AudioRecorder : public engine::Plugin {
 public:
  // A recorder of its own for one audio service; `alNivel` hears its level
  // reports in dBFS.
  virtual std::unique_ptr<Grabadora> newRecorder(std::function<void(double dbfs)> alNivel) = 0;
};

}  // namespace zavilo::plugins
