#pragma once
// The application's lifecycle as the workspace screen follows it: the state
// a window's flags give, and what the controller is told on each change.

#include <functional>
#include <memory>

namespace zavilo {

class WorkspaceController;

namespace pantalla {

enum class EstadoDeLaApp { resumed, inactive, hidden, paused, detached };

// A destroyed window is detached; hidden (to the tray) or iconified is
// hidden; shown with the input focus is resumed; shown without it, inactive.
EstadoDeLaApp estadoDeVentana(bool destruida, bool visible, bool minimizada, bool activa);

// Back in front: the controller counts reading again and, with a server,
// refreshes the chat list and then `alRefrescar` (when still alive). Out of
// sight: nothing counts as read and the waiting read marks go out now.
// Inactive changes nothing.
void aplicarCicloDeVida(WorkspaceController& controller, EstadoDeLaApp estado, std::weak_ptr<bool> vivo,
                        std::function<void()> alRefrescar);

}  // namespace pantalla
}  // namespace zavilo
