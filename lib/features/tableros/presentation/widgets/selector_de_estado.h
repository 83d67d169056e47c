#pragma once
// Changing a task's state, label column and "Importante" mark by hand: the
// selector sheet, the "Nueva columna" dialog, the column colour dialog and
// the state chips.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/runtime/task.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

// The sheet of a task's place: its state, "Importante", its label column or a
// new one. With the columns-by-state capability it is the board by state's
// own sheet (`mostrarMoverAPorEstado`) under this title.
Task<> showMilestoneStateSelector(Gtk::Widget& contexto, WorkspaceController& controller, std::string id,
                                  std::string title = "Estado de la tarea");
// The new label's id once the server made it; none when cancelled, blank or
// refused.
Task<std::optional<std::string>> showNewStatePrompt(Gtk::Widget& contexto, WorkspaceController& controller);
// The chosen colour text, or none.
Task<std::optional<std::string>> showStateColorPicker(Gtk::Widget& contexto, std::optional<std::string> current);

// A pill in the state's colour; with `onTap`, a button "Estado: <name>. Cambiar".
Gtk::Widget& milestoneStateChip(const MilestoneState& state, std::function<void()> onTap, bool compact);

struct OpcionesDeChips {
  std::vector<MilestoneLabel> labels;
  std::function<void()> onStateTap;
  bool compact = false;
  bool showPriority = false;
  bool isQuestion = false;
  bool answered = false;
};
// The task's state chip, its label column's chip and the badges.
Gtk::Widget& milestoneStateChips(const Gtk::Widget& tema, const Json& milestone, const OpcionesDeChips& opciones);

}  // namespace zavilo
