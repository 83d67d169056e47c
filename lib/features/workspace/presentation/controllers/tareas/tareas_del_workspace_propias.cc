// Photos and files of a task, personal tasks in the self chat, tasks lent
// to their chat's list while the overview shows them in a detail, and the
// queries on my own tasks.

#include <algorithm>
#include <utility>

#include "core/runtime/debug_log.h"
#include "core/utils/utf16.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

// Without a server the bytes are stored inside the attachment itself. With one, the upload runs
// first, because the attachment is then created from the path it returns.
Task<bool> TareasDelWorkspace::agregarFotoATarea(std::string taskId, std::vector<std::uint8_t> bytes, std::string name,
                                                  std::string tipo) {
  if (!_ws.conectado()) {
    Json adjunto{{"type", tipo}, {"name", name}, {"date", "Ahora"}, {"bytes", bytes}};
    _editarAdjuntosLocal(taskId, [&adjunto](Json& adjuntos) { adjuntos.push_back(adjunto); });
    co_return true;
  }
  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  co_return co_await _adjuntoEnElServidor(
      taskId,
      [repo, taskId, bytes = std::move(bytes), name, tipo]() mutable -> Task<Json> {
        // The bytes are moved out of the closure, which is why it is mutable and can serve only
        // one request.
        std::string path = co_await repo->uploadBytesRelative(std::move(bytes), name);
        co_return co_await repo->addMilestoneAttachment(taskId, path, name, tipo);
      },
      "no se pudo agregar la foto a " + taskId);
}

// An attachment without a text id can't be named to the server, so it is removed locally even when
// connected. That path returns true whether or not an equal attachment was found.
Task<bool> TareasDelWorkspace::quitarAdjuntoDeTarea(std::string taskId, Json adjunto) {
  const Json* id = json::find(adjunto, "id");
  if (!_ws.conectado() || !id || !id->is_string()) {
    _editarAdjuntosLocal(taskId, [&adjunto](Json& adjuntos) {
      // Compared by its whole value, and only the first match goes: of two identical attachments
      // one stays.
      auto it = std::find(adjuntos.begin(), adjuntos.end(), adjunto);
      if (it != adjuntos.end()) adjuntos.erase(it);
    });
    co_return true;
  }
  const std::string adjuntoId = id->get<std::string>();
  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  co_return co_await _adjuntoEnElServidor(
      taskId, [repo, taskId, adjuntoId] { return repo->removeMilestoneAttachment(taskId, adjuntoId); },
      "no se pudo quitar el adjunto " + adjuntoId);
}

// Runs the request and puts the task it returns in place of the local one. A failure is logged and
// gives false. The result is true once the server has accepted, even if the controller was
// disposed meanwhile; then only the local replacement is skipped.
Task<bool> TareasDelWorkspace::_adjuntoEnElServidor(std::string taskId, std::function<Task<Json>()> pedido,
                                                     std::string queFallo) {
  AliveToken vivo = _ws._alive.token();
  std::exception_ptr fallo;
  Json task;
  try {
    task = co_await pedido();
  } catch (...) {
    fallo = std::current_exception();
  }
  if (fallo) {
    debugLog("[tarea] ", queFallo + ": " + textoDelError(fallo));
    co_return false;
  }
  if (vivo) _replaceMilestone(taskId, std::move(task));
  co_return true;
}

// Edits the attachments of the first task that is the selected one or has this id, then stops.
// Does nothing without an active chat or a match.
void TareasDelWorkspace::_editarAdjuntosLocal(const std::string& taskId, const std::function<void(Json&)>& cambio) {
  Json* chat = _chatActivo();
  if (!chat) return;
  Json tasks = json::list(*chat, "milestones");
  for (Json& task : tasks) {
    // Compared by whole value, so a selected task without an id can still be edited; an empty
    // taskId matches in no other way.
    const bool esLaSeleccionada = _ws.selectedMilestone && *_ws.selectedMilestone == task;
    if (!esLaSeleccionada && (taskId.empty() || json::optionalText(task, "id") != taskId)) continue;
    // The selected task may be a differing copy with the same id. It is refreshed too, or it would
    // keep the old attachments.
    const bool mismaId = !taskId.empty() && _ws.selectedMilestone && json::optionalText(*_ws.selectedMilestone, "id") == taskId;
    Json adjuntos = json::list(task, "attachments");
    cambio(adjuntos);
    // A separate value is needed: `task` refers into `tasks`, which is moved into the chat before
    // the selection is updated.
    Json copia = task;
    copia["attachments"] = std::move(adjuntos);
    task = copia;
    (*chat)["milestones"] = std::move(tasks);
    if (esLaSeleccionada || mismaId) _ws.selectedMilestone = std::move(copia);
    _ws.notifyListeners();
    return;
  }
}

// Finds the self chat in the list, or else opens it on the server, or builds a local one without a
// server, and adds it to the list. A failure to open it reaches the caller as an exception.
Task<Json> TareasDelWorkspace::_chatPropioParaTareas() {
  for (const Json& chat : _ws._chats) {
    if (json::flag(chat, "isSelf")) co_return chat;
  }
  Json propio;
  if (_ws.conectado()) {
    AliveToken vivo = _ws._alive.token();
    std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
    propio = co_await repo->openSelfChat();
    // With the controller gone the chat is still returned, but the list is no longer touched.
    if (!vivo) co_return propio;
  } else {
    const std::string nombre(trim(_ws.profileName));
    propio = {{"id", "self_local"},     {"name", nombre.empty() ? "Vos" : nombre},
              {"isGroup", false},       {"isSelf", true},
              {"unreadCount", 0},       {"lastMessage", ""},
              {"lastMessageTime", ""},  {"members", Json::array()},
              {"milestones", Json::array()}};
  }
  if (!propio.contains("messages")) propio["messages"] = Json::array();
  // The list may already hold a chat with this id, for instance one added during the wait. The
  // listed one wins, so the id isn't listed twice.
  if (const Json* listado = _ws._chatPorId(json::text(propio, "id"))) co_return *listado;
  _ws._chats.push_back(propio);
  if (_ws.conectado()) _ws._sortChats();
  _ws.notifyListeners();
  co_return propio;
}

// Whatever the caller set, the task is assigned to the profile name alone, and its photo copy and
// origin message are cleared. A profile name of only spaces trims to nothing and leaves the task
// with no assignee.
Task<std::optional<Json>> TareasDelWorkspace::crearTareaPersonal(NuevaTarea tarea) {
  const Json propio = co_await _chatPropioParaTareas();
  const std::string nombre(trim(_ws.profileName));
  tarea.assignees = nombre.empty() ? std::vector<std::string>{} : std::vector<std::string>{nombre};
  tarea.copiarFoto = false;
  tarea.origen.reset();
  tarea.origenMessageId.reset();
  co_return co_await _crearTareaEn(json::text(propio, "id"), std::move(tarea), false);
}

// Puts the task at the front of its chat's list unless a task with that id is there. True means
// the chat now holds it; false, that an id is missing or not text, the chat can't be found or the
// controller is gone. devolverTareaPrestada() takes it out again.
Task<bool> TareasDelWorkspace::prestarTareaASuChat(Json task) {
  const Json* id = json::find(task, "id");
  const Json* chatIdValor = json::find(task, "chatId");
  if (!id || !id->is_string() || id->get<std::string>().empty() || !chatIdValor || !chatIdValor->is_string())
    co_return false;
  const std::string taskId = id->get<std::string>();
  const std::string chatId = chatIdValor->get<std::string>();
  // A personal task's chat may not be in the list yet. The call is made for its effect of listing
  // the self chat; a failure is only logged, since the lookup below decides the result.
  if (!_ws._chatPorId(chatId) && json::flag(task, "personal")) {
    AliveToken vivo = _ws._alive.token();
    std::exception_ptr fallo;
    try {
      co_await _chatPropioParaTareas();
    } catch (...) {
      fallo = std::current_exception();
    }
    if (fallo) debugLog("[tarea] ", "no se pudo traer el chat propio para abrir " + taskId + ": " + textoDelError(fallo));
    if (!vivo) co_return false;
  }
  Json* chat = _ws._chatPorId(chatId);
  if (!chat) co_return false;
  const Json& tasks = json::list(*chat, "milestones");
  if (std::none_of(tasks.begin(), tasks.end(), [&](const Json& t) { return json::optionalText(t, "id") == taskId; })) {
    Json prestada = task;
    // These keys belong to the overview's entry, not to the task as its chat holds it;
    // misTareasDeMuestra() shows the first three being added.
    for (const char* clave : {"chatId", "chatName", "personal", "miColumna"}) prestada.erase(clave);
    Json lista = Json::array({std::move(prestada)});
    // `tasks` refers to the list inside the chat, so the new one is completed aside before it
    // replaces it.
    for (const Json& presente : tasks) lista.push_back(presente);
    (*chat)["milestones"] = std::move(lista);
    _ws.notifyListeners();
  }
  co_return true;
}

void TareasDelWorkspace::devolverTareaPrestada(const std::string& chatId, const std::string& taskId) {
  Json* chat = _ws._chatPorId(chatId);
  // A chat that carries tickets holds the task as its own.
  if (!chat || llevaTickets(*chat)) return;
  Json tasks = Json::array();
  bool estaba = false;
  for (const Json& task : json::list(*chat, "milestones")) {
    const bool esta = json::optionalText(task, "id") == taskId;
    estaba = estaba || esta;
    if (!esta) tasks.push_back(task);
  }
  // A task that wasn't there leaves the chat untouched and notifies nobody.
  if (!estaba) return;
  (*chat)["milestones"] = std::move(tasks);
  _ws.notifyListeners();
}

bool TareasDelWorkspace::soyResponsableDe(const Json& task) const {
  return reglas_de_tareas::esResponsable(task, _ws.myUserId(), _ws.profileName);
}

// A chat that carries no tickets counts as 0 even if its list holds tasks, so one lent to it for a
// detail doesn't raise the number.
int TareasDelWorkspace::hitosActivosMiosEn(const Json& chat) const {
  if (!llevaTickets(chat)) return 0;
  const Json& tasks = json::list(chat, "milestones");
  return static_cast<int>(std::count_if(tasks.begin(), tasks.end(), [this](const Json& task) {
    return json::text(task, "status") != "completed" && !json::flag(task, "closed") && soyResponsableDe(task);
  }));
}

// My tasks across the chats, matched by profile name alone, whereas soyResponsableDe() also takes
// the user id. Closed tasks are left out; completed ones that aren't closed stay.
std::vector<Json> TareasDelWorkspace::misTareasDeMuestra() const {
  std::vector<Json> mias;
  const std::string nombre(trim(_ws.profileName));
  // A blank name returns early, or it would match an assignee stored as empty text.
  if (nombre.empty()) return mias;
  for (const Json& chat : _ws._chats) {
    int cuenta = 0;
    for (const Json& task : json::list(chat, "milestones")) {
      // Counted before the filters, so a made-up id follows the task's place in its chat: the
      // third task of chat "c1", with no id, becomes "local_c1_3" even when the first two are
      // skipped.
      ++cuenta;
      if (json::flag(task, "closed")) continue;
      const std::vector<std::string> asignados = reglas_de_tareas::comoTextos(json::list(task, "assignees"));
      if (std::find(asignados.begin(), asignados.end(), nombre) == asignados.end()) continue;
      const std::string chatId = json::text(chat, "id");
      Json entrada = task;
      entrada["id"] = json::optionalText(task, "id").value_or("local_" + chatId + "_" + std::to_string(cuenta));
      entrada["title"] = json::text(task, "title");
      entrada["chatId"] = chatId;
      entrada["chatName"] = json::text(chat, "name");
      entrada["personal"] = json::flag(chat, "isSelf");
      entrada["workflowState"] = std::string(wireCode(reglas_de_tareas::workflowOf(task)));
      mias.push_back(std::move(entrada));
    }
  }
  return mias;
}

}  // namespace zavilo
