#pragma once
// The detail of one team: its name and description, members and who is
// connected, what the user can do with it (open its group, enter it as a
// visitor), its members, its open tasks and, for a team of the user, the
// tasks it asked other teams for. Built from the overview controller; the
// tab and busy state it keeps live in `EstadoDeEquipos`, which its host
// keeps across the controller's changes.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <gtkmm/box.h>

#include "features/workspace/domain/models/availability.h"
#include "features/workspace/domain/models/equipos.h"

namespace zavilo {

class MobileWorkspaceController;

// Where the teams views lead, handed down by the overview.
struct AccionesDeEquipos {
  std::function<void(const std::string& chatId)> onOpenChat;
  std::function<void(const std::string& chatId)> onOpenGroupBoard;
  // Opens a person's screen from the row that was tapped.
  std::function<void(const Gtk::Widget& contexto, const AvailabilityPerson&)> onOpenPerson;
};

// What the detail keeps while its host lives: the requested-tasks tab of
// each team shown and the teams being entered as a visitor.
struct EstadoDeEquipos {
  std::set<std::string> enPedidas;
  std::set<std::string> entrando;
  // Builds the host again (after the busy flag changed).
  std::function<void()> reconstruir;
};

class EquipoDetalle : public Gtk::Box {
 public:
  EquipoDetalle(const Equipo& equipo, MobileWorkspaceController& controller, AccionesDeEquipos acciones,
                std::shared_ptr<EstadoDeEquipos> estado);
};

}  // namespace zavilo
