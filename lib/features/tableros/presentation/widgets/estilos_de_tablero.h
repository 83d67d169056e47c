#pragma once
// The style rules of the boards' pieces, in the theme's named colours, the
// icon every piece of a board draws with, and the "Nueva tarea" at a
// column's end.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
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

// The 36 x 4 handle at the top of a board's bottom sheet. Managed.
Gtk::Widget& asaDeHoja();

// The flat "Nueva tarea" control at the end of a column, at least `alto`
// high, named `clave`, read as "Nueva tarea en <columna>". Managed.
Gtk::Button& botonNuevaTareaDeColumna(const std::string& clave, const std::string& columna, int alto,
                                      std::function<void()> alTocar);

// A state's colour made readable on the surface of `tema`'s theme.
Argb colorDeEstadoLegible(const Gtk::Widget& tema, TaskWorkflow estado);

}  // namespace zavilo
