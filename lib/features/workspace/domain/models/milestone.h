#pragma once
// The typed view of a task map ("hito"), which the chat's "milestones" list
// holds: the views build it to show a task and the demo data writes it back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/domain/models/milestone_parts.h"
#include "features/workspace/domain/models/task_workflow.h"

namespace zavilo {

// The status of a task; its wire form is the member name.
enum class MilestoneStatus { active, critical, completed };

std::string_view wireCode(MilestoneStatus status);
// "critical" and "completed" name their members; anything else is `active`.
MilestoneStatus milestoneStatusFromString(std::optional<std::string_view> text);

// A task.
struct Milestone {
  std::string title;
  std::string dueDate;  // the deadline as shown, such as "Hoy, 18:00"
  std::optional<std::int64_t> dueAt;
  std::optional<bool> dueHasTime;
  double progress = 0.0;
  MilestoneStatus status = MilestoneStatus::active;
  std::optional<TaskWorkflow> workflowState;
  std::vector<std::string> assignees;
  std::optional<std::string> derivedFrom;  // title of the task this one came from
  std::optional<std::string> notes;
  std::vector<ChecklistItem> checklist;
  std::vector<ActivityLogEntry> activityLog;
  std::vector<Attachment> attachments;
  std::optional<std::string> messageId;
  std::optional<std::string> id;
  std::optional<std::string> labelId;
  std::optional<std::int64_t> position;
  bool closed = false;
  std::optional<std::string> resolution;  // "completed", "deleted", ...

  // Tolerant of missing keys; nothing when a key (or a subtask, activity
  // line or file) holds a value of the wrong kind. A list key holding
  // something else reads as an empty list.
  static std::optional<Milestone> fromMap(const Json& map);
  // The keys in field order, the optional ones only when set ("derivedFrom"
  // always, null when none; "closed" only when true).
  Json toMap() const;
};

// A label of a group board, shown as a custom column. Read only.
struct MilestoneLabel {
  std::string id;
  std::string name;
  std::optional<std::string> color;
  std::int64_t position = 0;

  static std::optional<MilestoneLabel> fromMap(const Json& map);
};

}  // namespace zavilo
