// Task changes queued per task, the queries the task views ask before a
// move, a person's tasks, the availability saves and the teams' operations.

#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"

namespace zavilo {
namespace {

// Runs the actions behind the task, availability and team views, each in its own way. Task changes
// go through _changeTask, which applies a patch locally, waits for the task's turn in taskChains_
// and then confirms or undoes it, with a refresh after either. Availability saves share _save,
// which lets one run at a time through saving_. Team operations call the repository directly and
// reload the teams after success. Coroutines that use members after an await first check a token
// taken from alive_.
constexpr int kConflicto = 409;
constexpr int kProhibido = 403;

}  // namespace

// ---------------------------------------------------------------------------
// Queued optimistic task changes

void MobileWorkspaceController::_ponerPatch(const std::string& clave, std::shared_ptr<TaskPatch> patch) {
  // There is one patch per key, so a newer change of the same aspect takes the place of the older
  // one.
  patches_[clave] = std::move(patch);
}

// Compares pointers, not just the key: a change that failed must not remove the patch a newer
// change put under the same key.
void MobileWorkspaceController::_quitarPatchSiEs(const std::string& clave, const std::shared_ptr<TaskPatch>& patch) {
  auto actual = patches_.find(clave);
  if (actual != patches_.end() && actual->second == patch) patches_.erase(clave);
}

// Applies the change to each loaded copy, in the own list and in the people's lists, so the views
// agree. Each list is changed as a copy and then assigned, so a change that throws leaves that
// list as it was.
void MobileWorkspaceController::_replaceTask(const std::string& taskId, const TaskChange& cambio) {
  auto cambiar = [&](std::vector<MobileTask>& lista) {
    std::vector<MobileTask> nueva = lista;
    for (MobileTask& task : nueva) {
      if (task.id == taskId) task = cambio(task);
    }
    lista = std::move(nueva);
  };
  cambiar(tasks_);
  for (auto& [userId, lista] : tasksByPerson_) cambiar(lista);
}

// Shows the change at once, then makes the call in the task's turn. The clave names the aspect
// being changed, such as "move:" plus the task id, while the turn belongs to the task, so
// different aspects of one task still share a queue.
Task<bool> MobileWorkspaceController::_changeTask(MobileTask task, std::string clave, TaskChange apply, TaskChange undo,
                                                  std::function<Task<>()> llamada, std::string textoDeFallo) {
  if (!repository_ || disposed_) co_return false;
  AliveToken vivo = alive_.token();
  // Entered before the first await, ahead of any later change of the same task.
  CadenasPorTarea::Turno turno = taskChains_.entrar(task.id);
  auto patch = std::make_shared<TaskPatch>(TaskPatch{task.id, apply, std::nullopt});
  _ponerPatch(clave, patch);
  _replaceTask(task.id, apply);
  actionError_.reset();
  _notify();

  const std::exception_ptr fallo = co_await CadenasPorTarea::llamarEnSuTurno(turno, vivo, std::move(llamada));
  if (!vivo) co_return false;
  if (!fallo) {
    // Marks the patch as accepted during this generation; a patch still waiting for the server has
    // none.
    patch->generation = generation_;
  } else {
    _quitarPatchSiEs(clave, patch);
    // Undone even when a newer change of the same aspect waits: the refresh
    // that follows brings the server's state back with it on top.
    _replaceTask(task.id, undo);
    actionError_ = estadoDelError(fallo) == kConflicto ? std::string(kTareaCerradaEnSuGrupo) : textoDeFallo;
  }
  // Ending the turn may run the next change of the task at once.
  taskChains_.terminar(turno);
  // The next change may run inside terminar, so the token is checked again before members are
  // used.
  if (!vivo) co_return !fallo;
  _notify();
  spawn(refresh(), "[resumen] ");
  co_return !fallo;
}

// The undo sets the opposite value instead of remembering the earlier one: marking a subtask done
// is undone by marking it not done.
Task<bool> MobileWorkspaceController::setSubtaskDone(MobileTask task, std::string subtaskId, bool done) {
  std::shared_ptr<MobileWorkspaceRepository> repo = repository_;
  return _changeTask(
      task, "subtask:" + subtaskId,
      [subtaskId, done](const MobileTask& t) { return t.withSubtaskDone(subtaskId, done); },
      [subtaskId, done](const MobileTask& t) { return t.withSubtaskDone(subtaskId, !done); },
      [repo, subtaskId, done] { return repo->setSubtaskDone(subtaskId, done); },
      "No se pudo guardar la subtarea. Volvé a intentar.");
}

// Compares with the loaded copy and not with the task passed in, which may be out of date. Moving
// to the state it already has returns true without a call. The state read here is also the one the
// undo restores and the failure text names.
Task<bool> MobileWorkspaceController::moveTask(MobileTask task, TaskWorkflow estado) {
  const TaskWorkflow actual = _estadoActual(task);
  if (actual == estado) co_return true;
  std::shared_ptr<MobileWorkspaceRepository> repo = repository_;
  const std::string taskId = task.id;
  co_return co_await _changeTask(
      task, "move:" + taskId, [estado](const MobileTask& t) { return t.withWorkflow(estado); },
      [actual](const MobileTask& t) { return t.withWorkflow(actual); },
      [repo, taskId, estado] { return repo->moveTask(taskId, estado); },
      "No se pudo mover la tarea. Volvió a " + std::string(nombre(actual)) + ".");
}

// The loaded copy carries the changes already shown, so it wins; the argument's state serves only
// when no list holds the task.
TaskWorkflow MobileWorkspaceController::_estadoActual(const MobileTask& task) const {
  std::optional<MobileTask> copia = currentTask(task.id);
  return copia ? copia->workflowState : task.workflowState;
}

// Looks in the own list first, then in those loaded per person, and returns a copy that later list
// changes don't affect.
std::optional<MobileTask> MobileWorkspaceController::currentTask(const std::string& taskId) const {
  for (const MobileTask& task : tasks_) {
    if (task.id == taskId) return task;
  }
  for (const auto& [userId, lista] : tasksByPerson_) {
    for (const MobileTask& task : lista) {
      if (task.id == taskId) return task;
    }
  }
  return std::nullopt;
}

// A task in the own list can be moved without looking at its assignees; any other needs the
// current user among them, and with no current user the answer is no.
bool MobileWorkspaceController::canMove(const MobileTask& task) const {
  for (const MobileTask& mia : tasks_) {
    if (mia.id == task.id) return true;
  }
  std::optional<AvailabilityPerson> yo = me();
  if (!yo) return false;
  return std::find(task.assigneeIds.begin(), task.assigneeIds.end(), yo->userId) != task.assigneeIds.end();
}

// Doesn't catch a failed load, so the exception reaches the caller and the list stored before
// stays.
Task<> MobileWorkspaceController::loadPerson(std::string userId) {
  if (!repository_ || disposed_) co_return;
  AliveToken vivo = alive_.token();
  std::shared_ptr<MobileWorkspaceRepository> repo = repository_;
  std::vector<MobileTask> suyas = co_await repo->tasks(userId);
  if (!vivo) co_return;
  // The fetched list goes through _patched before it is stored, so that local changes aren't
  // simply overwritten by the server's answer.
  tasksByPerson_[userId] = _patched(std::move(suyas), generation_);
  _notify();
}

// ---------------------------------------------------------------------------
// Availability

Task<bool> MobileWorkspaceController::_save(std::function<Task<>()> llamada) {
  // A second save while one is running returns false at once, without a call and without touching
  // error_.
  if (saving_ || !repository_ || disposed_) co_return false;
  AliveToken vivo = alive_.token();
  saving_ = true;
  error_.reset();
  _notify();
  bool ok = true;
  try {
    co_await llamada();
    if (!vivo) co_return false;
    // Awaited, not spawned, so saving_ stays set until the refresh has ended and the views have
    // the new data.
    co_await refresh();
  } catch (...) {
    if (vivo) debugLog("[resumen] ", "no se guardó la disponibilidad: " + describeError(std::current_exception()));
    ok = false;
  }
  if (!vivo) co_return false;
  // Written after the catch block and the token check, so error_ and saving_ change only while the
  // controller is alive and reach the views in one notification.
  if (!ok) error_ = "No se pudo guardar el cambio. Tu información anterior se conserva.";
  saving_ = false;
  _notify();
  co_return ok;
}

Task<bool> MobileWorkspaceController::selectAvailability(std::string optionId) {
  std::shared_ptr<MobileWorkspaceRepository> repo = repository_;
  return _save([repo, optionId] { return repo->selectAvailability(optionId); });
}

Task<bool> MobileWorkspaceController::createAvailability(std::string name, std::string color) {
  std::shared_ptr<MobileWorkspaceRepository> repo = repository_;
  return _save([repo, name, color] { return repo->createAvailability(name, color); });
}

Task<bool> MobileWorkspaceController::updateAvailability(std::string optionId, std::string name, std::string color) {
  std::shared_ptr<MobileWorkspaceRepository> repo = repository_;
  return _save([repo, optionId, name, color] { return repo->updateAvailability(optionId, name, color); });
}

Task<bool> MobileWorkspaceController::deleteAvailability(std::string optionId) {
  std::shared_ptr<MobileWorkspaceRepository> repo = repository_;
  return _save([repo, optionId] { return repo->deleteAvailability(optionId); });
}

// ---------------------------------------------------------------------------
// Teams

Task<std::optional<Json>> MobileWorkspaceController::pedirTarea(std::string equipoId, PedidoDeTarea pedido) {
  // Returns std::nullopt only when no request can be made. A failed request throws to the caller,
  // and the teams are reloaded only after the server has answered.
  if (!repository_ || disposed_) co_return std::nullopt;
  AliveToken vivo = alive_.token();
  std::shared_ptr<MobileWorkspaceRepository> repo = repository_;
  Json creada = co_await repo->pedirTarea(equipoId, std::move(pedido));
  if (vivo) spawn(_cargarEquipos(), "[resumen] ");
  co_return creada;
}

// Returns the chat id of the group visited, or std::nullopt on failure, with the reason in error_.
// A 403 and a 409 have their own texts; any other failure gets the general one.
Task<std::optional<std::string>> MobileWorkspaceController::visitar(std::string equipoId) {
  if (!repository_ || disposed_) co_return std::nullopt;
  AliveToken vivo = alive_.token();
  std::shared_ptr<MobileWorkspaceRepository> repo = repository_;
  std::string chatId;
  try {
    chatId = co_await repo->visitar(equipoId);
  } catch (...) {
    if (!vivo) co_return std::nullopt;
    const std::optional<int> estado = estadoDelError(std::current_exception());
    error_ = estado == kProhibido   ? "Este equipo no recibe visitas."
             : estado == kConflicto ? "Ya sos parte de este equipo."
                                    : "No pudimos entrar de visita. Volvé a intentar.";
    _notify();
    co_return std::nullopt;
  }
  // The controller may have gone during the call; then the id is dropped, even though the server
  // accepted the visit.
  if (!vivo) co_return std::nullopt;
  spawn(_cargarEquipos(), "[resumen] ");
  // The server took the visit: a chat list that fails to reload now shows
  // the group with the next reload, and the visit still stands.
  if (recargarChats) {
    try {
      co_await recargarChats();
    } catch (...) {
      if (vivo) debugLog("[resumen] ", "la visita no recargó los chats: " + describeError(std::current_exception()));
    }
  }
  co_return chatId;
}

Task<bool> MobileWorkspaceController::salirDeVisita(std::string equipoId) {
  // A failure comes back as a plain false: unlike visitar, it sets no error_ and sends no
  // notification, so the caller has to tell the user.
  if (!repository_ || disposed_) co_return false;
  AliveToken vivo = alive_.token();
  std::shared_ptr<MobileWorkspaceRepository> repo = repository_;
  try {
    co_await repo->salirDeVisita(equipoId);
  } catch (...) {
    co_return false;
  }
  // Only the reload depends on the controller being alive; the result is true either way, because
  // the server has already accepted the exit.
  if (vivo) spawn(_cargarEquipos(), "[resumen] ");
  co_return true;
}

}  // namespace zavilo
