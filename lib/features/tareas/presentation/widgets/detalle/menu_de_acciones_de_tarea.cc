/*
 * Builds the icon button whose click opens the task's menu. Each click starts its own coroutine,
 * elegir, which lists the entries, waits for the choice and then calls the matching callback,
 * after a question where the choice needs one.
 */
#include "features/tareas/presentation/widgets/detalle/menu_de_acciones_de_tarea.h"

#include "core/widgets/avisos.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/menu_de_opciones.h"

namespace zavilo {
namespace {

Task<> elegir(Gtk::Button* ancla, OpcionesDelMenuDeTarea o) {
  std::vector<OpcionDeMenu> opciones;
  if (o.onCopiar) opciones.push_back({"copiar", "tarea-copiar", "edit-copy-symbolic", "Copiar tarea"});
  if (o.onIrAlChat) opciones.push_back({"chat", "tarea-ir-al-chat", "mail-unread-symbolic", "Ir al chat"});
  opciones.push_back({"completed", "tarea-completar", "emblem-ok-symbolic", "Completar y cerrar tarea"});
  opciones.push_back({"deleted", "tarea-eliminar", "user-trash-symbolic", "Eliminar tarea", true});
  // The button goes with the view that holds it; a choice made after that
  // does nothing.
  bool sigue = true;
  // The address of sigue is both the callback's data and the key that removes it below.
  ancla->add_destroy_notify_callback(&sigue, [](void* dato) -> void* {
    *static_cast<bool*>(dato) = false;
    return nullptr;
  });
  const std::optional<std::string> elegido = co_await elegirEnMenu(*ancla, std::move(opciones), std::nullopt);
  // After the wait the button may be gone, so this test must come before any use of ancla.
  if (!sigue) co_return;
  // Left in place, the callback would write to sigue after this coroutine has ended.
  ancla->remove_destroy_notify_callback(&sigue);
  if (!elegido) co_return;
  if (*elegido == "copiar") {
    o.onCopiar();
  } else if (*elegido == "chat") {
    o.onIrAlChat();
  } else if (*elegido == "completed") {
    if ((!o.confirmarSalida || co_await o.confirmarSalida()) && o.onSelect) o.onSelect("completed");
  } else if (*elegido == "deleted") {
    const bool si = co_await confirmarAccion(
        *ancla, "¿Eliminar la tarea?", "Sale del tablero para todo el grupo. Esta acción no se puede deshacer.",
        "Eliminar");
    if (si && o.onSelect) o.onSelect("deleted");
  }
}

}  // namespace

Gtk::Button& milestoneActionsMenu(OpcionesDelMenuDeTarea opciones) {
  Gtk::Button& boton = botonDeIcono("tarea-menu", "view-more-symbolic", "Acciones de la tarea", 20);
  boton.get_style_context()->add_class("zavilo-apagado");
  // elegir takes the options by value, so its copy lives on even if the button and this handler
  // go.
  boton.signal_clicked().connect([&boton, opciones] { spawn(elegir(&boton, opciones), "[tarea] "); });
  return boton;
}

}  // namespace zavilo
