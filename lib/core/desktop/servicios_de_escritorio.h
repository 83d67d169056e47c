#pragma once
// Where the shell meets the desktop services: the steps that start them
// after the first frame, and the controller's new-message hook that feeds
// the agent bridge and the notifier.

#include "core/runtime/task.h"
#include "plugins/window_manager/window_manager.h"

namespace zavilo {

class AgentBridge;
class DesktopNotifier;
class TrayService;
class WorkspaceController;

// The tray (with the notifier's notice and badge), the agent bridge and the
// notifier (whose click opens the chat), in this order; each step that fails
// logs one line and the next one runs. Never fails.
Task<> iniciarServiciosDeEscritorio(plugins::WindowManager& window, TrayService& tray, AgentBridge& bridge,
                                    DesktopNotifier& notifier);

// Installs the controller's new-message hook (relay to the bridge, then a
// notification when the message may give one) and lets the controller
// withdraw the notifications of chats that are opened or read.
void conectarAvisosDeEscritorio(WorkspaceController& controller, AgentBridge& bridge, DesktopNotifier& notifier);

}  // namespace zavilo
