/*
 * Measures an audio file by loading it into a paused pipeline and asking for its duration. The bus
 * callback and a timer both resolve the same completion, which the coroutine awaits.
 */
#include "features/multimedia/services/duracion_de_audio.h"

#include <memory>

#include "features/multimedia/services/tuberia_gst.h"

namespace zavilo {

namespace {

constexpr Millis kLimite{5000};

}  // namespace

Task<std::optional<std::int64_t>> duracionDeAudio(std::string path, Clock& clock) {
  std::unique_ptr<TuberiaGst> tuberia;
  Completion<bool> cargado;
  try {
    tuberia = std::make_unique<TuberiaGst>("filesrc name=archivo ! decodebin ! fakesink",
                                           [cargado](GstMessage* mensaje) {
                                             if (GST_MESSAGE_TYPE(mensaje) == GST_MESSAGE_ASYNC_DONE) cargado.resolve(true);
                                             if (GST_MESSAGE_TYPE(mensaje) == GST_MESSAGE_ERROR) cargado.resolve(false);
                                           });
    GstElement* archivo = tuberia->elemento("archivo");
    // Set as a property, not written into the description, so spaces or "!" in the path are not
    // parsed as pipeline syntax.
    g_object_set(archivo, "location", path.c_str(), nullptr);
    gst_object_unref(archivo);
    // Pausing is enough: the pipeline loads up to its first data without playing on.
    tuberia->cambiarEstado(GST_STATE_PAUSED);
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
  Timer limite = clock.startTimer(kLimite, [cargado] { cargado.resolve(false); });
  const bool listo = co_await cargado.task();
  limite.cancel();
  gint64 nanos = 0;
  if (!listo || !gst_element_query_duration(tuberia->get(), GST_FORMAT_TIME, &nanos) || nanos < GST_MSECOND) {
    co_return std::nullopt;
  }
  // 2.9 s gives 2, and 0.4 s is raised from 0 to 1.
  co_return std::max<std::int64_t>(1, nanos / GST_SECOND);
}

}  // namespace zavilo
