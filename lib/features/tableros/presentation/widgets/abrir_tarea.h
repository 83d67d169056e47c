#pragma once
// Opening a group task from a board card: the one entry point boards call.
// Until the group task page exists, the task opens in the right panel's
// detail beside its chat.

#include "core/utils/json.h"

namespace Gtk {
class Widget;
}

namespace zavilo {

class WorkspaceController;

void showGroupTaskDetail(Gtk::Widget& contexto, WorkspaceController& controller, const Json& task);

}  // namespace zavilo
