#pragma once
// The chat menu of a row: archive, unread mark, pin, mute, delete or leave,
// carried out through the controller; a refusal is reported in an error
// toast (the controller has put the chat back as it was).

#include <string>
#include <vector>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "core/widgets/menu_de_opciones.h"
#include "features/workspace/presentation/widgets/sidebar/piezas_del_panel.h"

namespace zavilo {

class WorkspaceController;

// The menu's items for the chat as it is now.
std::vector<OpcionDeMenu> opcionesDelMenuDeChat(const Json& chat);

// Shows the menu on a 40 x 40 square whose top-left corner is (x, y) of
// `fila`, for a copy of the chat map taken now, and does the chosen action.
// `filaViva` tells whether the row is still on screen after each wait.
Task<> mostrarMenuDeChat(Gtk::Widget& fila, AliveToken filaViva, double x, double y, Json chat,
                         WorkspaceController& controller);

}  // namespace zavilo
