/*
 * Publishes a plugin that makes voice-note recorders with GStreamer. The recorder factory is built
 * once, with the plugin, and newRecorder runs it with the caller's level listener.
 */
#include "plugins/audio_recorder/audio_recorder_plugin.h"

#include "features/multimedia/services/audio_gstreamer.h"
#include "features/multimedia/services/grabadora_gst.h"
#include "plugins/audio_recorder/audio_recorder.h"

namespace zavilo::plugins {
namespace {

// The default capture device, into the user's private folder of recordings.
class GstAudioRecorder : public AudioRecorder {
 public:
  std::unique_ptr<Grabadora> newRecorder(std::function<void(double dbfs)> alNivel) override {
    return grabadoras_(std::move(alNivel));
  }

 private:
  // The folder is worked out here, at the plugin's construction, and not again for each recorder.
  CrearGrabadora grabadoras_ = grabadorasGst("autoaudiosrc", carpetaDeGrabaciones(), Clock::system());
};

}  // namespace
}  // namespace zavilo::plugins

void audio_recorder_plugin_register_with_registrar(zavilo::engine::PluginRegistrar& registrar) {
  registrar.publish(std::make_shared<zavilo::plugins::GstAudioRecorder>());
}
