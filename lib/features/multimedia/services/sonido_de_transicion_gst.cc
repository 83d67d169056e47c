/*
 * Plays a generated chime and suspends the caller until it is over. The pipeline is built on first
 * use and kept for replays; end of stream, a pipeline error, the time limit and an explicit stop
 * all meet in one routine that releases the waiting caller.
 */
#include "features/multimedia/services/sonido_de_transicion_gst.h"

#include "core/runtime/debug_log.h"

namespace zavilo {

namespace {

constexpr Millis kLimite{1500};
// Two short tones, a fifth apart: 0.15 s each at 44.1 kHz.
constexpr const char* kCampanita =
    "audiotestsrc wave=sine freq=660 samplesperbuffer=2205 num-buffers=3 ! audio/x-raw,rate=44100 ! c.sink_0 "
    "audiotestsrc wave=sine freq=990 samplesperbuffer=2205 num-buffers=3 "
    "! audio/x-raw,rate=44100 ! c.sink_1 "
    "concat name=c ! volume volume=0.6 ! audioconvert ! audioresample ! ";

}  // namespace

SonidoDeTransicionGst::SonidoDeTransicionGst(std::string salida, Clock& clock)
    : salida_(std::move(salida)), clock_(clock) {}

SonidoDeTransicionGst::~SonidoDeTransicionGst() { dispose(); }

Task<> SonidoDeTransicionGst::reproducir() {
  // Releases a caller still waiting on an earlier play before its completion is replaced.
  terminar();
  try {
    if (!tuberia_) {
      tuberia_ = std::make_unique<TuberiaGst>(std::string(kCampanita) + salida_, [this](GstMessage* mensaje) {
        if (GST_MESSAGE_TYPE(mensaje) == GST_MESSAGE_ERROR) {
          debugLog("[audio] ", "sin sonido de transición: " + textoDelError(mensaje));
          terminar();
        }
        if (GST_MESSAGE_TYPE(mensaje) == GST_MESSAGE_EOS) terminar();
      });
    }
    // From the start each time: the sources count their buffers again.
    tuberia_->cambiarEstado(GST_STATE_NULL);
    tuberia_->cambiarEstado(GST_STATE_PLAYING);
  } catch (const std::exception& e) {
    debugLog("[audio] ", std::string("sin sonido de transición: ") + e.what());
    co_return;
  }
  Completion<> fin;
  fin_ = fin;
  // Covers a pipeline that reports neither an end nor an error.
  limite_ = clock_.startTimer(kLimite, [this] { terminar(); });
  co_await fin.task();
}

// Can run repeatedly, since the completion is emptied as it is resolved. It pauses the pipeline
// without destroying it, because it may be running inside that pipeline's own bus callback.
void SonidoDeTransicionGst::terminar() {
  limite_.cancel();
  if (tuberia_) gst_element_set_state(tuberia_->get(), GST_STATE_PAUSED);
  if (fin_) std::exchange(fin_, std::nullopt)->resolve();
}

void SonidoDeTransicionGst::parar() { terminar(); }

void SonidoDeTransicionGst::dispose() {
  terminar();
  tuberia_.reset();
}

}  // namespace zavilo
