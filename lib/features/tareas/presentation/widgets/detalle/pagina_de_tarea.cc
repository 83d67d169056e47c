/*
 * Shows one task as a page of its own and keeps it in step with the workspace controller. The
 * opening function selects the task, looks up its map, mounts the page through the navigator and
 * waits until it closes, then drops the selection. While the page is up, controller notifications
 * push newer maps into the detail, and the detail's callbacks send edits, photos and closings back
 * to the controller by task id. The detail sits inside a guard that asks before unsaved changes
 * are left.
 */
#include "features/tareas/presentation/widgets/detalle/pagina_de_tarea.h"

#include "core/navegacion/navegador.h"
#include "core/runtime/notifier.h"
#include "core/utils/utf16.h"
#include "core/widgets/avisos.h"
#include "core/widgets/proteger_cambios.h"
#include "core/widgets/toaster.h"
#include "features/tareas/domain/detalles_abiertos.h"
#include "features/tareas/presentation/widgets/detalle/milestone_details_widget.h"
#include "features/tareas/presentation/widgets/detalle/piezas_de_ticket.h"
#include "features/tareas/presentation/widgets/detalle/seccion_de_pregunta.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/reglas_de_paneles/reglas_de_paneles.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {
namespace {

// Searches only the active tasks and returns a copy, so the result stays valid when the
// controller's list changes. A task that is no longer active gives nullopt.
std::optional<Json> tareaDelChat(const WorkspaceController& controller, const std::string& taskId) {
  for (const Json& tarea : controller.tareas().activeMilestones())
    if (json::optionalText(tarea, "id") == taskId) return tarea;
  return std::nullopt;
}

// The page's content: the detail, kept up to date with the controller.
class PaginaDeTarea : public Gtk::Box {
 public:
  // The listener is registered last because its handler uses `detalle_`, which must already be
  // set.
  PaginaDeTarea(WorkspaceController& controller, std::string taskId, Json tarea, ExtrasDeLaPagina extras)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), controller_(controller), taskId_(std::move(taskId)),
        extras_(std::move(extras)) {
    detalle_ = Gtk::make_managed<MilestoneDetailsWidget>(parametros(std::move(tarea)));
    auto& protegido = *Gtk::make_managed<ProtegerCambiosSinGuardar>(
        [d = detalle_] { return d->tieneCambiosSinGuardar(); }, [d = detalle_] { return d->confirmarSalida(); },
        *detalle_);
    pack_start(protegido, Gtk::PACK_EXPAND_WIDGET);
    escucha_ = controller_.addListener([this] { alCambiarElControlador(); });
  }

  // The child widgets are destroyed by the base class after this body, when the members are
  // already gone. Removing the destroy callback here keeps it from writing to `pregunta_` at that
  // point.
  ~PaginaDeTarea() override {
    escucha_ = {};
    if (pregunta_) pregunta_->remove_destroy_notify_callback(&pregunta_);
  }

 private:
  // Runs while `detalle_` is still null, so it may read only the members set in the initializer
  // list.
  ParametrosDelDetalle parametros(Json tarea) {
    ParametrosDelDetalle p;
    // Must come before the next statement, which moves `tarea` away.
    if (extras_.nombreDeColumna) p.columnName = extras_.nombreDeColumna(tarea);
    p.milestone = std::move(tarea);
    p.currentUserName = controller_.profileName;
    p.onChanged = [this, c = &controller_, id = taskId_](Json editada) -> Task<bool> {
      // The controller saves the selected task: this one, whatever was
      // selected in between.
      if (!c->selectedMilestone || json::optionalText(*c->selectedMilestone, "id") != id)
        c->tareas().selectMilestoneForBoard(id);
      co_return co_await c->tareas().updateSelectedMilestone(std::move(editada));
    };
    p.onClose = [this] { cerrar(); };
    p.showHeader = true;
    // The self chat is no team: no chat name, and only its owner to assign.
    const Json& chat = controller_.activeChat();
    const bool propio = json::flag(chat, "isSelf");
    const std::string nombre = json::text(chat, "name");
    if (!propio && !nombre.empty()) p.chatName = nombre;
    p.seguimientoBuilder = extras_.seguimiento;
    p.stateChips = extras_.chipsDeEstado;
    p.onResolve = [this](std::optional<std::string> resolucion) { resolver(std::move(resolucion)); };
    p.questionSection = [this](const Json& t) -> Gtk::Widget* { return seccionDePregunta(t); };
    // A shared chat offers all its members. The self chat offers one name, or an empty list when
    // the profile name is blank.
    if (!propio) {
      for (const Member& miembro : controller_.activeMembersTyped()) p.teamMembers.push_back(miembro.name);
    } else if (const std::string yo(trim(controller_.profileName)); !yo.empty()) {
      p.teamMembers.push_back(yo);
    }
    p.memberAvatars = WorkspaceController::fotosPorNombre(json::list(controller_.activeChat(), "members"));
    // Captures the controller and the id by value rather than the page, so the call needs nothing
    // from the page's members.
    p.onAddPhoto = [c = &controller_, id = taskId_](std::vector<std::uint8_t> bytes, std::string nombre,
                                                     std::string tipo) {
      return c->tareas().agregarFotoATarea(id, std::move(bytes), std::move(nombre), std::move(tipo));
    };
    p.onRemoveAttachment = [c = &controller_, id = taskId_](Json adjunto) {
      return c->tareas().quitarAdjuntoDeTarea(id, std::move(adjunto));
    };
    if (extras_.onIrAlChat) {
      // Heard before the page closes: whoever awaits the page may go on
      // the moment it closes, and must know by then that the chat was asked.
      p.onIrAlChat = [this] {
        extras_.onIrAlChat();
        cerrar();
      };
    }
    p.reloj = &controller_.reloj();
    return p;
  }

  // Returns null when the task has no question to show. While an earlier section still exists it
  // is updated and handed out again instead of being built anew.
  Gtk::Widget* seccionDePregunta(const Json& tarea) {
    if (!SeccionDePregunta::aplica(tarea)) return nullptr;
    if (pregunta_) {
      pregunta_->ponerTarea(tarea);
      return pregunta_;
    }
    SeccionDePregunta::Responder responder;
    const std::optional<std::string> id = json::optionalText(tarea, "id");
    // A task without an id, or one already closed, leaves the responder empty.
    if (id && !json::flag(tarea, "closed")) {
      responder = [c = &controller_, id = *id](std::string texto, bool crear) -> Task<bool> {
        co_return (co_await c->tareas().responderPregunta(id, std::move(texto), crear)).has_value();
      };
    }
    auto& seccion = *Gtk::make_managed<SeccionDePregunta>(tarea, std::move(responder), [this](const std::string& otra) {
      spawn(abrirEnlazada(otra), "[pregunta] ");
    });
    seccion.set_name("pregunta-de-" + id.value_or(""));
    pregunta_ = &seccion;
    // `pregunta_` does not own the section. When GTK destroys it, this callback nulls the pointer,
    // so the next request builds a new section instead of returning a dead one.
    seccion.add_destroy_notify_callback(&pregunta_, [](void* dato) -> void* {
      *static_cast<SeccionDePregunta**>(dato) = nullptr;
      return nullptr;
    });
    return &seccion;
  }

  // Replaces this page with that of a linked task. `otra` is taken by value because the coroutine
  // outlives the caller's string.
  Task<> abrirEnlazada(std::string otra) {
    // The page can be destroyed during the wait below. The weak pointer lives in the coroutine's
    // frame, so it can be checked before any member is touched.
    std::weak_ptr<bool> vivo = vivo_;
    if (!co_await confirmarSalidaDeTarea() || vivo.expired()) co_return;
    // Looked up before closing, while the page is still inside its navigator; the new page opens
    // from there.
    Gtk::Widget* raiz = Navegador::de(*this);
    // Closing may take this page with it.
    WorkspaceController& controller = controller_;
    // Copied into the frame because `extras_` may be gone once `cerrar()` returns.
    ExtrasDeLaPagina extras = extras_;
    cerrar();
    if (raiz) spawn(abrirPaginaDeTarea(*raiz, controller, std::move(otra), std::move(extras)), "[pregunta] ");
  }

  // With "completed" the closing is started and the page leaves without waiting for its result;
  // with nullopt the task is reopened and the page stays.
  void resolver(std::optional<std::string> resolucion) {
    spawn(avisarSiFalla(*this, controller_.tareas().closeMilestone(taskId_, resolucion), tituloDeFalloAlCerrar(resolucion)),
          "[tarea] ");
    // Reopening leaves the task on its page; closing it takes the page away.
    if (resolucion) cerrar();
  }

  // If the task has left the active list, the detail keeps the last map it was given.
  void alCambiarElControlador() {
    if (const std::optional<Json> tarea = tareaDelChat(controller_, taskId_)) detalle_->ponerTarea(*tarea);
  }

  void cerrar() {
    if (Navegador* navegador = Navegador::de(*this)) navegador->cerrar(*this);
  }

  WorkspaceController& controller_;
  std::string taskId_;
  ExtrasDeLaPagina extras_;
  MilestoneDetailsWidget* detalle_ = nullptr;
  // The question of this page's task, kept while it is shown.
  SeccionDePregunta* pregunta_ = nullptr;
  ScopedConnection escucha_;
  // The page holds the only shared owner, so weak copies expire when it is destroyed.
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace

// Finishes only when the page has closed, or at once if the task or the navigator is not found.
Task<> abrirPaginaDeTarea(Gtk::Widget& contexto, WorkspaceController& controller, std::string taskId,
                          ExtrasDeLaPagina extras) {
  if (!controller.tareas().selectMilestoneForBoard(taskId)) {
    mostrarAviso(contexto, "No se encontró la tarea", true, "dialog-error-symbolic");
    co_return;
  }
  const std::optional<Json> tarea = tareaDelChat(controller, taskId);
  if (!tarea) co_return;
  Navegador* navegador = Navegador::de(contexto);
  if (navegador == nullptr) co_return;
  // A navigator going away answers its pages: the screen and its controller
  // may be going with it.
  const AliveToken vivo = navegador->vida();
  WorkspaceController* c = &controller;
  // The builder refers to this coroutine's locals, which stay alive while it waits here. It moves
  // `extras` out, so it can deliver them only once.
  co_await abrirTicket(contexto, [&]() -> Gtk::Widget& {
    return *Gtk::make_managed<PaginaDeTarea>(controller, taskId, *tarea, std::move(extras));
  });
  if (!vivo) co_return;
  // The selection goes with the page, unless the side panel shows that task.
  if (c->rightPanelMode != "details" && c->selectedMilestone &&
      json::optionalText(*c->selectedMilestone, "id") == taskId) {
    // If the page of task "A" ends after "B" has been selected, the id check above fails and "B"
    // stays selected. Task and index are cleared together so that neither outlives the other.
    c->selectedMilestone.reset();
    c->selectedMilestoneIndex.reset();
  }
}

}  // namespace zavilo
