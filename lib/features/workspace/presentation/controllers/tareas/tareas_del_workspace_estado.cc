// A task's place on the active chat's board: its state, its column and its
// rank, changed at once and then sent; a refused move puts back only the
// board fields it wrote. Closing, deleting and reopening put back the whole
// task list and the flag of the task's message when refused.

#include <utility>

#include "core/runtime/debug_log.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {
namespace {

// Missing or non-string ids give nullopt, which never equals a given task id, so such tasks are
// skipped in the searches here.
std::optional<std::string> idDe(const Json& task) {
  const Json* id = json::find(task, "id");
  return id && id->is_string() ? std::optional<std::string>(id->get<std::string>()) : std::nullopt;
}

// Returns a pointer into `tasks`, or null if the id is not there. It must not be used once the
// list has been moved into the chat or has changed size.
Json* tareaEn(Json& tasks, const std::string& taskId) {
  for (Json& task : tasks) {
    if (idDe(task) == taskId) return &task;
  }
  return nullptr;
}

}  // namespace

// Only turns the move into a patch; the patch is built from the task as it stands in the chat when
// the change is applied.
Task<bool> TareasDelWorkspace::setMilestoneState(std::string taskId, MovidaEnTablero movida) {
  return _changeMilestoneOnBoard(
      std::move(taskId),
      [movida](const Json& task) {
        return reglas_de_tareas::parcheDeTablero(task, movida.clearLabel, movida.labelId, movida.workflow,
                                                 movida.critical);
      },
      movida.orderedIds);
}

// Applies a patch to a task of the active chat, shows it and then sends it. `parche` receives the
// task before the change. An empty patch skips the first request but still sends the ranks, if
// any.
Task<bool> TareasDelWorkspace::_changeMilestoneOnBoard(std::string taskId, std::function<Json(const Json&)> parche,
                                                        std::optional<std::vector<std::string>> orderedIds) {
  Json* chat = _chatActivo();
  if (!chat) co_return false;
  const std::string chatId = json::text(*chat, "id");
  Json tasks = json::list(*chat, "milestones");
  Json* task = tareaEn(tasks, taskId);
  if (!task) co_return false;
  const Json antes = *task;
  const Json patch = parche(antes);
  // Two versions are in play: `patch` is the basis of what is sent, and `local` may also name the
  // entry column, so that the task appears in its place at once. The rollback uses `local`,
  // because that is what was written.
  const Json local = _conEntradaSiCambiaDeEstado(*chat, patch);
  *task = reglas_de_tareas::conCamposDeTablero(antes, local);
  (*chat)["milestones"] = std::move(tasks);
  if (orderedIds) ColumnasPorEstadoDelGrupo::ponerPosiciones(*chat, *orderedIds);
  // Read again from the chat because the ranks may have altered the task since it was written.
  for (const Json& puesta : json::list(*chat, "milestones")) {
    if (idDe(puesta) == taskId) _refrescarSeleccionada(puesta);
  }
  _ws.notifyListeners();
  if (!_ws.conectado()) co_return true;

  AliveToken vivo = _ws._alive.token();
  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  if (!patch.empty()) {
    try {
      co_await repo->patchMilestone(taskId, _envioConColumnasPorEstado(patch));
    } catch (...) {
      debugLog("[tablero] ", "no se pudo cambiar el hito " + taskId + ": " + textoDelError(std::current_exception()));
      // Only this task's patched fields are restored, and only while the controller lives.
      if (vivo) _revertBoardFields(chatId, taskId, antes, local);
      co_return false;
    }
  }
  if (vivo && _ws.conectado()) _ws._persistChat(chatId);
  if (orderedIds) {
    // Ranks are best effort: the first refusal ends them and the move stands.
    try {
      for (std::size_t i = 0; i < orderedIds->size(); ++i)
        co_await repo->patchMilestone((*orderedIds)[i], Json{{"position", static_cast<std::int64_t>(i)}});
    } catch (...) {
    }
  }
  co_return true;
}

// Restores key by key from `antes`, so changes made meanwhile to other fields of the task survive.
// Nothing happens if the chat or the task is gone.
void TareasDelWorkspace::_revertBoardFields(const std::string& chatId, const std::string& taskId, const Json& antes,
                                             const Json& patch) {
  Json* chat = _ws._chatPorId(chatId);
  if (!chat) return;
  Json tasks = json::list(*chat, "milestones");
  Json* task = tareaEn(tasks, taskId);
  if (!task) return;
  std::vector<std::string> claves;
  for (const auto& [clave, valor] : patch.items()) claves.push_back(clave);
  // A change of state goes with a change of `status`, which the patch does not list, so it is
  // restored too.
  if (patch.contains("workflowState")) claves.push_back("status");
  for (const std::string& clave : claves) {
    CambioDeClaves::ponerValor(*task, clave, CambioDeClaves::valorDe(antes, clave));
  }
  // Copied before the list is moved away, as `task` points into it.
  const Json puesta = *task;
  (*chat)["milestones"] = std::move(tasks);
  _refrescarSeleccionada(puesta);
  _ws.notifyListeners();
}

// Adds the entry column of the new state to a patch that changes the state without naming a
// column. A non-null `labelId` is an explicit choice and stays. For an entry column "col_1",
// {"workflowState": "pending"} also gets "labelId": "col_1"; if the entry is the base column, it
// gets null.
Json TareasDelWorkspace::_conEntradaSiCambiaDeEstado(const Json& chat, Json patch) const {
  const Json* estado = json::find(patch, "workflowState");
  const Json* label = json::find(patch, "labelId");
  if (!_ws.usaColumnasPorEstado || !estado || (label && !label->is_null())) return patch;
  const TaskWorkflow nuevo = estadoDeTexto(json::asString(*estado));
  const TableroPorEstado tablero = tableroDelChat(&chat);
  const ColumnaDeEstado& entrada = tablero.entrada(nuevo);
  patch["labelId"] = entrada.base ? Json() : Json(entrada.id);
  return patch;
}

// Drops only a null `labelId` that comes with a state: {"workflowState": "pending", "labelId":
// null} is sent without the label. A named column is kept, and so is a null label without a change
// of state.
Json TareasDelWorkspace::_envioConColumnasPorEstado(Json patch) const {
  const Json* label = json::find(patch, "labelId");
  // The server places a task whose state changes in that state's entry column.
  if (_ws.usaColumnasPorEstado && patch.contains("workflowState") && label && label->is_null()) patch.erase("labelId");
  return patch;
}

// One method for three actions: "completed" completes the task, any other resolution closes it as
// deleted, and none reopens it. The task stays in the list in all three cases. Returns the error
// text, or nullopt, also when there is no such chat or task.
Task<std::optional<std::string>> TareasDelWorkspace::closeMilestone(std::string taskId,
                                                                     std::optional<std::string> resolution) {
  Json* chat = _chatActivo();
  if (!chat) co_return std::nullopt;
  const std::string chatId = json::text(*chat, "id");
  Json tasks = json::list(*chat, "milestones");
  Json* task = tareaEn(tasks, taskId);
  if (!task) co_return std::nullopt;
  // The whole list and the earlier closed flag are kept for the undo, which has to restore the
  // task and the mark on its message together.
  const Json listaAntes = tasks;
  const bool cerradaAntes = json::flag(*task, "closed");
  const bool completar = resolution == "completed";
  Json nueva = *task;
  nueva["closed"] = resolution.has_value();
  // `nueva` is what is shown and `body` what is sent; they are built side by side. Reopening sends
  // a null resolution, while the local copy loses the key.
  Json body{{"resolution", resolution ? Json(*resolution) : Json()}};
  if (resolution) {
    nueva["resolution"] = *resolution;
  } else {
    nueva.erase("resolution");
    nueva["status"] = "active";
    body["status"] = "active";
  }
  if (completar) {
    nueva["status"] = "completed";
    // A completed task leaves its column, both locally and in the request.
    nueva["labelId"] = nullptr;
    body["status"] = "completed";
    body["labelId"] = nullptr;
  }
  const std::optional<std::string> messageId = json::optionalText(nueva, "messageId");
  *task = nueva;
  (*chat)["milestones"] = std::move(tasks);
  if (messageId) _setMessageMilestoneClosed(*chat, *messageId, resolution.has_value());
  _refrescarSeleccionada(nueva);
  _ws.notifyListeners();

  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  const char* base = completar ? "No se pudo completar la tarea"
                     : resolution ? "No se pudo eliminar la tarea"
                                  : "No se pudo reabrir la tarea";
  co_return co_await _ws._confirmarEnServer(
      [repo, taskId, body]() -> Task<> { co_await repo->patchMilestone(taskId, body); },
      [this, chatId, listaAntes, messageId, cerradaAntes] {
        // Looked up by id because another chat may be active when the refusal arrives.
        Json* delChat = _ws._chatPorId(chatId);
        if (!delChat) return;
        (*delChat)["milestones"] = listaAntes;
        if (messageId) _setMessageMilestoneClosed(*delChat, *messageId, cerradaAntes);
        // Every task of the restored list is offered, since the selected one may be any of them.
        for (const Json& task : listaAntes) _refrescarSeleccionada(task);
      },
      base);
}

// Marks the first message with this id as having its task closed or open. The list is a copy that
// is written back only on a match, so an unknown message or a chat without a message array stays
// unchanged.
void TareasDelWorkspace::_setMessageMilestoneClosed(Json& chat, const std::string& messageId, bool closed) {
  const Json* messages = json::find(chat, "messages");
  if (!messages || !messages->is_array()) return;
  Json lista = *messages;
  for (Json& message : lista) {
    if (json::optionalText(message, "id") != messageId) continue;
    Json copia = message;
    copia["milestoneClosed"] = closed;
    message = std::move(copia);
    chat["messages"] = std::move(lista);
    return;
  }
}

}  // namespace zavilo
