#pragma once
// The audio service of the desktop: the GStreamer recorder and player behind
// the `AudioService` contract. When this machine's GStreamer cannot play a
// note, it is handed to the system's default application instead.

#include <filesystem>
#include <memory>
#include <string>

#include "features/multimedia/services/audio_fuera_de_la_app.h"
#include "features/multimedia/services/audio_service.h"
#include "features/multimedia/services/directorios_propios.h"
#include "features/multimedia/services/grabadora.h"
#include "features/multimedia/services/reproductor_gst.h"

namespace zavilo {

class AudioGStreamer : public AudioService {
 public:
  struct Opciones {
    // Makes the recorder: the audio-recording plugin's in the application
    // (`grabadorasDelSistema`), one of a test tone in tests. Without one,
    // recording fails.
    CrearGrabadora grabadora;
    // The output element (tests use fakesink).
    std::string salida = "autoaudiosink";
    // The folders whose files may be played or handed over.
    DirectoriosPropios propios;
    // The media cache's copy of a URL; none: notes are streamed.
    AudioFueraDeLaApp::CopiaEnCache copiaEnCache;
    Clock* clock = nullptr;
  };

  explicit AudioGStreamer(Opciones opciones);

  // Nothing on the desktop asks before the microphone is opened.
  Task<bool> hasPermission() override;
  Task<std::string> start() override;
  Task<std::optional<std::string>> stop() override;

  Task<bool> playUrl(std::string url, std::optional<std::string> localPath, double desdeFraccion = 0) override;
  Task<> seek(Millis position) override;
  Task<> pause() override;
  Task<> stopPlayback() override;
  void dispose() override;

  // Whether the playback session was set up (once per service).
  bool sesionConfigurada() const { return sesionConfigurada_; }

 private:
  Task<> reproducir(std::string url, std::optional<std::string> localPath, double desdeFraccion);
  Task<std::string> uriDeLaNota(const std::string& url, const std::optional<std::string>& localPath);

  Opciones opciones_;
  Clock& clock_;
  AudioFueraDeLaApp fuera_;
  // Null when there is no recorder.
  std::unique_ptr<Grabadora> grabadora_;
  std::unique_ptr<ReproductorGst> reproductor_;
  bool sesionConfigurada_ = false;
};

// The private folder of recordings: "$XDG_CACHE_HOME/zavilo/grabaciones".
std::filesystem::path carpetaDeGrabaciones();

// The recorders `crearAudioService` uses: none until the application
// connects the runner's audio-recording plugin.
CrearGrabadora& grabadorasDelSistema();

}  // namespace zavilo
