#pragma once
// The board switcher in its least form, until the boards' own arrives: the
// user's own board and every group board with its open tasks, the current
// one marked. Answers the board chosen: none for the user's own board.

#include "core/runtime/task.h"
#include "features/workspace/presentation/pantalla/navegacion_del_workspace.h"

#include <gtkmm/widget.h>

#include <optional>
#include <string>
#include <vector>

namespace zavilo {

// The choice: absent when dismissed; inside, the board id or none.
using TableroElegido = std::optional<std::optional<std::string>>;

Task<TableroElegido> mostrarSelectorDeTableros(Gtk::Widget& contexto, std::optional<std::string> actual,
                                               std::vector<pantalla::GroupBoardSummary> tableros, int misAbiertas);

}  // namespace zavilo
