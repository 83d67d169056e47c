#pragma once
// A message's context menu on the navigator's menu layer, at a point of the
// window, and what its items do: the actions that are the controller's run
// here (reactions, copy, reply, pin, star, select, stickers, deleting and
// editing with their confirmations); the flows of other screens go to the
// caller by the item's value.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/widget.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/presentation/menu_de_mensaje/items_del_menu.h"

namespace zavilo {

class WorkspaceController;

// What the menu answers: an item's value, or a quick reaction.
struct EleccionDelMenu {
  std::string valor;                   // empty for a reaction
  std::optional<std::string> reaccion;  // the emoji, or none for "Más emojis"
};

// Opens the rows at (x, y) of the window under `contexto`; none when dismissed.
Task<std::optional<EleccionDelMenu>> mostrarMenuDeMensaje(const Gtk::Widget& contexto, double x, double y,
                                                          std::vector<ItemDeMenu> items, bool reducido);

// The message menu and the delete and edit flows of one workspace screen.
class AccionesDeMensaje {
 public:
  // `contexto` is a widget of the screen: its life is the "still shown".
  AccionesDeMensaje(WorkspaceController& controller, Gtk::Widget& contexto, Clock& clock = Clock::system());

  // The id of the message whose menu is open; the feed tints that row.
  ValueNotifier<std::optional<std::string>> menuAbierto;
  // Items whose flow belongs to another screen ("milestone", "forward",
  // "share", "info", "denunciar", "descargar", "crear-sticker", ...).
  std::function<void(const std::string& valor, const Json& message)> onOtraAccion;
  // "Más emojis": the full reaction picker for the message id.
  std::function<void(const std::string& messageId)> onMasEmojis;
  // The composer takes the focus after "Responder".
  std::function<void()> enfocarCompositor;
  bool equiposActivos = false;

  Task<> abrirMenu(Json message, double x, double y, bool soloElResto = false);
  // Runs one chosen item on `message`.
  Task<> ejecutar(std::string valor, Json message);

  Task<> confirmarEliminar(Json message);
  Task<bool> confirmarDescartarNoEnviados(int cantidad);
  Task<> iniciarEdicion(Json message);
  // The selection bar's delete.
  Task<> confirmarEliminarSeleccion();

 private:
  Task<bool> sigueMostrada(MomentoDeAccion momento);
  void aviso(const std::string& texto, bool error, const std::string& icono = "emblem-ok-symbolic");

  WorkspaceController& controller_;
  Gtk::Widget& contexto_;
  Clock& clock_;
  Alive vida_;
};

}  // namespace zavilo
