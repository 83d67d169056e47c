/*
 * Wraps GStreamer start-up, pipeline building and bus watching for the audio code. Descriptions
 * are parsed into elements, and parse errors become one of two exceptions, depending on whether an
 * element is not installed. A pipeline object then holds one reference and forwards bus messages
 * to its callback until it is destroyed.
 */
#include "features/multimedia/services/tuberia_gst.h"

#include <mutex>

namespace zavilo {

namespace {

[[noreturn]] void lanzarError(GError* error, const std::string& descripcion) {
  // Both the kind and the text are read before the error is freed. A null error falls back to a
  // message naming the description.
  const bool faltante = error && error->domain == GST_PARSE_ERROR && error->code == GST_PARSE_ERROR_NO_SUCH_ELEMENT;
  const std::string texto = error ? error->message : ("no se pudo armar " + descripcion);
  if (error) g_error_free(error);
  if (faltante) throw ElementoFaltante(texto);
  throw FalloDeTuberia(texto);
}

}  // namespace

void iniciarGStreamer() {
  static std::once_flag una;
  static bool iniciado = false;
  // The result is remembered, so after a failed start each later call throws again without
  // retrying.
  std::call_once(una, [] { iniciado = gst_init_check(nullptr, nullptr, nullptr); });
  if (!iniciado) throw ElementoFaltante("GStreamer no arrancó");
}

bool hayElementos(std::initializer_list<const char*> fabricas) {
  iniciarGStreamer();
  for (const char* nombre : fabricas) {
    GstElementFactory* fabrica = gst_element_factory_find(nombre);
    if (!fabrica) return false;
    // The lookup returns a new reference, which has to be released.
    gst_object_unref(fabrica);
  }
  return true;
}

TuberiaGst::TuberiaGst(const std::string& descripcion, AlMensaje alMensaje) {
  iniciarGStreamer();
  GError* error = nullptr;
  // With FATAL_ERRORS a problem yields null instead of a partly built pipeline.
  GstElement* pipeline = gst_parse_launch_full(descripcion.c_str(), nullptr, GST_PARSE_FLAG_FATAL_ERRORS, &error);
  if (!pipeline) lanzarError(error, descripcion);
  if (error) g_error_free(error);
  // Sinking turns the floating reference into the one the destructor releases.
  pipeline_ = GST_ELEMENT(gst_object_ref_sink(pipeline));
  vigilar(std::move(alMensaje));
}

TuberiaGst::TuberiaGst(GstElement* pipeline, AlMensaje alMensaje)
    : pipeline_(GST_ELEMENT(gst_object_ref_sink(pipeline))) {
  vigilar(std::move(alMensaje));
}

TuberiaGst::~TuberiaGst() {
  // The watch holds a raw pointer to this object, so it goes before anything else is torn down.
  if (vigilancia_) g_source_remove(vigilancia_);
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  gst_object_unref(pipeline_);
}

void TuberiaGst::vigilar(AlMensaje alMensaje) {
  alMensaje_ = std::move(alMensaje);
  GstBus* bus = gst_element_get_bus(pipeline_);
  // The watch keeps its own reference to the bus, so the local one can be released.
  vigilancia_ = gst_bus_add_watch(bus, &TuberiaGst::alMensajeDelBus, this);
  gst_object_unref(bus);
}

gboolean TuberiaGst::alMensajeDelBus(GstBus*, GstMessage* mensaje, gpointer datos) {
  auto* self = static_cast<TuberiaGst*>(datos);
  if (self->alMensaje_) self->alMensaje_(mensaje);
  // Any other return value would remove the watch after one message.
  return G_SOURCE_CONTINUE;
}

GstElement* TuberiaGst::elemento(const char* nombre) const {
  return gst_bin_get_by_name(GST_BIN(pipeline_), nombre);
}

void TuberiaGst::cambiarEstado(GstState estado) {
  // A change still under way is not a failure here; if it fails later, the error arrives on the
  // bus.
  if (gst_element_set_state(pipeline_, estado) == GST_STATE_CHANGE_FAILURE) {
    throw FalloDeTuberia(std::string("no pasó a ") + gst_element_state_get_name(estado));
  }
}

std::string textoDelError(GstMessage* mensaje) {
  GError* error = nullptr;
  gchar* detalle = nullptr;
  // GStreamer has a separate parser for each message type, and each rejects the other's messages.
  if (GST_MESSAGE_TYPE(mensaje) == GST_MESSAGE_WARNING) {
    gst_message_parse_warning(mensaje, &error, &detalle);
  } else {
    gst_message_parse_error(mensaje, &error, &detalle);
  }
  std::string texto = error ? error->message : "error sin detalle";
  if (error) g_error_free(error);
  g_free(detalle);
  return texto;
}

GstElement* binDeDescripcion(const std::string& descripcion) {
  iniciarGStreamer();
  GError* error = nullptr;
  // TRUE exposes the unconnected pads on the bin, so it can be linked like a single element.
  GstElement* bin = gst_parse_bin_from_description_full(descripcion.c_str(), TRUE, nullptr,
                                                        GST_PARSE_FLAG_FATAL_ERRORS, &error);
  if (!bin) lanzarError(error, descripcion);
  if (error) g_error_free(error);
  return bin;
}

}  // namespace zavilo
