#pragma once
// A task as the overview and the personal board show it. It keeps the task
// map it was read from, so a changed copy is made by editing that map and
// reading it again.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/domain/models/columna_de_tarea.h"
#include "features/workspace/domain/models/task_workflow.h"

namespace zavilo {

// One checklist item of a `MobileTask`.
struct TaskSubtask {
  std::string id;  // "null" when the item has none
  std::string title;
  bool isDone = false;
};

// A task of the overview and the personal board, with the map it came from.
struct MobileTask {
  std::string id;
  std::string title;
  std::string chatId;
  std::string chatName = "Chat";
  std::string notes;
  std::string dueDate;  // as the server writes it
  bool personal = false;  // on the personal board only, without a group
  TaskWorkflow workflowState = TaskWorkflow::active;
  std::vector<std::string> assigneeIds;
  std::vector<std::string> assignees;  // the non-blank names, untrimmed
  std::vector<TaskSubtask> subtasks;
  double progress = 0;  // 0 to 1; a value above 1 is read as a percentage
  bool critical = false;
  Json raw = Json::object();  // the task map itself

  // Nothing when "id", "title" or "chatId" is missing or not a text, another
  // text key holds another kind, "assigneeIds" is not a list of texts, or
  // "assignees" or "checklist" is present and not a list.
  static std::optional<MobileTask> fromJson(const Json& map);

  int subtasksDone() const;
  // A copy whose checklist items with that id are done or not, with the
  // progress recomputed from the checklist when it has items.
  MobileTask withSubtaskDone(std::string_view subtaskId, bool done) const;
  MobileTask withWorkflow(TaskWorkflow estado) const;
  // A copy whose "columna" is the given column map (or null).
  MobileTask withColumnaDelEquipo(const Json& columna) const;

  std::optional<std::string> messageId() const;
  // The task's column on its team's board; none when the map has none, it
  // cannot be read, or its state is no longer the task's state.
  std::optional<ColumnaDeTarea> columnaDelEquipo() const;

  // Tasks are the same task when their ids are equal.
  bool operator==(const MobileTask& other) const { return id == other.id; }
};

}  // namespace zavilo
