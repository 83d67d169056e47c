#pragma once
// What the screens hand to the controller's task actions: a new task, and a
// move on the board.

#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/domain/models/task_workflow.h"
#include "features/workspace/domain/models/tipo_de_ticket.h"

namespace zavilo {

// A new task; the column, state and origin only apply to a task created
// in a chat, not from its own message.
struct NuevaTarea {
  std::string title;
  std::optional<std::string> dueDate;
  std::vector<std::string> assignees;
  std::optional<std::string> descripcion;
  bool copiarFoto = true;
  std::vector<std::string> subtareas;
  EleccionDeTicket ticket{};
  std::optional<std::string> labelId;
  std::optional<TaskWorkflow> workflow;
  std::optional<Json> origen;
  std::optional<std::string> origenMessageId;
};

// A move on the board of the active chat.
struct MovidaEnTablero {
  std::optional<TaskWorkflow> workflow;
  std::optional<std::string> labelId;
  bool clearLabel = false;
  std::optional<bool> critical;
  std::optional<std::vector<std::string>> orderedIds;  // the target column's new order
};

}  // namespace zavilo
