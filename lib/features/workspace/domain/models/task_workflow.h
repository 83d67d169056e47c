#pragma once
// The three workflow states of a task, used by every board, task request and
// task view that shows or moves a task by state.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zavilo {

// In board order; the wire code of each state is its name.
enum class TaskWorkflow { pending, active, completed };

inline constexpr std::array<TaskWorkflow, 3> kTaskWorkflows{TaskWorkflow::pending, TaskWorkflow::active,
                                                            TaskWorkflow::completed};

std::string_view wireCode(TaskWorkflow estado);  // "pending", "active", "completed"
std::string_view nombre(TaskWorkflow estado);    // "Pendiente", "Activa", "Realizada"
std::string debugText(TaskWorkflow estado);      // "TaskWorkflow.pending"

// The state whose wire code equals the text exactly; `active` for anything
// else, an absent text included.
TaskWorkflow parseTaskWorkflow(std::optional<std::string_view> text);
// The state whose wire code equals the text exactly, or nothing.
std::optional<TaskWorkflow> taskWorkflowFromWire(std::string_view text);

}  // namespace zavilo
