#include "features/tableros/presentation/widgets/abrir_tarea.h"

#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

void showGroupTaskDetail(Gtk::Widget&, WorkspaceController& controller, const Json& task) {
  const auto id = json::optionalText(task, "id");
  if (!id) return;
  controller.agrupar([&] {
    if (!controller.selectMilestoneForBoard(*id)) return;
    controller.selectMilestone(*controller.selectedMilestone, controller.selectedMilestoneIndex, true);
    controller.setShowBoard(false);
  });
}

}  // namespace zavilo
