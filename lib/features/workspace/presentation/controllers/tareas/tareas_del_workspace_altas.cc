// Creating tasks: from a message of the chat, or in a chat straight into a
// column or state. Not optimistic: with the server the task appears once it
// was made; the demo workspace builds a whole local copy with local ids. A
// creation whose key is in flight gives none, so a double submit sends one
// request, and subtasks the server did not make are added one by one.

#include <stdexcept>
#include <utility>

#include "core/runtime/debug_log.h"
#include "core/utils/utf16.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {
namespace {

// Makes a task by one of two paths, from a message or straight into a chat, each reserving a key
// before its first await. Offline, the task is built, inserted and announced without suspending,
// and then the key is freed. Online, _altaEnElServidor sends the request, _crearTareaEn adds a
// second step for the column or state, and _guardarAlta inserts the task, frees the key and sends
// missing subtasks. After an await, the creation paths check a life token before touching the
// controller, and chats are looked up again by id.
NuevoHito pedidoDeAlta(const TareasDelWorkspace::NuevaTarea& tarea, std::string title) {
  NuevoHito hito;
  hito.ticket = tarea.ticket;
  hito.title = std::move(title);
  if (tarea.descripcion) hito.notes = std::string(trim(*tarea.descripcion));
  if (!tarea.copiarFoto) hito.copyPhoto = false;
  hito.dueDate = tarea.dueDate;
  hito.assignees = tarea.assignees;
  hito.subtasks = tarea.subtareas;
  return hito;
}

// None for a missing or non-text id. Two such tasks would compare equal, so callers check that
// there is an id before matching by it.
std::optional<std::string> idDe(const Json& task) {
  const Json* id = json::find(task, "id");
  return id && id->is_string() ? std::optional<std::string>(id->get<std::string>()) : std::nullopt;
}

}  // namespace

Task<std::optional<Json>> TareasDelWorkspace::createMilestoneFromMessage(Json message, std::string chatId,
                                                                          NuevaTarea tarea) {
  Json* chat = _ws._chatPorId(chatId);
  if (!chat || !llevaTickets(*chat)) co_return std::nullopt;
  const std::optional<std::string> messageId = json::optionalText(message, "id");
  // Without this check a message with no id would match the first task that has no message either.
  // A repeat for a message with a task answers that task and sends nothing.
  if (messageId) {
    for (const Json& task : json::list(*chat, "milestones")) {
      if (json::optionalText(task, "messageId") == messageId) co_return task;
    }
  }
  // The server knows a task of this message that is not in memory.
  if (json::flag(message, "isMilestone")) co_return std::nullopt;
  std::string title(trim(tarea.title));
  if (title.empty()) co_return std::nullopt;
  // The message id comes first, so two different titles for one message share a key. Without an id
  // the trimmed title counts, and "Plan" and " Plan " collide.
  const std::string clave = AltasDeTareas::claveDe(chatId, messageId.value_or(title));
  if (!_altasDeTareas.reservar(clave)) co_return std::nullopt;

  if (!_ws.conectado()) {
    Json task = _hitoLocal(title, tarea.assignees, tarea.dueDate, messageId);
    // Each update overwrites fields of the same name, so the ticket's fields win over the
    // message's, and the checklist set last wins over both.
    task.update(reglas_de_tareas::loQueElMensajeLleva(message, title, tarea.descripcion, tarea.copiarFoto));
    task.update(tarea.ticket.camposDelTicket());
    task["checklist"] = _subtareasLocales(tarea.subtareas);
    _insertarHito(*chat, task);
    if (messageId) _marcarMensajeComoHito(chatId, *messageId);
    _avisoLocalDeHitoCreado(chatId, title);
    _altasDeTareas.soltar(clave);
    co_return task;
  }

  AliveToken vivo = _ws._alive.token();
  NuevoHito hito = pedidoDeAlta(tarea, title);
  hito.fromMessageId = messageId;
  Json creada = co_await _altaEnElServidor(chatId, clave, std::move(hito));
  // The controller is gone, and the list and the key tracker with it: the created task is answered
  // without touching them.
  if (!vivo) co_return creada;
  if (messageId) _marcarMensajeComoHito(chatId, *messageId);
  co_return co_await _guardarAlta(chatId, clave, std::move(creada), std::move(tarea.subtareas));
}

Task<std::optional<Json>> TareasDelWorkspace::createMilestoneInGroup(std::string chatId, NuevaTarea tarea) {
  const Json* chat = _ws._chatPorId(chatId);
  // Checked here because _crearTareaEn answers none for a missing chat and does not look at
  // llevaTickets at all.
  if (!chat || !llevaTickets(*chat)) throw std::runtime_error("El grupo ya no está disponible");
  co_return co_await _crearTareaEn(std::move(chatId), std::move(tarea));
}

Task<std::optional<Json>> TareasDelWorkspace::_crearTareaEn(std::string chatId, NuevaTarea tarea,
                                                             bool avisarEnElChat) {
  Json* chat = _ws._chatPorId(chatId);
  if (!chat) co_return std::nullopt;
  std::string title(trim(tarea.title));
  if (title.empty()) co_return std::nullopt;
  const std::string clave = AltasDeTareas::claveDe(chatId, tarea.origenMessageId.value_or(title));
  if (!_altasDeTareas.reservar(clave)) co_return std::nullopt;

  if (!_ws.conectado()) {
    // A column outranks the requested state. With columns by state, a base column id gives its
    // state and drops the label, and another known column gives its state and keeps the label. An
    // unknown column stays pending.
    TaskWorkflow estado = tarea.labelId ? TaskWorkflow::pending : tarea.workflow.value_or(TaskWorkflow::pending);
    std::optional<std::string> labelId = tarea.labelId;
    if (_ws.usaColumnasPorEstado && labelId) {
      if (std::optional<TaskWorkflow> base = estadoDeIdDeBase(*labelId)) {
        estado = *base;
        // A task in a base column has no column of its own.
        labelId.reset();
      } else if (std::optional<ColumnaDeEstado> columna = tableroDelChat(chat).columna(*labelId)) {
        estado = columna->estado;
      }
    }
    Json task = _hitoLocal(title, tarea.assignees, tarea.dueDate);
    if (tarea.workflow) {
      task["id"] = _altasDeTareas.idDeTarea(_microsegundos());
      task["status"] = estado == TaskWorkflow::completed ? "completed" : "active";
      task["workflowState"] = std::string(wireCode(estado));
      if (labelId) task["labelId"] = *labelId;
    }
    // With a source message the description goes through loQueElMensajeLleva; otherwise it becomes
    // the notes, trimmed, and a blank one writes nothing.
    if (tarea.origen) {
      task.update(reglas_de_tareas::loQueElMensajeLleva(*tarea.origen, title, tarea.descripcion, tarea.copiarFoto));
    } else if (tarea.descripcion && !trim(*tarea.descripcion).empty()) {
      task["notes"] = std::string(trim(*tarea.descripcion));
    }
    task.update(tarea.ticket.camposDelTicket());
    task["checklist"] = _subtareasLocales(tarea.subtareas);
    _insertarHito(*chat, task);
    // _avisoLocalDeHitoCreado notifies by itself, so either branch refreshes the listeners, which
    // _insertarHito does not do.
    if (avisarEnElChat) {
      _avisoLocalDeHitoCreado(chatId, title);
    } else {
      _ws.notifyListeners();
    }
    _altasDeTareas.soltar(clave);
    co_return task;
  }

  AliveToken vivo = _ws._alive.token();
  NuevoHito hito = pedidoDeAlta(tarea, title);
  // The message is only a source to copy from here: it is not sent as fromMessageId, nor marked as
  // a task afterwards.
  hito.copyFromMessageId = tarea.origenMessageId;
  Json creada = co_await _altaEnElServidor(chatId, clave, std::move(hito));
  if (!vivo) co_return creada;
  // Awaited before the insert, so the task first shows in its final column. It gets a copy of
  // tarea, because the subtasks are still needed below.
  Json task = co_await _segundoPasoDeAlta(std::move(creada), tarea);
  if (!vivo) co_return task;
  co_return co_await _guardarAlta(chatId, clave, std::move(task), std::move(tarea.subtareas));
}

Task<Json> TareasDelWorkspace::_altaEnElServidor(std::string chatId, std::string clave, NuevoHito hito) {
  AliveToken vivo = _ws._alive.token();
  // This copy keeps the repository alive during the request even if the controller goes away.
  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  try {
    // Awaited inside the try so that a failed request reaches the catch below. On success the key
    // stays reserved until _guardarAlta frees it.
    co_return co_await repo->createMilestone(chatId, std::move(hito));
  } catch (...) {
    // Nothing was inserted: the user may try again at once.
    if (vivo) _altasDeTareas.soltar(clave);
    throw;
  }
}

// The key is freed only after the insert, so a repeat for the same message finds the task in
// memory. If the chat has gone meanwhile, the key is still freed and the task still answered.
Task<Json> TareasDelWorkspace::_guardarAlta(std::string chatId, std::string clave, Json task,
                                             std::vector<std::string> subtareas) {
  if (Json* chat = _ws._chatPorId(chatId)) {
    _insertarHito(*chat, task);
    _ws._persistChat(chatId);
  }
  _ws.notifyListeners();
  _altasDeTareas.soltar(clave);
  co_return co_await _asegurarSubtareas(std::move(chatId), std::move(task), std::move(subtareas));
}

// Failures are logged, not thrown: the task already exists, and an exception would skip
// _guardarAlta, leaving it out of the list and its key reserved.
Task<Json> TareasDelWorkspace::_segundoPasoDeAlta(Json creada, NuevaTarea tarea) {
  const std::optional<std::string> id = idDe(creada);
  if (!id) co_return creada;
  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  const bool porEstado = _ws.usaColumnasPorEstado;
  std::optional<Json> respuesta;
  try {
    // One request at most. The column wins over the state, and a pending state without a column
    // sends nothing, since a new task already starts there.
    if (tarea.labelId && porEstado) {
      respuesta = co_await repo->moverTareaAColumna(*id, *tarea.labelId);
    } else if (tarea.labelId) {
      respuesta = co_await repo->patchMilestone(*id, Json{{"labelId", *tarea.labelId}});
    } else if (tarea.workflow && *tarea.workflow != TaskWorkflow::pending) {
      respuesta = co_await repo->patchMilestone(*id, Json{{"workflowState", std::string(wireCode(*tarea.workflow))}});
    }
  } catch (...) {
    debugLog("[tablero] ", "la tarea se creó pero quedó en Pendiente: " + textoDelError(std::current_exception()));
  }
  // An answer without the task keeps the one the server created.
  if (respuesta && idDe(*respuesta)) co_return std::move(*respuesta);
  co_return creada;
}

Json TareasDelWorkspace::_hitoLocal(const std::string& title, const std::vector<std::string>& assignees,
                                     const std::optional<std::string>& dueDate,
                                     const std::optional<std::string>& messageId) {
  Json task = Json::object();
  // Left out, not set to null, when the task comes from no message.
  if (messageId) task["messageId"] = *messageId;
  task["title"] = title;
  task["dueDate"] = dueDate ? Json(*dueDate) : Json();
  task["progress"] = 0.0;
  task["status"] = "active";
  task["assignees"] = assignees;
  task["derivedFrom"] = nullptr;
  task["checklist"] = Json::array();
  task["activityLog"] =
      Json::array({{{"user", _ws._yoEnHistorial()}, {"details", "creó la tarea a partir del chat"}, {"time", "Ahora"}}});
  return task;
}

Json TareasDelWorkspace::_subtareasLocales(const std::vector<std::string>& titulos) {
  Json items = Json::array();
  for (const std::string& titulo : titulos) {
    std::string limpio(trim(titulo));
    // Blank titles are dropped: "a", " " and " b " give two items, "a" and "b".
    if (limpio.empty()) continue;
    items.push_back({{"id", _altasDeTareas.idDeSubtarea(_microsegundos())},
                     {"title", std::move(limpio)},
                     {"isDone", false},
                     {"assignee", nullptr}});
  }
  return items;
}

void TareasDelWorkspace::_insertarHito(Json& chat, Json task) {
  // Edits a copy and writes it back whole, so the early return leaves the chat untouched. New
  // tasks go first; one without an id cannot be matched and is always added.
  Json tasks = json::list(chat, "milestones");
  const std::optional<std::string> id = idDe(task);
  if (id) {
    // The realtime event of the new task may have come first: it stays.
    for (const Json& presente : tasks) {
      if (idDe(presente) == id) return;
    }
  }
  tasks.insert(tasks.begin(), std::move(task));
  chat["milestones"] = std::move(tasks);
}

// Unlike _insertarHito, a task already present is overwritten in its place; one not found goes
// first. A missing chat means no change and no notification.
void TareasDelWorkspace::_reemplazarHitoEn(const std::string& chatId, Json task) {
  Json* chat = _ws._chatPorId(chatId);
  if (!chat) return;
  Json tasks = json::list(*chat, "milestones");
  const std::optional<std::string> id = idDe(task);
  bool puesto = false;
  for (Json& presente : tasks) {
    if (id && idDe(presente) == id) {
      presente = task;
      puesto = true;
      break;
    }
  }
  if (!puesto) tasks.insert(tasks.begin(), task);
  (*chat)["milestones"] = std::move(tasks);
  // Before notifying, so the detail panel redraws with the new copy.
  _refrescarSeleccionada(task);
  if (_ws.conectado()) _ws._persistChat(chatId);
  _ws.notifyListeners();
}

Task<Json> TareasDelWorkspace::_asegurarSubtareas(std::string chatId, Json task, std::vector<std::string> titulos) {
  std::vector<std::string> limpios;
  for (const std::string& titulo : titulos) {
    if (!trim(titulo).empty()) limpios.emplace_back(trim(titulo));
  }
  const std::optional<std::string> id = idDe(task);
  // Compares counts, not titles: "a", " " and "b" leave two, so a checklist that already holds two
  // sends nothing.
  if (limpios.empty() || !id || json::list(task, "checklist").size() >= limpios.size()) co_return task;
  AliveToken vivo = _ws._alive.token();
  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  int guardadas = 0;
  int sinGuardar = 0;
  // One at a time, and a failure does not stop the rest. Each object answered replaces the task,
  // so the last one received is kept.
  for (const std::string& titulo : limpios) {
    try {
      Json respuesta = co_await repo->addChecklistItem(*id, titulo);
      if (respuesta.is_object()) task = std::move(respuesta);
      ++guardadas;
    } catch (...) {
      debugLog("[tarea] ", "no se pudo agregar la subtarea a " + *id + ": " + textoDelError(std::current_exception()));
      ++sinGuardar;
    }
    // Runs after a success or a failure alike; with the controller gone the remaining titles are
    // not sent.
    if (!vivo) co_return task;
  }
  if (guardadas > 0) _reemplazarHitoEn(chatId, task);
  // Added after the chat got its copy, so the count travels only in the answer and is neither
  // stored nor persisted. Three titles with one failure give 1.
  if (sinGuardar > 0) task["subtareasSinGuardar"] = sinGuardar;
  co_return task;
}

void TareasDelWorkspace::_marcarMensajeComoHito(const std::string& chatId, const std::string& messageId) {
  // Changes a copy and puts it back through the controller; a message that is not in memory is
  // left unmarked.
  std::optional<Json> message = _ws._mensajeEnMemoria(chatId, messageId);
  if (!message) return;
  (*message)["isMilestone"] = true;
  // The feed shows the task mark on the message at once.
  _ws._reemplazarMensajeFino(chatId, messageId, std::move(*message));
}

void TareasDelWorkspace::_avisoLocalDeHitoCreado(const std::string& chatId, const std::string& title) {
  const std::string aviso = "Nueva tarea creada: \"" + title + "\"";
  Json* chat = _ws._chatPorId(chatId);
  // Looks the key up first because operator[] would add a null "messages" to a chat without one.
  if (chat && json::find(*chat, "messages") && (*chat)["messages"].is_array()) {
    (*chat)["messages"].push_back({{"id", std::to_string(_ws._clock.nowMs())},
                                   {"sender", "Sistema"},
                                   {"text", aviso},
                                   {"type", "system"},
                                   {"time", "Ahora"}});
  }
  // Runs even when the chat had no message list, since this also announces the task that was just
  // inserted.
  _ws.notifyListeners();
  _ws._envio._irAlFinal();
  if (_ws.isConnected && _ws._wsClient) {
    try {
      _ws._wsClient->send("[Sistema] " + aviso);
    } catch (...) {
      // The notice is already in the chat; the socket only echoes it.
    }
  }
}

}  // namespace zavilo
