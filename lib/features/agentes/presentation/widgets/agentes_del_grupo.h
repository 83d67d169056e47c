#pragma once
// The AI agents active in a group: members' personal assistants and
// external agents of access links, whose they are and whether an external
// one is connected, and "Sacar" where the user may take one out.

#include <functional>
#include <vector>

#include <gtkmm/box.h>

#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

class AgentesDelGrupo : public Gtk::Box {
 public:
  // Takes a link's map out of the group; true when it went.
  using Sacar = std::function<Task<bool>(Json link)>;

  // Shows nothing at all when no link is active.
  AgentesDelGrupo(const std::vector<Json>& links, Sacar sacar);

  static std::vector<Json> activos(const std::vector<Json>& links);

 private:
  Gtk::Widget& fila(const Json& link);

  Sacar sacar_;
};

}  // namespace zavilo
