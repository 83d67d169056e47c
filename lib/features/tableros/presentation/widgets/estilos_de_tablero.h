#pragma once
// The style rules of the boards' pieces, in the theme's named colours, and
// the icon every piece of a board draws with.

#include <optional>
#include <string>

#include <gtkmm/image.h>

#include "core/utils/zavilo_colors.h"
#include "features/workspace/domain/models/task_workflow.h"

namespace Gtk {
class Widget;
}

namespace zavilo {

void instalarEstilosDeTablero();

// A symbolic icon at `tamano` pixels, in `tinta` when given. Managed.
Gtk::Image& iconoDeTablero(const std::string& nombre, int tamano, std::optional<Argb> tinta = std::nullopt);

// A state's colour made readable on the surface of `tema`'s theme.
Argb colorDeEstadoLegible(const Gtk::Widget& tema, TaskWorkflow estado);

}  // namespace zavilo
