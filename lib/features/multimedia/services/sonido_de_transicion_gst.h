#pragma once
// The transition sound on GStreamer: a soft two-note chime made on the spot
// (about 0.3 s at volume 0.6), so no sound file has to be found at run time.

#include <memory>
#include <optional>
#include <string>

#include "core/runtime/clock.h"
#include "features/multimedia/services/sonido_de_transicion.h"
#include "features/multimedia/services/tuberia_gst.h"

namespace zavilo {

class SonidoDeTransicionGst : public SonidoDeTransicion {
 public:
  // `salida`: the audio sink's description ("autoaudiosink" on the desktop).
  SonidoDeTransicionGst(std::string salida, Clock& clock);
  ~SonidoDeTransicionGst() override;

  // Ends when the chime has played or after 1.5 s, whichever comes first.
  Task<> reproducir() override;
  void parar() override;
  void dispose() override;

 private:
  void terminar();

  std::string salida_;
  Clock& clock_;
  std::unique_ptr<TuberiaGst> tuberia_;
  std::optional<Completion<>> fin_;
  Timer limite_;
};

}  // namespace zavilo
