// What the screens read of the active chat's tasks, the task selected for
// the detail panel, and the work log's forwards.

#include <utility>

#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

// Reads the active chat's tasks from its "milestones" list and keeps the one selected for the
// detail panel. The task readers return copies, and the selected task is a copy too, so
// _refrescarSeleccionada has to renew it when that task changes. The work log calls pass straight
// to _seguimiento, and the lookups by task id receive all of _chats rather than the active chat
// alone. When activeChatId matches no chat, _chatActivo falls back to the first one, and it is
// null only if there are none.
Json* WorkspaceController::_chatActivo() {
  if (Json* chat = _chatPorId(activeChatId)) return chat;
  return _chats.empty() ? nullptr : &_chats.front();
}

std::vector<Json> WorkspaceController::activeMilestones() const {
  const Json& tasks = json::list(activeChat(), "milestones");
  return std::vector<Json>(tasks.begin(), tasks.end());
}

std::vector<Json> WorkspaceController::visibleMilestones() const {
  std::vector<Json> visibles;
  for (const Json& task : json::list(activeChat(), "milestones")) {
    // Only "closed" hides a task; one with status "completed" that is not closed stays visible.
    if (!json::flag(task, "closed")) visibles.push_back(task);
  }
  return visibles;
}

namespace {

// With soloCerradas a task counts if it is closed or its status is "completed". So a completed,
// unclosed task on message "m1" puts "m1" in both sets. Tasks without a message are skipped.
std::set<std::string> idsDeMensaje(const Json& chat, bool soloCerradas) {
  std::set<std::string> ids;
  for (const Json& task : json::list(chat, "milestones")) {
    const Json* id = json::find(task, "messageId");
    if (!id || !id->is_string() || id->get<std::string>().empty()) continue;
    if (soloCerradas && !json::flag(task, "closed") && json::text(task, "status") != "completed") continue;
    ids.insert(id->get<std::string>());
  }
  return ids;
}

}  // namespace

std::set<std::string> WorkspaceController::messageIdsConHito() const { return idsDeMensaje(activeChat(), false); }

std::set<std::string> WorkspaceController::messageIdsConHitoCerrado() const {
  return idsDeMensaje(activeChat(), true);
}

// If several tasks name the same message, the first in the list is returned.
std::optional<Json> WorkspaceController::milestoneDeMensaje(const std::optional<std::string>& messageId) const {
  if (!messageId) return std::nullopt;
  for (const Json& task : json::list(activeChat(), "milestones")) {
    const Json* id = json::find(task, "messageId");
    if (id && id->is_string() && id->get<std::string>() == *messageId) return task;
  }
  return std::nullopt;
}

// Either the message's own flag or a task pointing at it is enough; a message without an id
// depends on the flag.
bool WorkspaceController::mensajeYaEsHito(const Json& message) const {
  return json::flag(message, "isMilestone") || milestoneDeMensaje(json::optionalText(message, "id")).has_value();
}

void WorkspaceController::selectMilestone(Json task, std::optional<int> index, bool mostrarBarra) {
  selectedMilestone = std::move(task);
  selectedMilestoneIndex = index;
  rightPanelMode = "details";
  // False leaves the sidebar as it is; it does not hide it.
  if (mostrarBarra) _showRightSidebar = true;
  notifyListeners();
}

// Changes the selection but not the panel mode. The index counts closed tasks too: with one closed
// task before an open one, the open one gets 1, though it is at 0 in visibleMilestones. If the id
// is not found, the previous selection stays.
bool WorkspaceController::selectMilestoneForBoard(const std::string& taskId) {
  const Json& tasks = json::list(activeChat(), "milestones");
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (json::optionalText(tasks[i], "id") != taskId) continue;
    selectedMilestone = tasks[i];
    selectedMilestoneIndex = static_cast<int>(i);
    notifyListeners();
    return true;
  }
  return false;
}

void WorkspaceController::closeMilestoneDetails() {
  rightPanelMode = "list";
  selectedMilestone.reset();
  selectedMilestoneIndex.reset();
  notifyListeners();
}

void WorkspaceController::setShowBoard(bool value) {
  showBoard = value;
  notifyListeners();
}

// Two tasks without an id would compare equal as empty values; the json::find check keeps such a
// task from replacing the selection. Listeners are not notified here.
void WorkspaceController::_refrescarSeleccionada(const Json& task) {
  if (selectedMilestone && json::optionalText(*selectedMilestone, "id") == json::optionalText(task, "id") &&
      json::find(task, "id"))
    selectedMilestone = task;
}

Task<EntradaDeHistorial> WorkspaceController::registrarTrabajo(std::string taskId,
                                                               std::vector<std::shared_ptr<AdjuntoParaSubir>> adjuntos,
                                                               std::function<void(double)> progreso,
                                                               std::string texto) {
  return _seguimiento.registrarTrabajo(std::move(taskId), std::move(adjuntos), std::move(progreso), std::move(texto));
}

Task<EntradaDeHistorial> WorkspaceController::editarTrabajo(std::string taskId, std::string entradaId,
                                                            std::string texto) {
  return _seguimiento.editarTrabajo(std::move(taskId), std::move(entradaId), std::move(texto));
}

Task<> WorkspaceController::borrarTrabajo(std::string taskId, std::string entradaId) {
  return _seguimiento.borrarTrabajo(std::move(taskId), std::move(entradaId));
}

Task<PaginaDeHistorial> WorkspaceController::cargarHistorial(std::string taskId, std::optional<std::int64_t> antes) {
  return _seguimiento.cargarHistorial(std::move(taskId), antes);
}

std::optional<Json> WorkspaceController::tareaPorId(const std::string& taskId) const {
  return SeguimientoDeTareas::tareaPorId(_chats, taskId);
}

// The user's id goes along because the answer is worked out for this user as well as for the task.
bool WorkspaceController::puedeRegistrarEnTarea(const std::string& taskId) const {
  return SeguimientoDeTareas::puedeRegistrarEnTarea(_chats, myUserId(), taskId);
}

}  // namespace zavilo
