#pragma once
// The ways a user asks another team for a task, and opens a task asked for:
// from a message's menu (a task of this group when the chosen team is this
// chat's, else a request to that team), from a team's page (that team
// fixed), and from a task a message produced for another team. The task
// sheet's team mode asks, and the notice of the creation reports.

#include <string>

#include <gtkmm/widget.h>

#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito.h"
#include "features/workspace/domain/models/equipos.h"
#include "features/workspace/domain/models/tarea_creada.h"

namespace zavilo {

class MobileWorkspaceController;
class WorkspaceController;

Task<> crearTareaDesdeMensaje(const Gtk::Widget& contexto, WorkspaceController& controller,
                              MobileWorkspaceController& mobile, Json mensaje, AbrirTablero abrirTablero);

// `miNombre`: the user's own name ("" for none); `abrirTablero` opens that
// team's board from its page.
Task<> pedirTareaAEquipo(const Gtk::Widget& contexto, MobileWorkspaceController& mobile, Equipo equipo,
                         std::string miNombre, AbrirTablero abrirTablero);

// The task's board when its group is one of the user's chats; otherwise a
// notice that it lies elsewhere.
void abrirTareaCreada(const Gtk::Widget& contexto, const AbrirTablero& abrirTablero,
                      const WorkspaceController& controller, const TareaCreada& tarea);

}  // namespace zavilo
