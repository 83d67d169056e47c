#pragma once
// The voice-note player on GStreamer's playbin: loads a file or a URL, starts
// at a fraction of its length, and reports its state, its duration and,
// every 60 ms while playing, its position.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "features/multimedia/services/audio_service.h"
#include "features/multimedia/services/tuberia_gst.h"

namespace zavilo {

class ReproductorGst {
 public:
  // What the player reports; the audio service passes it on to its streams.
  struct Avisos {
    std::function<void(Millis)> posicion;
    std::function<void(std::optional<Millis>)> duracion;
    std::function<void(const PlayerState&)> estado;
  };

  // `salida`: the audio sink's description ("autoaudiosink"; tests give
  // "fakesink sync=true").
  ReproductorGst(std::string salida, Clock& clock, Avisos avisos);
  ~ReproductorGst();

  // Plays `uri` (with `cabeceras` on HTTP requests), seeking first to
  // `desdeFraccion` (clamped to 0..1) of its length when that is above 0 and
  // the length is known. Ends once it plays. Throws ElementoFaltante when
  // this machine cannot play at all, FalloDeTuberia when the source fails.
  Task<> reproducir(std::string uri, std::map<std::string, std::string> cabeceras, double desdeFraccion);
  void buscar(Millis posicion);
  void pausar();
  void detener();

 private:
  void alMensaje(GstMessage* mensaje);
  void consultarDuracion();
  void informarPosicion();
  void alTerminar();
  static void alPrepararFuente(GstElement* playbin, GstElement* fuente, gpointer datos);

  std::string salida_;
  Clock& clock_;
  Avisos avisos_;
  std::unique_ptr<TuberiaGst> tuberia_;
  std::map<std::string, std::string> cabeceras_;
  std::optional<Completion<>> cargado_;
  std::optional<Millis> duracion_;
  Timer sondeo_;
  bool sonando_ = false;
};

}  // namespace zavilo
