#pragma once
// The one way a task of the classic board changes its state, its label
// column or its order: a move that changes nothing is not sent, one that
// changes the task's place marks it so its card pulses where it lands, and
// one the server refuses clears the mark and says so.

#include <optional>
#include <string>
#include <vector>

#include "core/runtime/task.h"
#include "core/widgets/toaster.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

struct Movida {
  std::optional<TaskWorkflow> workflow;
  std::optional<std::string> labelId;
  bool clearLabel = false;
  std::optional<std::vector<std::string>> orderedIds;
};

// True when the move was applied or there was nothing to do.
Task<bool> moveMilestoneWithNotice(std::optional<Toaster> toaster, WorkspaceController& controller, std::string id,
                                   Movida movida);

Task<> setMilestoneCriticalWithNotice(std::optional<Toaster> toaster, WorkspaceController& controller,
                                      std::string id, bool critical);

}  // namespace zavilo
