// What the screens read of the active chat's tasks, the task selected for
// the detail panel, and the work log's forwards.

#include "features/workspace/presentation/controllers/tareas/tareas_del_workspace.h"

#include <utility>

#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

// Answers the screens from the active chat's "milestones" list and keeps the selected task, its
// index and the panel mode in the workspace controller, so nothing is held twice. The readers
// return copies, which stay valid when the chat changes later. Selection methods write their
// fields first and notify last, so listeners see the finished state. Work log calls go to the
// SeguimientoDeTareas built here on the controller's repository.
TareasDelWorkspace::TareasDelWorkspace(WorkspaceController& workspace)
    : _ws(workspace), _seguimiento(workspace.repository) {}

// Milliseconds scaled by 1000, so 5 ms gives 5000 and two calls within one millisecond give the
// same number.
std::int64_t TareasDelWorkspace::_microsegundos() const { return _ws._clock.nowMs() * 1000; }

bool TareasDelWorkspace::puedoArmarColumnas() const { return !json::flag(_ws.activeChat(), "visita"); }

// Falls back to the first chat when the active id matches none; null only when there are no chats.
// The pointer reaches into the controller's own list, so look it up again after a co_await.
Json* TareasDelWorkspace::_chatActivo() {
  if (Json* chat = _ws._chatPorId(_ws.activeChatId)) return chat;
  return _ws._chats.empty() ? nullptr : &_ws._chats.front();
}

std::vector<Json> TareasDelWorkspace::activeMilestones() const {
  const Json& tasks = json::list(_ws.activeChat(), "milestones");
  return std::vector<Json>(tasks.begin(), tasks.end());
}

std::vector<Json> TareasDelWorkspace::visibleMilestones() const {
  std::vector<Json> visibles;
  for (const Json& task : json::list(_ws.activeChat(), "milestones")) {
    if (!json::flag(task, "closed")) visibles.push_back(task);
  }
  return visibles;
}

namespace {

std::set<std::string> idsDeMensaje(const Json& chat, bool soloCerradas) {
  std::set<std::string> ids;
  for (const Json& task : json::list(chat, "milestones")) {
    // Tasks without a text message id are skipped; an empty one would match no real message.
    const Json* id = json::find(task, "messageId");
    if (!id || !id->is_string() || id->get<std::string>().empty()) continue;
    // Either sign is enough: a task not flagged closed but with status "completed" still counts.
    if (soloCerradas && !json::flag(task, "closed") && json::text(task, "status") != "completed") continue;
    ids.insert(id->get<std::string>());
  }
  return ids;
}

}  // namespace

std::set<std::string> TareasDelWorkspace::messageIdsConHito() const { return idsDeMensaje(_ws.activeChat(), false); }

std::set<std::string> TareasDelWorkspace::messageIdsConHitoCerrado() const {
  return idsDeMensaje(_ws.activeChat(), true);
}

std::optional<Json> TareasDelWorkspace::milestoneDeMensaje(const std::optional<std::string>& messageId) const {
  if (!messageId) return std::nullopt;
  for (const Json& task : json::list(_ws.activeChat(), "milestones")) {
    const Json* id = json::find(task, "messageId");
    if (id && id->is_string() && id->get<std::string>() == *messageId) return task;
  }
  return std::nullopt;
}

bool TareasDelWorkspace::mensajeYaEsHito(const Json& message) const {
  // The flag alone decides when set, because a message can be marked while its task is not in
  // memory.
  return json::flag(message, "isMilestone") || milestoneDeMensaje(json::optionalText(message, "id")).has_value();
}

// The index is stored as given, without checking it against the list. A false mostrarBarra leaves
// the sidebar as it is; it does not hide it.
void TareasDelWorkspace::selectMilestone(Json task, std::optional<int> index, bool mostrarBarra) {
  _ws.selectedMilestone = std::move(task);
  _ws.selectedMilestoneIndex = index;
  _ws.rightPanelMode = "details";
  if (mostrarBarra) _ws._showRightSidebar = true;
  _ws.notifyListeners();
}

// Unlike selectMilestone it leaves the panel mode and the sidebar alone. An unknown id changes
// nothing, notifies nobody and keeps the earlier selection.
bool TareasDelWorkspace::selectMilestoneForBoard(const std::string& taskId) {
  const Json& tasks = json::list(_ws.activeChat(), "milestones");
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (json::optionalText(tasks[i], "id") != taskId) continue;
    _ws.selectedMilestone = tasks[i];
    _ws.selectedMilestoneIndex = static_cast<int>(i);
    _ws.notifyListeners();
    return true;
  }
  return false;
}

void TareasDelWorkspace::closeMilestoneDetails() {
  _ws.rightPanelMode = "list";
  _ws.selectedMilestone.reset();
  _ws.selectedMilestoneIndex.reset();
  _ws.notifyListeners();
}

void TareasDelWorkspace::setShowBoard(bool value) {
  _ws.showBoard = value;
  _ws.notifyListeners();
}

// Does not notify; the caller does that once its own changes are in place.
void TareasDelWorkspace::_refrescarSeleccionada(const Json& task) {
  // Two missing ids compare equal, so the last check keeps a task without an id from replacing a
  // selected one that has none either.
  if (_ws.selectedMilestone && json::optionalText(*_ws.selectedMilestone, "id") == json::optionalText(task, "id") &&
      json::find(task, "id"))
    _ws.selectedMilestone = task;
}

Task<EntradaDeHistorial> TareasDelWorkspace::registrarTrabajo(std::string taskId,
                                                               std::vector<std::shared_ptr<AdjuntoParaSubir>> adjuntos,
                                                               std::function<void(double)> progreso,
                                                               std::string texto) {
  return _seguimiento.registrarTrabajo(std::move(taskId), std::move(adjuntos), std::move(progreso), std::move(texto));
}

Task<EntradaDeHistorial> TareasDelWorkspace::editarTrabajo(std::string taskId, std::string entradaId,
                                                            std::string texto) {
  return _seguimiento.editarTrabajo(std::move(taskId), std::move(entradaId), std::move(texto));
}

Task<> TareasDelWorkspace::borrarTrabajo(std::string taskId, std::string entradaId) {
  return _seguimiento.borrarTrabajo(std::move(taskId), std::move(entradaId));
}

Task<PaginaDeHistorial> TareasDelWorkspace::cargarHistorial(std::string taskId, std::optional<std::int64_t> antes) {
  return _seguimiento.cargarHistorial(std::move(taskId), antes);
}

std::optional<Json> TareasDelWorkspace::tareaPorId(const std::string& taskId) const {
  return SeguimientoDeTareas::tareaPorId(_ws._chats, taskId);
}

// Searches the chats of the whole workspace, not just the active one.
bool TareasDelWorkspace::puedeRegistrarEnTarea(const std::string& taskId) const {
  return SeguimientoDeTareas::puedeRegistrarEnTarea(_ws._chats, _ws.myUserId(), taskId);
}

}  // namespace zavilo
