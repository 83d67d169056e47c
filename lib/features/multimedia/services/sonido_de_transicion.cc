/*
 * Supplies the silent transition, which logs and finishes at once, and the factory that gives
 * callers the GStreamer chime on the automatically chosen sink.
 */
#include "features/multimedia/services/sonido_de_transicion.h"

#include "core/runtime/debug_log.h"
#include "features/multimedia/services/sonido_de_transicion_gst.h"

namespace zavilo {

Task<> TransicionSinSonido::reproducir() {
  debugLog("[audio] ", "sin sonido de transición: no hay reproductor en esta plataforma");
  co_return;
}

std::unique_ptr<SonidoDeTransicion> crearSonidoDeTransicion() {
  return std::make_unique<SonidoDeTransicionGst>("autoaudiosink", Clock::system());
}

}  // namespace zavilo
