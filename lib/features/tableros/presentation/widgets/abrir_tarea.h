#pragma once
// Opening a group task on its own page: the one entry point that boards,
// the chat's task marks and side panels call. The page shows the task's
// detail with its place on the board (the line of states on a board by
// state, the state chips on a classic one) and its work log.

#include <functional>
#include <string>

#include "core/runtime/task.h"

namespace Gtk {
class Widget;
}

namespace zavilo {

class WorkspaceController;

// Selects `taskId` of the active chat and opens its page; ends when the page
// has closed. With `onIrAlChat` the page offers "Ir al chat", which closes
// it and then calls it.
Task<> showGroupTaskDetail(Gtk::Widget& contexto, WorkspaceController& controller, std::string taskId,
                           std::function<void()> onIrAlChat = nullptr);

}  // namespace zavilo
