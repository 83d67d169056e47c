#pragma once
// The side panel of the open chat: for a group its task list, the selected
// task's detail or the group's information; for a direct chat the contact's
// card with mute, wallpaper and block. It keeps no state of its own and
// builds itself again whenever the controller notifies.

#include <functional>
#include <optional>
#include <string>

#include "core/runtime/notifier.h"
#include "core/utils/json.h"
#include "core/widgets/escucha_fina.h"

namespace zavilo {

class WorkspaceController;

// What the workspace screen hands the panel. The group information panel
// and the task pages belong to other screens: the panel builds them through
// these hooks, and shows a plain notice where a hook is missing.
struct AccionesDelPanelDerecho {
  // Opens a task whose id is not a text, with its index among all the
  // chat's tasks and whether the layout is the desktop one.
  std::function<void(const Json& tarea, int indice, bool escritorio)> onSelectMilestone;
  std::function<void()> closeOverride;
  std::function<void()> boardOverride;
  std::function<void()> onOpenDirectChat;
  // A task with a text id opens in the group's task page.
  std::function<void(const std::string& taskId)> abrirTareaDelGrupo;
  // The state selector of a task with a text id (its state chip).
  std::function<void(const std::string& taskId)> elegirEstado;
  // The task actions sheet (a long press or a secondary click), offered
  // only to those who manage the chat.
  std::function<void(const Json& tarea)> accionesDeTarea;
  // The embedded group information panel: close, header shown, the tasks
  // row's action (none: no row).
  std::function<Gtk::Widget&(std::function<void()> cerrar, bool conCabecera, std::function<void()> alTareas)>
      infoDelGrupo;
  // The selected task's detail body; `resolver` closes it with a resolution.
  std::function<Gtk::Widget&(const Json& tarea, std::function<void(std::optional<std::string>)> resolver)>
      detalleDeTarea;
};

class RightSidebar : public ContenidoReconstruible {
 public:
  RightSidebar(WorkspaceController& controller, AccionesDelPanelDerecho acciones);

 private:
  Gtk::Widget& construir();
  Gtk::Widget& elegirVista();
  Gtk::Widget& lista();
  Gtk::Widget& fila(const Json& tarea, std::size_t visible);
  Gtk::Widget& detalle();

  WorkspaceController& controller_;
  AccionesDelPanelDerecho acciones_;
  ScopedConnection escucha_;
};

// The contact's card of a direct chat; built by `RightSidebar` only.
class ContactInfoSidebar : public Gtk::Box {
 public:
  ContactInfoSidebar(WorkspaceController& controller, std::function<void()> onClose);
};

// Closes the selected task with `estado` ("completed", "deleted", or none to
// reopen), leaves the detail at once and reports a failure in a toast.
void resolveSelectedMilestone(const Gtk::Widget& contexto, WorkspaceController& controller,
                              std::optional<std::string> estado);

}  // namespace zavilo
