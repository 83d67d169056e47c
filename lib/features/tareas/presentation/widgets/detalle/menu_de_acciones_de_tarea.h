#pragma once
// The task's actions menu ("Acciones de la tarea"): copy the task, go to its
// chat, complete it (after the question about unsaved changes) or delete it
// (after its own confirmation). The task's page places it in its header; a
// phone layout can place it in its bar with only the two resolving entries.

#include <functional>
#include <string>

#include <gtkmm/button.h>

#include "core/runtime/task.h"

namespace zavilo {

struct OpcionesDelMenuDeTarea {
  // "Ir al chat"; without it the entry is not shown.
  std::function<void()> onIrAlChat;
  // Receives "completed" or "deleted".
  std::function<void(const std::string& resolucion)> onSelect;
  // "Copiar tarea"; without it the entry is not shown.
  std::function<void()> onCopiar;
  // Asked before "completed" is passed on.
  std::function<Task<bool>()> confirmarSalida;
};

Gtk::Button& milestoneActionsMenu(OpcionesDelMenuDeTarea opciones);

}  // namespace zavilo
