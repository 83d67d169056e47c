#pragma once
// Asking a team for a task from its detail: the task sheet in its team
// form with that team fixed, the request through the overview controller,
// its notice, and the lists that change with it loaded again.

#include <functional>
#include <string>

#include <gtkmm/widget.h>

#include "core/runtime/task.h"
#include "features/workspace/domain/models/equipos.h"

namespace zavilo {

class MobileWorkspaceController;

// Nothing happens when the team cannot be asked (no chat and not reserved,
// or not the user's while requests are off).
Task<> pedirTareaAEquipo(const Gtk::Widget& contexto, MobileWorkspaceController& controller, Equipo equipo,
                         std::string miNombre, std::function<void(const std::string& chatId)> abrirTablero);

}  // namespace zavilo
