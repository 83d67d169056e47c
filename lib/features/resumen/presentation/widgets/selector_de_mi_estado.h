#pragma once
// The status picker: the user's availability options, where one is chosen,
// custom ones are edited or deleted and new ones are created. On the
// desktop layout it is a menu anchored at the control that opened it,
// elsewhere a bottom sheet; it follows the overview controller while open.

#include <gtkmm/widget.h>

#include "core/runtime/task.h"
#include "features/workspace/domain/models/availability.h"

namespace zavilo {

class MobileWorkspaceController;

// Starts a refresh (not awaited) while no options are loaded, then opens
// the picker; ends when it closes.
Task<> showAvailabilityPicker(const Gtk::Widget& contexto, MobileWorkspaceController& controller);
// Opens the picker at `contexto`; ends when it closes.
Task<> chooseStatus(const Gtk::Widget& contexto, MobileWorkspaceController& controller);
// Asks before deleting a custom status, then deletes it.
Task<> confirmDeleteStatus(const Gtk::Widget& contexto, MobileWorkspaceController& controller,
                           AvailabilityOption opcion);

}  // namespace zavilo
