#pragma once
// The destination lists the task sheet offers, read from the controller's
// chats (never changing them): the user's groups, the board of a private
// chat that carries tickets, a list with the chat a task starts from first,
// and the assignees a task starts with.

#include <optional>
#include <string>
#include <vector>

#include "features/tareas/domain/hito_desde_mensaje.h"

namespace zavilo {

class WorkspaceController;

// One destination per group chat of the user, in the chat list's order.
std::vector<GrupoDestino> gruposDestino(const WorkspaceController& controller);
// The board of that chat when it is private and carries tickets.
std::optional<GrupoDestino> destinoPrivado(const WorkspaceController& controller, const std::string& chatId);
// The origin chat first, then every other group.
std::vector<GrupoDestino> gruposConOrigen(const WorkspaceController& controller, const std::string& chatId,
                                          const std::string& nombre);
// Both people of a private origin; nobody otherwise.
std::vector<std::string> responsablesDeArranque(const std::vector<GrupoDestino>& destinos);

}  // namespace zavilo
