/*
 * Turns workflow states into wire codes, Spanish names and debug text, and wire codes back into
 * states. Writing and parsing read the same table, so a code changed there changes in both
 * directions.
 */
#include "features/workspace/domain/models/task_workflow.h"

namespace zavilo {
namespace {

struct State {
  std::string_view wire;
  std::string_view nombre;
};

// The rows must follow the enumerators' order, because stateOf uses the enum's number as the
// index: completed is 2 and picks "Realizada".
constexpr std::array<State, 3> kStates{{{"pending", "Pendiente"}, {"active", "Activa"}, {"completed", "Realizada"}}};

const State& stateOf(TaskWorkflow estado) { return kStates[static_cast<std::size_t>(estado)]; }

}  // namespace

std::string_view wireCode(TaskWorkflow estado) { return stateOf(estado).wire; }
std::string_view nombre(TaskWorkflow estado) { return stateOf(estado).nombre; }
std::string debugText(TaskWorkflow estado) { return "TaskWorkflow." + std::string(wireCode(estado)); }

std::optional<TaskWorkflow> taskWorkflowFromWire(std::string_view text) {
  for (TaskWorkflow estado : kTaskWorkflows)
    if (wireCode(estado) == text) return estado;
  return std::nullopt;
}

TaskWorkflow parseTaskWorkflow(std::optional<std::string_view> text) {
  return text ? taskWorkflowFromWire(*text).value_or(TaskWorkflow::active) : TaskWorkflow::active;
}

}  // namespace zavilo
