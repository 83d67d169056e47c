#pragma once
// The desktop status control above the people panel: the user's avatar
// and the status others see, one chip per status option, "Nuevo estado"
// and, with custom statuses, "Editar mis estados"; and the count of people
// per status the panel shows beside its title.

#include <functional>

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include "features/workspace/domain/models/availability.h"

namespace zavilo {

class MobileWorkspaceController;

// Needs the user's own entry (`me`); the panel shows it only then.
class MiEstadoEscritorio : public Gtk::Box {
 public:
  explicit MiEstadoEscritorio(MobileWorkspaceController& controller);
};

// A status chip, selected or not; without an action it is disabled. It acts
// also when already selected (the same status is sent again).
class BotonEstado : public Gtk::Button {
 public:
  BotonEstado(const AvailabilityOption& opcion, bool elegido, std::function<void()> accion);
};

// A dot of the status colour, its name and how many show it.
class ConteoEstado : public Gtk::Box {
 public:
  ConteoEstado(const AvailabilityOption& opcion, int cantidad);
};

}  // namespace zavilo
