/*
 * Reads a task map into the fields the views show and makes changed copies of it. The map is kept
 * whole in raw, and each change edits a copy of raw and reads it again, so the fields and the map
 * stay in step and keys this type does not know survive. The message id and the team column are
 * not stored as fields but looked up in raw on demand.
 */
#include "features/workspace/domain/models/mobile_task.h"

#include <algorithm>

#include "core/utils/utf16.h"
#include "features/workspace/domain/models/strict_map_reader.h"

namespace zavilo {
namespace {

// Accepts both a fraction and a percentage: 45 becomes 0.45, 250 becomes 2.5 and is clamped to 1,
// and a negative value becomes 0. Exactly 1 is taken as a fraction, so it means complete.
double progressOf(const Json& map) {
  const Json* value = json::find(map, "progress");
  double progress = value ? json::asReal(*value).value_or(0.0) : 0.0;
  if (progress > 1) progress /= 100;
  return std::clamp(progress, 0.0, 1.0);
}

// Shared by fromJson and withSubtaskDone so that the id shown for an item is the one a later
// change matches. Items without an id all share "null" and are therefore changed together.
std::string subtaskId(const Json& item) {
  const Json* id = json::find(item, "id");
  return id ? textForm(*id) : "null";
}

}  // namespace

std::optional<MobileTask> MobileTask::fromJson(const Json& map) {
  StrictMapReader reader(map);
  auto id = reader.text("id");
  auto title = reader.text("title");
  auto chatId = reader.text("chatId");
  if (!id || !title || !chatId) return std::nullopt;
  MobileTask task;
  task.id = *id;
  task.title = *title;
  task.chatId = *chatId;
  task.chatName = reader.text("chatName").value_or("Chat");
  task.notes = reader.text("notes").value_or("");
  task.dueDate = reader.text("dueDate").value_or("");
  task.personal = json::flag(map, "personal");
  task.workflowState = parseTaskWorkflow(reader.text("workflowState"));
  if (const Json* ids = reader.list("assigneeIds")) {
    for (const Json& item : *ids) {
      // One id that is not a text rejects the task, whereas the names below are filtered.
      if (!item.is_string()) return std::nullopt;
      task.assigneeIds.push_back(item.get<std::string>());
    }
  }
  if (const Json* names = reader.list("assignees"))
    for (const Json& item : *names)
      if (item.is_string() && !trim(item.get_ref<const std::string&>()).empty())
        task.assignees.push_back(item.get<std::string>());
  if (const Json* checklist = reader.list("checklist")) {
    for (const Json& item : *checklist) {
      if (!item.is_object()) continue;
      // Each item has its own reader, so a bad title is noticed right after the item is read.
      StrictMapReader itemReader(item);
      task.subtasks.push_back({subtaskId(item), itemReader.text("title").value_or(""), json::flag(item, "isDone")});
      if (!itemReader.ok()) return std::nullopt;
    }
  }
  task.progress = progressOf(map);
  task.critical = json::text(map, "status") == "critical";
  // Keeps the map as received, defaults not included, because the with... methods start from it.
  task.raw = map;
  if (!reader.ok()) return std::nullopt;
  return task;
}

int MobileTask::subtasksDone() const {
  return static_cast<int>(std::count_if(subtasks.begin(), subtasks.end(), [](const TaskSubtask& s) { return s.isDone; }));
}

namespace {

// The task read again from a changed copy of its map. The copy only differs
// in keys this file writes with valid kinds, so it reads; the fallback keeps
// the task as it was should that ever not hold.
MobileTask reread(const MobileTask& task, const Json& map) { return MobileTask::fromJson(map).value_or(task); }

}  // namespace

MobileTask MobileTask::withSubtaskDone(std::string_view id_, bool done) const {
  Json checklist = Json::array();
  int doneCount = 0;
  for (const Json& item : json::list(raw, "checklist")) {
    Json copy = item;
    if (copy.is_object() && subtaskId(copy) == id_) copy["isDone"] = done;
    // Counted after the edit, so the new state of the item is part of the progress.
    if (json::flag(copy, "isDone")) ++doneCount;
    checklist.push_back(std::move(copy));
  }
  Json map = raw;
  // With 4 items and 3 done this writes 0.75, a fraction that progressOf leaves as it is. An empty
  // checklist keeps the earlier progress. The size must be read before the list is moved into the
  // map.
  if (!checklist.empty()) map["progress"] = static_cast<double>(doneCount) / static_cast<double>(checklist.size());
  map["checklist"] = std::move(checklist);
  return reread(*this, map);
}

// The map keeps its old "columna"; columnaDelEquipo stops answering it once its state differs from
// the new one.
MobileTask MobileTask::withWorkflow(TaskWorkflow estado) const {
  Json map = raw;
  map["workflowState"] = wireCode(estado);
  return reread(*this, map);
}

MobileTask MobileTask::withColumnaDelEquipo(const Json& columna) const {
  Json map = raw;
  map["columna"] = columna;
  return reread(*this, map);
}

std::optional<std::string> MobileTask::messageId() const {
  const Json* value = json::find(raw, "messageId");
  return value ? json::asString(*value) : std::nullopt;
}

std::optional<ColumnaDeTarea> MobileTask::columnaDelEquipo() const {
  const Json* value = json::find(raw, "columna");
  if (!value) return std::nullopt;
  auto columna = ColumnaDeTarea::fromJson(*value, workflowState);
  if (!columna || columna->estado != workflowState) return std::nullopt;
  return columna;
}

}  // namespace zavilo
