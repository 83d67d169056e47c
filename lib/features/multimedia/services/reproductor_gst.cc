/*
 * Plays one audio source at a time through a playbin pipeline and reports what happens through
 * callbacks. Starting a source discards the earlier one, brings the new pipeline to PAUSED and
 * suspends until the bus says it is loaded; then come the optional seek, PLAYING and the periodic
 * position poll. The pending load completion is the shared state that tells the bus handler
 * whether an event belongs to loading or to playback. Stopping or destroying the player cancels
 * that completion.
 */
#include "features/multimedia/services/reproductor_gst.h"

#include <algorithm>

#include "core/runtime/debug_log.h"

namespace zavilo {

namespace {

constexpr Millis kSondeo{60};
// playbin's flags: audio only, so a file with a picture opens no window.
constexpr guint kSoloAudio = 0x2;

Millis aMillis(gint64 nanos) { return Millis(nanos / GST_MSECOND); }

}  // namespace

ReproductorGst::ReproductorGst(std::string salida, Clock& clock, Avisos avisos)
    : salida_(std::move(salida)), clock_(clock), avisos_(std::move(avisos)) {}

ReproductorGst::~ReproductorGst() {
  if (cargado_) std::exchange(cargado_, std::nullopt)->cancel();
}

void ReproductorGst::alPrepararFuente(GstElement*, GstElement* fuente, gpointer datos) {
  auto* self = static_cast<ReproductorGst*>(datos);
  // Sources without this property, such as a local file source, are skipped, because setting an
  // unknown property would only raise a GLib warning.
  if (self->cabeceras_.empty() || !g_object_class_find_property(G_OBJECT_GET_CLASS(fuente), "extra-headers")) return;
  GstStructure* extra = gst_structure_new_empty("extra-headers");
  for (const auto& [nombre, valor] : self->cabeceras_) gst_structure_set(extra, nombre.c_str(), G_TYPE_STRING, valor.c_str(), nullptr);
  g_object_set(fuente, "extra-headers", extra, nullptr);
  gst_structure_free(extra);
}

Task<> ReproductorGst::reproducir(std::string uri, std::map<std::string, std::string> cabeceras, double desdeFraccion) {
  detener();
  iniciarGStreamer();
  GstElement* playbin = gst_element_factory_make("playbin", nullptr);
  if (!playbin) throw ElementoFaltante("no está el elemento playbin");
  GstElement* sink = nullptr;
  try {
    sink = binDeDescripcion(salida_);
  } catch (...) {
    // The new element has a floating reference and no owner yet; sinking it and then releasing it
    // frees it.
    gst_object_unref(gst_object_ref_sink(playbin));
    throw;
  }
  GstElement* sinVideo = gst_element_factory_make("fakesink", nullptr);
  g_object_set(playbin, "uri", uri.c_str(), "audio-sink", sink, "flags", kSoloAudio, nullptr);
  if (sinVideo) g_object_set(playbin, "video-sink", sinVideo, nullptr);
  cabeceras_ = std::move(cabeceras);
  g_signal_connect(playbin, "source-setup", G_CALLBACK(&ReproductorGst::alPrepararFuente), this);
  tuberia_ = std::make_unique<TuberiaGst>(playbin, [this](GstMessage* m) { alMensaje(m); });
  duracion_.reset();
  avisos_.duracion(std::nullopt);
  avisos_.estado({false, ProcessingState::loading});

  Completion<> cargado;
  // Stored before the state change so that the bus handler finds it; resolving or rejecting this
  // copy wakes the wait below.
  cargado_ = cargado;
  tuberia_->cambiarEstado(GST_STATE_PAUSED);
  co_await cargado.task();

  consultarDuracion();
  if (desdeFraccion > 0 && duracion_) {
    // For a length of 20000 ms and a fraction of 0.25 the target is 5000 ms. Seeking while still
    // paused keeps the beginning from being heard first.
    const auto destino = Millis(static_cast<std::int64_t>(duracion_->count() * std::clamp(desdeFraccion, 0.0, 1.0)));
    buscar(destino);
  }
  tuberia_->cambiarEstado(GST_STATE_PLAYING);
  sonando_ = true;
  avisos_.estado({true, ProcessingState::ready});
  sondeo_ = clock_.startPeriodic(kSondeo, [this] { informarPosicion(); });
}

void ReproductorGst::alMensaje(GstMessage* mensaje) {
  switch (GST_MESSAGE_TYPE(mensaje)) {
    case GST_MESSAGE_ASYNC_DONE:
      // A flushing seek also ends in ASYNC_DONE. Emptying the completion here means that later
      // ones just refresh the duration.
      if (cargado_) std::exchange(cargado_, std::nullopt)->resolve();
      consultarDuracion();
      break;
    case GST_MESSAGE_DURATION_CHANGED:
      consultarDuracion();
      break;
    case GST_MESSAGE_BUFFERING: {
      gint porcentaje = 100;
      gst_message_parse_buffering(mensaje, &porcentaje);
      // Silent during loading, where the state already reported is loading. Afterwards 40 percent
      // reports buffering and 100 reports ready.
      if (!cargado_) avisos_.estado({sonando_, porcentaje < 100 ? ProcessingState::buffering : ProcessingState::ready});
      break;
    }
    case GST_MESSAGE_EOS:
      alTerminar();
      break;
    case GST_MESSAGE_ERROR: {
      const std::string texto = textoDelError(mensaje);
      if (cargado_) {
        // An error during loading surfaces as an exception from reproducir, so no idle state is
        // reported here; a later error has no caller waiting and is logged and reported as a
        // state.
        std::exchange(cargado_, std::nullopt)->reject(std::make_exception_ptr(FalloDeTuberia(texto)));
        return;
      }
      debugLog("[audio] ", "el reproductor falló: " + texto);
      sondeo_.cancel();
      sonando_ = false;
      avisos_.estado({false, ProcessingState::idle});
      break;
    }
    default:
      break;
  }
}

void ReproductorGst::consultarDuracion() {
  gint64 nanos = 0;
  // An unknown or zero length leaves the previous value untouched and reports nothing.
  if (!tuberia_ || !gst_element_query_duration(tuberia_->get(), GST_FORMAT_TIME, &nanos) || nanos <= 0) return;
  duracion_ = aMillis(nanos);
  avisos_.duracion(duracion_);
}

void ReproductorGst::informarPosicion() {
  gint64 nanos = 0;
  if (!tuberia_ || !gst_element_query_position(tuberia_->get(), GST_FORMAT_TIME, &nanos) || nanos < 0) return;
  if (!duracion_) consultarDuracion();
  // Near the end the pipeline can report a few samples past the length it
  // declared: a position is never past the end.
  const Millis posicion = aMillis(nanos);
  avisos_.posicion(duracion_ ? std::min(posicion, *duracion_) : posicion);
}

void ReproductorGst::alTerminar() {
  // The poll stops first, so no later reading can follow the final position.
  sondeo_.cancel();
  sonando_ = false;
  // The last poll can fall short of the end; the end is where it stopped.
  if (duracion_) avisos_.posicion(*duracion_);
  avisos_.estado({false, ProcessingState::completed});
}

void ReproductorGst::buscar(Millis posicion) {
  if (!tuberia_) return;
  // FLUSH drops the audio already queued, so the jump is immediate; ACCURATE asks for the exact
  // position. Negative positions become 0.
  gst_element_seek_simple(tuberia_->get(), GST_FORMAT_TIME,
                          static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                          std::max<std::int64_t>(posicion.count(), 0) * GST_MSECOND);
}

void ReproductorGst::pausar() {
  if (!tuberia_) return;
  sondeo_.cancel();
  // Set directly instead of through cambiarEstado, so a refused change does not throw out of a
  // pause.
  gst_element_set_state(tuberia_->get(), GST_STATE_PAUSED);
  sonando_ = false;
  avisos_.estado({false, ProcessingState::ready});
}

// Safe to call with nothing loaded: without a pipeline it returns before reporting idle. A load
// still waiting is cancelled first, then the pipeline is destroyed.
void ReproductorGst::detener() {
  sondeo_.cancel();
  if (cargado_) std::exchange(cargado_, std::nullopt)->cancel();
  if (!tuberia_) return;
  tuberia_.reset();
  sonando_ = false;
  avisos_.estado({false, ProcessingState::idle});
}

}  // namespace zavilo
