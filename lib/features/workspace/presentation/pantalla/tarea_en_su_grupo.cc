/*
 * Opens a task inside its own chat and puts everything back when the page closes. `abrir` decides
 * whether the task must be lent first, then `mostrar` switches the active chat, waits for the page
 * and undoes the switch and the loan. Every wait may outlive the object, so liveness is checked
 * again before members are used.
 */
#include "features/workspace/presentation/pantalla/tarea_en_su_grupo.h"

#include <exception>
#include <utility>

#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/pantalla/entradas_de_afuera.h"

namespace zavilo::pantalla {
namespace {

const Json* chatDe(const WorkspaceController& controller, const std::string& chatId) {
  for (const Json* chat : controller.chatsEnOrden())
    if (json::text(*chat, "id") == chatId) return chat;
  return nullptr;
}

}  // namespace

TareaEnSuGrupo::TareaEnSuGrupo(WorkspaceController& controller, MobileWorkspaceController& resumen, Vista vista)
    : controller_(controller), resumen_(resumen), vista_(std::move(vista)) {}

TareaEnSuGrupo::~TareaEnSuGrupo() { *vivo_ = false; }

Task<bool> TareaEnSuGrupo::abrir(MobileTask tarea) {
  std::weak_ptr<bool> vivo = vivo_;
  const bool prestada = !tareaEnSuChat(chatDe(controller_, tarea.chatId), tarea.id);
  if (prestada) {
    // Copied, because `mostrar` still needs the whole task afterwards.
    Json mapa = tarea.raw;
    const bool prestadaYa = co_await controller_.tareas().prestarTareaASuChat(std::move(mapa));
    if (!prestadaYa) co_return false;
  }
  if (vivo.expired()) co_return true;
  co_await mostrar(std::move(tarea), prestada);
  co_return true;
}

Task<> TareaEnSuGrupo::mostrar(MobileTask tarea, bool prestada) {
  // Taken before the first wait: once the object is gone, `vivo_` itself can no longer be read.
  std::weak_ptr<bool> vivo = vivo_;
  // The controller may outlive this screen's object, which may go meanwhile.
  WorkspaceController* controller = &controller_;
  const AliveToken controllerVivo = controller->vida();
  // Read before the switch below, so that the restore knows which chat was active and whether it
  // was open.
  const bool habiaChatAbierto = !controller->chatCerrado;
  const std::string activoAntes = controller->activeChatId;
  // The page reads the active chat; the one the user had comes back after.
  const bool cambiado = activoAntes != tarea.chatId;
  if (cambiado) controller->selectChat(tarea.chatId);
  // Shared: the page may call it, or keep it, after this wait is over.
  auto pidioElChat = std::make_shared<bool>(false);
  std::exception_ptr fallo;
  try {
    if (vista_.abrirPagina) co_await vista_.abrirPagina(tarea.id, [pidioElChat] { *pidioElChat = true; });
  } catch (...) {
    // Held rather than thrown at once, so the restore below runs after a failure too.
    fallo = std::current_exception();
  }
  if (controllerVivo) {
    // With the screen's object gone the active chat is left alone, but a lent task is still
    // returned, since the controller lives on.
    if (cambiado && !vivo.expired()) {
      controller->selectChat(activoAntes);
      if (!habiaChatAbierto) controller->cerrarChat();
    }
    if (prestada) controller->tareas().devolverTareaPrestada(tarea.chatId, tarea.id);
  }
  if (fallo) std::rethrow_exception(fallo);
  if (vivo.expired()) co_return;
  if (*pidioElChat) {
    // Set after the earlier chat is restored and before `abrirChat`, which opens the chat at this
    // message.
    resumen_.mensajeAlAbrirChat = tarea.messageId();
    if (vista_.abrirChat) vista_.abrirChat(tarea.chatId);
  }
  // Not awaited, so `abrir` ends without waiting for the reload; a failed page never gets here.
  spawn(resumen_.refresh(), "[resumen] ");
}

}  // namespace zavilo::pantalla
