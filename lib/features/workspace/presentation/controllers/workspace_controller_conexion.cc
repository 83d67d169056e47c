// The realtime socket as far as the controller's state goes: creating the one
// client, following its connected flag, and announcing that this user stopped
// typing.

#include <utility>

#include "core/config/api_config.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// Demo mode talks to a development server on this machine.
constexpr const char* kSocketDeDemo = "ws://127.0.0.1:8080/ws";

}  // namespace

void WorkspaceController::_initWebSocket() {
  if (_wsClient) {
    _wsClient->connect();
    return;
  }
  _wsClient = _crearCliente(deviceToken ? ApiConfig::wsUrl(*deviceToken) : std::string(kSocketDeDemo));
  _wsClient->onConnectionChanged = [this](bool conectadoAhora) {
    // The client belongs to this controller and is stopped by dispose, so
    // `this` is alive whenever it reports.
    if (_disposed || conectadoAhora == isConnected) return;
    isConnected = conectadoAhora;
    notifyListeners();
  };
  _escucharSocket();
  _wsClient->connect();
  // What was sent before there was a socket leaves now, in order, queued by
  // the client until it connects.
  _envio._despacharTodo();
}

void WorkspaceController::stopTyping() { _escritura.detener(); }

void WorkspaceController::_sendTyping(const std::string& chatId, bool isTyping) {
  if (!_wsClient) return;
  _wsClient->sendJson({{"type", "typing"}, {"chatId", chatId}, {"payload", {{"isTyping", isTyping}}}});
}

}  // namespace zavilo
