/*
 * Turns the status, workflowState and labelId of a task into a state and a board column, and
 * writes them back in agreement. The stored columna is derived from those fields, so it is
 * computed last.
 */
#include "fake_server/task_placement.h"

namespace zavilo::fake {
namespace {

Json columnaOf(const Json& chat, const TableroPorEstado& board, const Json& task) {
  const ColumnaDeEstado column = columnOf(board, task);
  return Json{{"id", column.id},
              {"nombre", column.nombre},
              {"estado", std::string(wireCode(column.estado))},
              {"base", column.base},
              {"tablero", {{"nombre", json::text(chat, "name")}, {"chatId", json::text(chat, "id")}}}};
}

}  // namespace

TableroPorEstado boardOf(const Json& chat) {
  return TableroPorEstado::deGrupo(json::list(chat, "labels"), json::find(chat, "boardColumnOrder")
                                                                  ? chat["boardColumnOrder"]
                                                                  : Json())
      .value_or(TableroPorEstado());
}

TaskWorkflow stateOf(const Json& task) {
  // A completed status wins over workflowState; a task without either field counts as active.
  if (json::text(task, "status") == "completed") return TaskWorkflow::completed;
  return json::text(task, "workflowState") == "pending" ? TaskWorkflow::pending : TaskWorkflow::active;
}

ColumnaDeEstado columnOf(const TableroPorEstado& board, const Json& task) {
  const TaskWorkflow state = stateOf(task);
  // A label column of another state is ignored: a completed task whose label belongs to an active
  // column shows in the completed base column.
  if (auto column = board.columna(json::optionalText(task, "labelId")); column && !column->base && column->estado == state)
    return *column;
  return board.base(state);
}

void placeTask(const Json& chat, Json& task, TaskWorkflow state, const std::optional<std::string>& columnId) {
  const TableroPorEstado board = boardOf(chat);
  // Must be compared before the writes below, since stateOf reads the same fields.
  const bool moves = state != stateOf(task);
  task["workflowState"] = std::string(wireCode(state));
  if (state == TaskWorkflow::completed) {
    task["status"] = "completed";
  } else if (json::text(task, "status") != "critical") {
    task["status"] = "active";
  }
  std::optional<ColumnaDeEstado> column;
  if (columnId) {
    column = board.columna(*columnId);
  } else if (moves) {
    column = board.entrada(state);
  }
  // Base columns are stored as a null labelId. With no column chosen, labelId stays untouched.
  if (column) task["labelId"] = column->base ? Json() : Json(column->id);
  task["columna"] = columnaOf(chat, board, task);
}

void placeNewTask(const Json& chat, Json& task) {
  // The entry column is named outright because a task already marked pending does not count as
  // moving.
  placeTask(chat, task, TaskWorkflow::pending, boardOf(chat).entrada(TaskWorkflow::pending).id);
}

void refreshColumns(Json& chat) {
  if (!chat.contains("milestones") || !chat["milestones"].is_array()) return;
  const TableroPorEstado board = boardOf(chat);
  for (Json& task : chat["milestones"]) task["columna"] = columnaOf(chat, board, task);
}

}  // namespace zavilo::fake
