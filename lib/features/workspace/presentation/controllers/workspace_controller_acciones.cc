// The steps every action of the controller shares: the confirmed server
// step with its undo, one message read and replaced in memory, an action's
// own change of a message undone, and the author name of what the user adds.

#include <utility>

#include "core/utils/utf16.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

// Not a coroutine itself: it moves both functions into the request and returns the task that
// `confirmar` makes from it, so the result comes from there unchanged.
Task<std::optional<std::string>> WorkspaceController::_confirmarEnServer(std::function<Task<>()> pasoDelServidor,
                                                                         std::function<void()> deshacer,
                                                                         std::string textoBase) {
  PedidoDeAccion<void> pedido;
  pedido.pedir = std::move(pasoDelServidor);
  pedido.deshacer = std::move(deshacer);
  pedido.siFalla("[server] ", textoBase, textoBase);
  return _acciones.confirmar(std::move(pedido));
}

// Hands out a copy, so a caller can edit it without touching the stored message. The cast is only
// there to reach the non-const lookup, and the pointer found is just read.
std::optional<Json> WorkspaceController::_mensajeEnMemoria(const std::string& chatId,
                                                          const std::string& messageId) const {
  const Json* message = const_cast<WorkspaceController*>(this)->_mensajePorId(chatId, messageId);
  return message ? std::optional<Json>(*message) : std::nullopt;
}

bool WorkspaceController::_ponerMensaje(const std::string& chatId, const std::string& messageId, Json message) {
  Json* entrada = _mensajePorId(chatId, messageId);
  if (!entrada) return false;
  *entrada = message;
  // The line above copies because the message is moved from here. Nothing awaits this write, so
  // true means replaced in memory, not saved to disk.
  if (conectado()) _guardarSinEsperar(localStore->upsertMessage(chatId, std::move(message)));
  return true;
}

void WorkspaceController::_reemplazarMensaje(const std::string& chatId, const std::string& messageId,
                                             Json message) {
  if (_ponerMensaje(chatId, messageId, std::move(message))) notifyListeners();
}

void WorkspaceController::_reemplazarMensajeFino(const std::string& chatId, const std::string& messageId,
                                                 Json message) {
  if (_ponerMensaje(chatId, messageId, std::move(message))) _avisarMensajeDe(chatId);
}

void WorkspaceController::_deshacerEnMensaje(const std::string& chatId, const std::string& messageId,
                                             const CambioDeClaves& cambio, bool fino) {
  std::optional<Json> actual = _mensajeEnMemoria(chatId, messageId);
  // The undo runs on the copy; when it returns false, neither memory, store nor listeners are
  // touched.
  if (!actual || !cambio.deshacer(*actual)) return;
  if (fino) {
    _reemplazarMensajeFino(chatId, messageId, std::move(*actual));
  } else {
    _reemplazarMensaje(chatId, messageId, std::move(*actual));
  }
}

void WorkspaceController::_deshacerEnChat(const std::string& chatId, const CambioDeClaves& cambio) {
  Json* chat = _chatPorId(chatId);
  // Unlike a message, the chat is changed in place, and it is saved only if the undo returns true.
  if (chat && cambio.deshacer(*chat)) _persistChat(chatId);
}

std::string WorkspaceController::_yoEnHistorial() const {
  // Trimming only decides between the two: three spaces give "Vos", while " Ana " comes back with
  // its spaces.
  return trim(profileName).empty() ? std::string("Vos") : profileName;
}

}  // namespace zavilo
