#pragma once
// Where a task sheet is opened from, and what is done with what it answers:
// a message made a task or shared as one, a new task from the chat header,
// from the personal board or from a group board's column, and a caller's own
// creation (a request to another team). Each opens the sheet, creates the
// task through the controller, uploads the photos chosen in the sheet one
// after another, and reports in a toast; a creation that failed can be run
// again from its toast, and photos that failed can be uploaded again to the
// same task. The toaster is taken before the sheet opens, so the toasts
// show after it closed.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/widget.h>

#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "core/widgets/toaster.h"
#include "features/tareas/domain/mensaje_a_hito_estado.h"
#include "features/workspace/domain/models/task_workflow.h"

namespace zavilo {

class WorkspaceController;

// Opens a group's board, given its chat id.
using AbrirTablero = std::function<void(const std::string& chatId)>;
// A creation through the controller: the task map, or none when declined.
using CrearHito = std::function<Task<std::optional<Json>>()>;

// The sheet as a dialog in a desktop-wide window, else as a bottom sheet
// (`compacta` is set here); the result, or none when closed without creating.
Task<std::optional<DatosDeHito>> mostrarMensajeAHito(const Gtk::Widget& contexto, OpcionesDeMensajeAHito opciones,
                                                     const Clock& reloj = Clock::system());

Task<> convertirMensajeEnHito(const Gtk::Widget& contexto, WorkspaceController& controller, Json message,
                              AbrirTablero abrirTablero);
Task<> compartirMensajeComoHito(const Gtk::Widget& contexto, WorkspaceController& controller, Json message,
                                AbrirTablero abrirTablero);
Task<> crearTareaDesdeChat(const Gtk::Widget& contexto, WorkspaceController& controller, AbrirTablero abrirTablero);
// `grupo`: a group must be picked; `personal`: only the personal board.
Task<> crearTareaDesdeMiTablero(const Gtk::Widget& contexto, std::function<void()> refrescar,
                                WorkspaceController& controller, AbrirTablero abrirTablero, bool grupo,
                                bool personal, TaskWorkflow estado);
// True when the user created the task.
Task<bool> crearTareaEnTableroDeGrupo(const Gtk::Widget& contexto, std::string chatId, std::string columna,
                                      WorkspaceController& controller, std::optional<std::string> labelId,
                                      TaskWorkflow estado);
// A caller's own creation, reported as the sheet's are.
Task<> crearTareaYAvisar(CrearHito crear, GrupoDestino destino, AbrirTablero abrirTablero, Toaster toaster,
                         WorkspaceController* controller = nullptr);

}  // namespace zavilo
