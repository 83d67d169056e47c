// Editing a task: the detail panel's edited copy is shown at once and its
// difference with the earlier version becomes one field patch and one
// checklist call per new subtask or changed done flag, sent one after the
// other. A refusal leaves what the server accepted and rolls back the rest.
// Taking on a task and answering a question ride on the same steps.

#include <utility>

#include "core/runtime/debug_log.h"
#include "core/utils/utf16.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {
namespace {

// A missing or non-string id gives nullopt. Two nullopt values compare equal, so a search must
// first make sure that it has an id to look for, as updateSelectedMilestone does with `id &&`.
std::optional<std::string> idDe(const Json& task) {
  const Json* id = json::find(task, "id");
  return id && id->is_string() ? std::optional<std::string>(id->get<std::string>()) : std::nullopt;
}

}  // namespace

// Writes the edited copy to the list and the selection, notifies, and then syncs. Without a
// connection the local write is the whole job and the result is true; otherwise the result is that
// of _syncMilestoneChanges.
Task<bool> TareasDelWorkspace::updateSelectedMilestone(Json task) {
  if (!_ws.selectedMilestoneIndex) co_return false;
  // The earlier version is copied before the selection is overwritten: the sync compares it with
  // the edit and falls back on it after a refusal.
  std::optional<Json> antes = _ws.selectedMilestone;
  Json* chat = _chatActivo();
  if (!chat) co_return false;
  Json tasks = json::list(*chat, "milestones");
  std::optional<std::string> id = idDe(task);
  // An edited copy that lost its id is located by the id of the earlier selection.
  if (!id && antes) id = idDe(*antes);
  int indice = *_ws.selectedMilestoneIndex;
  const bool fuera = indice < 0 || static_cast<std::size_t>(indice) >= tasks.size();
  // The stored index may be stale if the list changed while the panel was open, so it is used only
  // if it is in range and points to the same id. Without any id, the range alone decides.
  if (fuera || (id && idDe(tasks[static_cast<std::size_t>(indice)]) != id)) {
    indice = -1;
    for (std::size_t i = 0; id && i < tasks.size(); ++i) {
      if (idDe(tasks[i]) == id) indice = static_cast<int>(i);
    }
    if (indice < 0) {
      // A task that is no longer in the list goes in at the front, and the selected index follows
      // it to 0.
      tasks.insert(tasks.begin(), task);
      indice = 0;
    }
    _ws.selectedMilestoneIndex = indice;
  }
  tasks[static_cast<std::size_t>(indice)] = task;
  (*chat)["milestones"] = std::move(tasks);
  _ws.selectedMilestone = task;
  _ws.notifyListeners();
  if (!_ws.conectado()) co_return true;
  co_return co_await _syncMilestoneChanges(std::move(antes), std::move(task));
}

// Sends the fields first and the checklist second, each step waiting for the one before. True
// means that the whole edit was accepted; a missing connection or id gives false with nothing
// sent.
Task<bool> TareasDelWorkspace::_syncMilestoneChanges(std::optional<Json> antes, Json editada) {
  const std::optional<std::string> id = idDe(editada);
  if (!_ws.conectado() || !id) co_return false;
  AliveToken vivo = _ws._alive.token();
  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  const Json* previa = antes ? &*antes : nullptr;
  // Holds the server's last answer, and is empty until a call succeeds. It decides what a rollback
  // shows: if the fields were saved and the first subtask is refused, the task goes back to the
  // answer with the saved fields, not to the earlier version.
  std::optional<Json> ultima;
  // Puts back what the server holds: its last answer, else the earlier
  // version; the subtask changes without an operation are not kept.
  auto restaurar = [&] {
    // After a wait the controller may be gone, and then there is nothing left to restore into.
    if (!vivo) return;
    if (ultima) {
      _replaceMilestone(*id, *ultima);
    } else if (antes) {
      _replaceMilestone(*id, *antes);
    }
  };

  // Compared with no earlier version when `antes` is empty; an empty result skips the field patch
  // altogether.
  const Json campos = reglas_de_tareas::operacionesDeCampos(previa, editada);
  if (!campos.empty()) {
    try {
      ultima = co_await repo->patchMilestone(*id, campos);
    } catch (...) {
      debugLog("[hito] ", "no se pudieron guardar los campos de " + *id + ": " + textoDelError(std::current_exception()));
      restaurar();
      co_return false;
    }
    if (!vivo) co_return true;
    _replaceMilestone(*id, *ultima);
  }

  const std::vector<Json> checklist = reglas_de_tareas::operacionesDeChecklist(previa, editada);
  if (!checklist.empty()) {
    // Subtasks are synced only against fresh server data: a difference computed from an old copy
    // could add again a subtask the server already has. Fields saved just above stay saved, as
    // `restaurar` puts back that answer.
    if (!_ws._hayDatosFrescos) {
      debugLog("[checklist] ", "sin datos frescos del server: no se sincroniza la tarea " + *id +
                                   " (se evita duplicar el checklist)");
      restaurar();
      co_return false;
    }
    // Each answer replaces `ultima`, so if the third call fails, the task shows the result of the
    // second.
    for (const Json& op : checklist) {
      try {
        if (json::text(op, "op") == "add") {
          std::optional<std::string> assignee = json::optionalText(op, "assignee");
          // An added subtask is sent under its task's id, while a done flag is sent by the
          // subtask's own id.
          ultima = co_await repo->addChecklistItem(*id, json::text(op, "title"), assignee);
        } else {
          ultima = co_await repo->setChecklistDone(json::text(op, "id"), json::flag(op, "isDone"));
        }
      } catch (...) {
        debugLog("[checklist] ", "no se pudo sincronizar el hito " + *id + ": " + textoDelError(std::current_exception()));
        restaurar();
        co_return false;
      }
      if (!vivo) co_return true;
    }
    _replaceMilestone(*id, *ultima);
  }

  // Some subtask edits have no call to send them. The result is then false even though the fields
  // and the other subtask changes were accepted.
  if (reglas_de_tareas::cambiaSubtareasSinOperacion(previa, editada)) {
    // The server keeps removed subtasks and their titles and assignees:
    // the task shows the server's copy rather than an edit it will never get.
    if (!ultima) _replaceMilestone(*id, reglas_de_tareas::conSubtareasDe(editada, previa));
    co_return false;
  }
  co_return true;
}

// Searches every chat and not just the active one, and returns the index of the first that has the
// task, or -1. An index holds only until the chat list changes, so responderPregunta asks again
// after its wait.
int TareasDelWorkspace::_chatDelHito(const std::string& taskId) const {
  for (std::size_t i = 0; i < _ws._chats.size(); ++i) {
    for (const Json& task : json::list(_ws._chats[i], "milestones")) {
      if (idDe(task) == taskId) return static_cast<int>(i);
    }
  }
  return -1;
}

// Looks only in the active chat; if the task is not there, nothing is written, persisted or
// notified. The selection is replaced only if it is the same task.
void TareasDelWorkspace::_replaceMilestone(const std::string& taskId, Json task) {
  Json* chat = _chatActivo();
  if (!chat) return;
  Json tasks = json::list(*chat, "milestones");
  for (Json& presente : tasks) {
    if (idDe(presente) != taskId) continue;
    // Copied here and moved only at the selection below, because both places need the task.
    presente = task;
    (*chat)["milestones"] = std::move(tasks);
    if (_ws.selectedMilestone && idDe(*_ws.selectedMilestone) == taskId) _ws.selectedMilestone = std::move(task);
    if (_ws.conectado()) _ws._persistChat(json::text(*chat, "id"));
    _ws.notifyListeners();
    return;
  }
}

Task<bool> TareasDelWorkspace::yoMeEncargo(std::string messageId) {
  std::optional<Json> task = milestoneDeMensaje(messageId);
  if (!task) co_return false;
  const std::string nombre(trim(_ws.profileName));
  std::vector<std::string> asignados = reglas_de_tareas::comoTextos(json::list(*task, "assignees"));
  // False when the profile has no name or is already among the assignees, so the same name is not
  // added twice.
  if (nombre.empty() || std::find(asignados.begin(), asignados.end(), nombre) != asignados.end()) co_return false;
  asignados.push_back(nombre);
  Json copia = *task;
  copia["assignees"] = asignados;
  // A task made from a message in the demo workspace has no id to find it by.
  if (std::optional<std::string> id = idDe(copia)) _replaceMilestone(*id, copia);
  // The outcome of the sync is not passed on: true means that the name was new to the task. A
  // refusal is handled by the sync's own rollback.
  if (_ws.conectado()) co_await _syncMilestoneChanges(std::move(task), std::move(copia));
  co_return true;
}

// Answers a question and, if asked, creates a task from the answer. Both branches only fill in
// `pregunta` and `nueva`, and the writing to the chat below is shared. Returns the new task if
// there is one, otherwise the answered question, and nullopt for a blank answer, an unknown
// question or a failure.
Task<std::optional<Json>> TareasDelWorkspace::responderPregunta(std::string questionId, std::string texto,
                                                                 bool crearTarea) {
  const std::string respuesta(trim(texto));
  if (respuesta.empty()) co_return std::nullopt;
  int indice = _chatDelHito(questionId);
  if (indice < 0) co_return std::nullopt;
  // Kept because the index may point to another chat after the wait.
  const std::string chatId = json::text(_ws._chats[static_cast<std::size_t>(indice)], "id");
  std::optional<Json> pregunta;
  std::optional<Json> nueva;
  if (_ws.conectado()) {
    AliveToken vivo = _ws._alive.token();
    std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
    Json contestada;
    try {
      contestada = co_await repo->answerQuestion(questionId, respuesta, crearTarea);
    } catch (...) {
      debugLog("[pregunta] ",
               "no se pudo responder " + questionId + ": " + textoDelError(std::current_exception()));
      co_return std::nullopt;
    }
    if (!vivo) co_return std::nullopt;
    const Json& question = json::map(contestada, "question");
    // An answer without an identifiable question counts as a failure, since there would be nothing
    // to replace the local one with.
    if (!idDe(question)) {
      debugLog("[pregunta] ", "no se pudo responder " + questionId + ": respuesta sin la pregunta");
      co_return std::nullopt;
    }
    pregunta = question;
    if (const Json* task = json::find(contestada, "task"); task && task->is_object()) nueva = *task;
  } else {
    Json guardada;
    for (const Json& task : json::list(_ws._chats[static_cast<std::size_t>(indice)], "milestones")) {
      if (idDe(task) == questionId) guardada = task;
    }
    // The two tasks point to each other: the new one carries this link under `question`, and the
    // question gets the id and title of the new one under `answerTask`.
    const Json enlace{{"id", questionId}, {"title", json::text(guardada, "title")}};
    if (crearTarea) {
      nueva = _hitoLocal(json::text(guardada, "title"), {}, std::string());
      (*nueva)["id"] = _altasDeTareas.idDeTarea(_microsegundos());
      (*nueva)["kind"] = "task";
      (*nueva)["workflowState"] = "pending";
      (*nueva)["notes"] = respuesta;
      (*nueva)["question"] = enlace;
    }
    pregunta = guardada;
    (*pregunta)["status"] = "completed";
    (*pregunta)["workflowState"] = "completed";
    (*pregunta)["answer"] = {{"text", respuesta}, {"byName", std::string(trim(_ws.profileName))}, {"atMs", _ws._clock.nowMs()}};
    if (nueva) (*pregunta)["answerTask"] = {{"id", (*nueva)["id"]}, {"title", (*nueva)["title"]}};
  }
  indice = _chatDelHito(questionId);
  // The question's present chat is preferred; if no chat holds it any longer, the original chat is
  // used, where a new task can still be inserted.
  Json* chat = indice < 0 ? _ws._chatPorId(chatId) : &_ws._chats[static_cast<std::size_t>(indice)];
  if (!chat) co_return std::nullopt;
  Json tasks = json::list(*chat, "milestones");
  for (Json& task : tasks) {
    if (idDe(task) == questionId) task = *pregunta;
  }
  (*chat)["milestones"] = std::move(tasks);
  // Inserted after the list is written back: `tasks` was copied earlier and would overwrite the
  // insertion.
  if (nueva) _insertarHito(*chat, *nueva);
  if (_ws.selectedMilestone && idDe(*_ws.selectedMilestone) == questionId) _ws.selectedMilestone = *pregunta;
  if (_ws.conectado()) _ws._persistChat(chatId);
  _ws.notifyListeners();
  co_return nueva ? nueva : pregunta;
}

}  // namespace zavilo
