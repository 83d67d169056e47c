#pragma once
// The little of GStreamer that the recorder, the player, the transition sound
// and the duration reader share: starting the library once, building a
// pipeline from a description, and one pipeline with its bus watched on the
// main loop.

#include <functional>
#include <stdexcept>
#include <string>

#include <gst/gst.h>

namespace zavilo {

// An element this machine's GStreamer does not have: audio cannot work here
// at all, which callers tell apart from a file or device that failed.
struct ElementoFaltante : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The pipeline reported an error while loading, recording or playing.
struct FalloDeTuberia : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Starts GStreamer the first time; later calls do nothing. Throws
// ElementoFaltante when the library cannot start.
void iniciarGStreamer();

// Whether every named element factory is installed.
bool hayElementos(std::initializer_list<const char*> fabricas);

// One pipeline, owned, with its bus messages handed to `alMensaje` on the
// main loop. Destroying it takes the pipeline to NULL first, so no device or
// file stays open.
class TuberiaGst {
 public:
  using AlMensaje = std::function<void(GstMessage* mensaje)>;

  // Builds from a gst-launch description. Values that come from outside (a
  // file name, a URI) never go in the description: they are set on named
  // elements afterwards. Throws ElementoFaltante or FalloDeTuberia.
  TuberiaGst(const std::string& descripcion, AlMensaje alMensaje);
  // Takes over a pipeline (a floating reference is sunk).
  TuberiaGst(GstElement* pipeline, AlMensaje alMensaje);
  ~TuberiaGst();
  TuberiaGst(const TuberiaGst&) = delete;
  TuberiaGst& operator=(const TuberiaGst&) = delete;

  GstElement* get() const { return pipeline_; }
  // A named element of the pipeline (a new reference), or nullptr.
  GstElement* elemento(const char* nombre) const;
  // Throws FalloDeTuberia when the change fails at once.
  void cambiarEstado(GstState estado);

 private:
  void vigilar(AlMensaje alMensaje);
  static gboolean alMensajeDelBus(GstBus* bus, GstMessage* mensaje, gpointer datos);

  GstElement* pipeline_ = nullptr;
  AlMensaje alMensaje_;
  guint vigilancia_ = 0;
};

// The text of an error or warning message.
std::string textoDelError(GstMessage* mensaje);

// A source or sink built from a description (e.g. "audiotestsrc is-live=true"),
// its unconnected pad exposed as the bin's own. Throws as TuberiaGst.
GstElement* binDeDescripcion(const std::string& descripcion);

}  // namespace zavilo
