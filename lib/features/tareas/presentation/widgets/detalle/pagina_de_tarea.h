#pragma once
// A task of the active chat on its own page: the task detail wired to the
// workspace controller (saves, photos, closing, the answer of a question),
// fed with every newer version of the task, and guarded against being left
// with unsaved changes. The work log is mounted through `seguimiento`.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/widget.h>

#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

class WorkspaceController;

// Builds a piece of the page for the task it shows, or nothing.
using ConstructorDePieza = std::function<Gtk::Widget*(const Json& tarea)>;

// What the opener adds to the page of a task; a task reached from the page
// (a question's other ticket) opens with the same.
struct ExtrasDeLaPagina {
  ConstructorDePieza seguimiento;    // the work log
  ConstructorDePieza chipsDeEstado;  // the task's state, above its title
  // The name of the task's column on its board, for the header.
  std::function<std::optional<std::string>(const Json& tarea)> nombreDeColumna;
  // Behind "Ir al chat", once the page has closed; none: no such entry.
  std::function<void()> onIrAlChat;
};

// Opens the page of `taskId` (a task of the active chat); ends when it is
// closed. A task that is not in the active chat shows a notice instead.
Task<> abrirPaginaDeTarea(Gtk::Widget& contexto, WorkspaceController& controller, std::string taskId,
                          ExtrasDeLaPagina extras = {});

}  // namespace zavilo
