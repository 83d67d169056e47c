#pragma once
// The attach menu's entries that the composer cannot answer alone: a webcam
// photo, contacts, a poll, an event, the current location, a new sticker and
// a region capture. Each
// flow picks or makes something, then hands it to the controller for the open
// chat; nothing is sent once the screen is gone or the user backs out.

#include <functional>
#include <memory>

#include <gtkmm/widget.h>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "features/auth/data/fuente_de_ubicacion.h"
#include "features/workspace/presentation/composer/adjuntos_del_compositor.h"

namespace zavilo {

class Compositor;
struct LlamadasDelCompositor;
class WorkspaceController;

// The screen's side of the attach menu; it lives as long as the composer.
class AdjuntosDeLaPantalla {
 public:
  // `compositor` may be still under construction: it is first used on a choice.
  AdjuntosDeLaPantalla(Gtk::Widget& pantalla, WorkspaceController& controller, Compositor& compositor);

  // Fills the composer's `onOpcionDeAdjuntar` and `puedeDarUbicacion`,
  // which hold the flows until the composer goes.
  static void conectar(LlamadasDelCompositor& llamadas, Gtk::Widget& pantalla, WorkspaceController& controller,
                       Compositor& compositor);

  // Runs the option's flow to its end.
  Task<> atender(OpcionDeAdjuntar opcion);

  // Where the location comes from; none: the system's.
  FuenteDeUbicacion* fuenteDeUbicacion = nullptr;
  FuenteDeUbicacion& fuente();

 private:
  Task<> desdeCamara();
  Task<> contactos();
  Task<> encuesta();
  Task<> evento();
  Task<> ubicacion();
  Task<> sticker();
  Task<> captura();

  Gtk::Widget& pantalla_;
  WorkspaceController& controller_;
  Compositor& compositor_;
  Alive vida_;
};

}  // namespace zavilo
