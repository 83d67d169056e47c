#pragma once
// Moving and creating the tasks of a group's board by state: a move to any
// column of any state with the card's pulse and its failure notice, the
// "move to" sheet of a task, and a new task in a chosen column; and the
// rows of a "move to" sheet by state, which the personal board's shares.

#include <optional>
#include <string>
#include <vector>

#include <gtkmm/widget.h>

#include "core/runtime/task.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/toaster.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

// What a "move to" sheet answers for its "Nueva columna…" row.
inline constexpr const char* kMarcaNuevaColumna = "+";

// A column's row of a "move to" sheet, named `clave`: a dot in `color`, the
// name and `subtitulo`; the task's own column (`actual`) shows a check in
// `acento` and takes no tap, another closes the sheet with the column's id.
// `conSalto` ends it with a jump icon. Managed.
Gtk::Widget& filaDeColumnaEnHoja(const ColumnaDeEstado& columna, bool actual, std::optional<std::string> subtitulo,
                                 bool conSalto, Argb color, Argb acento, const std::string& clave);
// A state's header of such a sheet: its icon and label in capitals. Managed.
Gtk::Widget& cabeceraDeEstadoEnHoja(TaskWorkflow estado, const ZaviloColors& colores);
// "Nueva columna…", closing the sheet with `kMarcaNuevaColumna`. Managed.
Gtk::Widget& filaNuevaColumnaEnHoja(const std::string& clave, const ZaviloColors& colores);
// The sheet's title with the task's title under it on one line, and the
// sheet's closing space once its rows are in (everything shown).
void cabezaDeHoja(Gtk::Box& caja, const std::string& titulo, const std::string& deLaTarea);
void pieDeHoja(Gtk::Box& caja);

// True when the move was made; a refused one leaves the task where it was,
// clears its mark and says "No se pudo mover la tarea. Probá de nuevo.".
Task<bool> moverTareaPorEstadoConAviso(std::optional<Toaster> toaster, WorkspaceController& controller,
                                       std::string taskId, ColumnaDeEstado columna,
                                       std::optional<std::vector<std::string>> orderedIds = std::nullopt);

// The sheet of a task's place on the active group's board by state: every
// column of every state, "Importante" and, where columns may be arranged,
// "Nueva columna…". Ends when the sheet and what it started are done.
Task<> mostrarMoverAPorEstado(Gtk::Widget& contexto, WorkspaceController& controller, std::string taskId,
                              std::string titulo = "Mover a…");

// Opens the new-task sheet for `columna` of the active group; a column of
// Realizada gives its place to Pendiente's entry. True when one was created.
Task<bool> crearTareaEnColumnaPorEstado(Gtk::Widget& contexto, WorkspaceController& controller,
                                        ColumnaDeEstado columna);

}  // namespace zavilo
