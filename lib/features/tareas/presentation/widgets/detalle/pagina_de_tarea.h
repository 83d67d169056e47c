#pragma once
// A task of the active chat on its own page: the task detail wired to the
// workspace controller (saves, photos, closing, the answer of a question),
// fed with every newer version of the task, and guarded against being left
// with unsaved changes. The work log is mounted through `seguimiento`.

#include <functional>
#include <string>

#include <gtkmm/widget.h>

#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

class WorkspaceController;

// Builds the work log of a task, or nothing.
using ConstructorDeSeguimiento = std::function<Gtk::Widget*(const Json& tarea)>;

// Opens the page of `taskId` (a task of the active chat); ends when it is
// closed. A task that is not in the active chat shows a notice instead.
// "Ir al chat" closes the page; `alIrAlChat`, when given, hears of it.
Task<> abrirPaginaDeTarea(Gtk::Widget& contexto, WorkspaceController& controller, std::string taskId,
                          ConstructorDeSeguimiento seguimiento = nullptr, std::function<void()> alIrAlChat = nullptr);

}  // namespace zavilo
