/*
 * Connects the tray, the agent bridge and the notifier to one another, starts them in turn, and
 * routes new chat messages to the last two. The callbacks installed here hold references, so the
 * services and the controller must outlive them.
 */
#include "core/desktop/servicios_de_escritorio.h"

#include <exception>

#include "core/desktop/agent_bridge.h"
#include "core/desktop/desktop_notifier.h"
#include "core/desktop/tray_service.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "features/auth/data/pending_push_chat.h"
#include "features/workspace/presentation/controllers/borrado_de_avisos.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

Task<> iniciarServiciosDeEscritorio(plugins::WindowManager& window, TrayService& tray, AgentBridge& bridge,
                                    DesktopNotifier& notifier) {
  std::exception_ptr failure;
  // Both links are made before the tray starts, so its first notice and the notifier's first icon
  // change already have somewhere to go.
  tray.setAviso([&notifier](const std::string& title, const std::string& body) { notifier.avisar(title, body); });
  notifier.setIconoDeBandeja([&tray](const std::string& asset) { tray.setIcon(asset); });
  try {
    co_await tray.init(window);
  } catch (...) {
    failure = std::current_exception();
  }
  // `std::exchange` empties `failure` while reporting it; otherwise the next check would log this
  // error again under another service's name.
  if (failure) debugLog("", "Bandeja no disponible: " + describeError(std::exchange(failure, nullptr)));

  try {
    bridge.start();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) debugLog("", "Puente de agente no disponible: " + describeError(std::exchange(failure, nullptr)));

  // Set before `init`, so the handler is in place once the notifier starts.
  notifier.setTapHandler([](const std::string& chatId, const std::optional<std::string>& messageId) {
    abrirDesdeAviso(chatId, messageId);
  });
  try {
    notifier.init(window);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) debugLog("", "Notificaciones desktop no disponibles: " + describeError(failure));
}

void conectarAvisosDeEscritorio(WorkspaceController& controller, AgentBridge& bridge, DesktopNotifier& notifier) {
  conectarBorradoDeAvisos(controller, notifier);
  controller.onNuevoMensaje = [&controller, &bridge, &notifier](const std::string& chatId, const Json& message) {
    // The bridge is given the message before the filter below, which holds back only the
    // notification. Both tasks are spawned, so the hook does not wait for them to finish.
    spawn(bridge.onMessage(chatId, message), "[agente] ");
    if (!DesktopNotifier::avisaPorMensaje(message)) return;
    spawn(notifier.onIncoming(mensajeEntranteDe(controller, chatId, message)), "[avisos] ");
  };
}

}  // namespace zavilo
