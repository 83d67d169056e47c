#pragma once
// The trail of tasks requested of other teams from one message, under its
// bubble: a chip per task with its team's square and its one-line summary;
// tapping one hands that task to the caller.

#include <functional>
#include <vector>

#include <gtkmm/box.h>

#include "features/workspace/domain/models/tarea_creada.h"

namespace zavilo {

// A column of one chip per task, in order ("huella-de-tareas"); each chip
// ("huella-<id>") reads as a button "<summary>: <title>".
class HuellaDeTareas : public Gtk::Box {
 public:
  HuellaDeTareas(const std::vector<TareaCreada>& tareas, std::function<void(const TareaCreada&)> onTap);
};

}  // namespace zavilo
