#pragma once
// The message menu's items whose flow opens another screen's dialog or sheet
// (pin with its duration, forward, share, download, message info, report,
// a sticker from a photo, the task items), run for one workspace screen
// over the controller, each with its toasts.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/widget.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/domain/models/mensaje_fijado.h"

namespace zavilo {

class WorkspaceController;

// Bound by the screen to `AccionesDeMensaje::onOtraAccion`.
class AccionesDePantalla {
 public:
  // `contexto` is a widget of the screen: its life is the "still shown".
  AccionesDePantalla(WorkspaceController& controller, Gtk::Widget& contexto, Clock& clock = Clock::system());

  // The task sheets and pages belong to other screens: the screen hands
  // them in. A task found for a message comes with its place in the chat's
  // task list.
  std::function<void(const Json& tarea, int posicion)> onAbrirTarea;
  std::function<void(const Json& message)> onConvertirEnTarea;
  std::function<void(const Json& message)> onCompartirComoTarea;
  std::function<void(const Json& message)> onTareaParaEquipo;

  // Runs a menu value after the menu has closed, as the item asks.
  Task<> ejecutar(std::string valor, Json message);

  // The forward sheet: the message, or the selection when none.
  Task<> reenviar(std::optional<Json> message);
  // The text to the clipboard; a message without text shares nothing.
  void compartir(const Json& message);
  Task<> descargar(Json message);
  Task<> crearStickerDeFoto(Json message);
  Task<> fijar(Json message);
  // The task made from the message, or "No se encontró la tarea de este mensaje.".
  void abrirTareaDeMensaje(const Json& message);

 private:
  Task<bool> tras(Millis espera);
  bool sigueMostrada() const;

  WorkspaceController& controller_;
  Gtk::Widget& contexto_;
  Clock& clock_;
  Alive vida_;
};

}  // namespace zavilo
