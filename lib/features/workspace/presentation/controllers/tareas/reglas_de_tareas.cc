/*
 * Reads task, chat and message maps and derives new values from them without changing its
 * arguments. For the board, parcheDeTablero works out the smallest patch for a move from the state
 * workflowOf finds, and conCamposDeTablero applies such a patch to a copy. For an edit, the
 * earlier and the edited task are compared: two functions list the operations for fields and
 * subtasks, cambiaSubtareasSinOperacion detects subtask changes those cannot express, and
 * conSubtareasDe gives the edited task its earlier subtasks again.
 */
#include "features/workspace/presentation/controllers/tareas/reglas_de_tareas.h"

#include <algorithm>
#include <map>

#include "core/utils/utf16.h"

namespace zavilo::reglas_de_tareas {
namespace {

std::string recortado(const Json& map, std::string_view key) { return std::string(trim(json::text(map, key))); }

// The earlier subtasks with a text id, by id.
std::map<std::string, const Json*> subtareasConId(const Json* task) {
  // The values point into the given task, so the map must not outlive it. When an id repeats,
  // emplace keeps the first subtask.
  std::map<std::string, const Json*> porId;
  if (!task) return porId;
  for (const Json& item : json::list(*task, "checklist")) {
    const Json* id = json::find(item, "id");
    if (id && id->is_string()) porId.emplace(id->get<std::string>(), &item);
  }
  return porId;
}

// A missing key and a null value give the same result, so comparisons made through it do not see a
// difference between them.
Json valorO(const Json& map, std::string_view key) {
  const Json* value = json::find(map, key);
  return value ? *value : Json();
}

}  // namespace

TaskWorkflow workflowOf(const Json& task) {
  if (json::text(task, "status") == "completed") return TaskWorkflow::completed;
  if (json::text(task, "workflowState") == "pending") return TaskWorkflow::pending;
  return TaskWorkflow::active;
}

int abiertasEn(const Json& chat) {
  int abiertas = 0;
  for (const Json& task : json::list(chat, "milestones")) {
    if (!json::flag(task, "closed") && json::text(task, "status") != "completed") ++abiertas;
  }
  return abiertas;
}

bool llevaTickets(const Json& chat) {
  // Tested first, so a chat that carries both flags counts as a group.
  if (json::flag(chat, "isGroup")) return true;
  if (json::flag(chat, "isBroadcast")) return false;
  const Json* peer = json::find(chat, "peerUserId");
  return !json::flag(chat, "isSelf") && peer && peer->is_string();
}

bool esResponsable(const Json& task, const std::optional<std::string>& miId, std::string_view miNombre) {
  const std::vector<std::string> ids = comoTextos(valorO(task, "assigneeIds"));
  // Once the task names ids and mine is known, they decide alone: a task with my name but only
  // other people's ids is not mine.
  if (!ids.empty() && miId) return std::find(ids.begin(), ids.end(), *miId) != ids.end();
  const std::string nombre = enMinusculas(trim(miNombre));
  if (nombre.empty()) return false;
  for (const std::string& asignado : comoTextos(valorO(task, "assignees"))) {
    if (enMinusculas(asignado) == nombre) return true;
  }
  return false;
}

std::vector<std::string> comoTextos(const Json& value) {
  std::vector<std::string> textos;
  if (!value.is_array()) return textos;
  for (const Json& item : value) {
    if (!item.is_string()) continue;
    std::string texto(trim(item.get<std::string>()));
    if (!texto.empty()) textos.push_back(std::move(texto));
  }
  return textos;
}

// The lists are taken by value so that sorting leaves the caller's order alone. Repeats count: {a,
// a, b} and {a, b, b} are different.
bool mismosTextos(std::vector<std::string> a, std::vector<std::string> b) {
  if (a.size() != b.size()) return false;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

Json operacionesDeCampos(const Json* antes, const Json& despues) {
  const Json& previo = antes ? *antes : json::emptyMap();
  Json ops = Json::object();
  const std::string title = recortado(despues, "title");
  // Titles are compared trimmed, so added outer spaces are no change, and a blank title is never
  // sent.
  if (!title.empty() && title != recortado(previo, "title")) ops["title"] = title;
  const Json* due = json::find(despues, "dueDate");
  if (due && !due->is_null() && !json::deepEqual(*due, valorO(previo, "dueDate"))) ops["dueDate"] = *due;
  const std::string notes = json::text(despues, "notes");
  // Unlike the title, notes are compared as written and may be empty: clearing them gives
  // {"notes": ""}.
  if (notes != json::text(previo, "notes")) ops["notes"] = notes;
  std::vector<std::string> asignados = comoTextos(valorO(despues, "assignees"));
  // A new order alone is no change. When the people differ, the full new list is sent, not the
  // difference.
  if (!mismosTextos(asignados, comoTextos(valorO(previo, "assignees")))) ops["assignees"] = asignados;
  return ops;
}

std::vector<Json> operacionesDeChecklist(const Json* antes, const Json& despues) {
  const std::map<std::string, const Json*> previas = subtareasConId(antes);
  std::vector<Json> ops;
  for (const Json& item : json::list(despues, "checklist")) {
    const Json* id = json::find(item, "id");
    // No id, or a null one, marks a subtask added in this edit. The trimmed title only decides
    // whether it counts; the title is sent as written.
    if (!id || id->is_null()) {
      if (!recortado(item, "title").empty())
        ops.push_back({{"op", "add"}, {"title", json::text(item, "title")}, {"assignee", valorO(item, "assignee")}});
      continue;
    }
    if (!id->is_string()) continue;
    auto previa = previas.find(id->get<std::string>());
    // An id the earlier version does not have yields no operation, as there is no flag to compare
    // with.
    if (previa == previas.end()) continue;
    const bool hecho = json::flag(item, "isDone");
    if (hecho != json::flag(*previa->second, "isDone")) ops.push_back({{"op", "done"}, {"id", *id}, {"isDone", hecho}});
  }
  return ops;
}

bool cambiaSubtareasSinOperacion(const Json* antes, const Json& despues) {
  std::map<std::string, const Json*> previas = subtareasConId(antes);
  for (const auto& [id, actual] : subtareasConId(&despues)) {
    auto previa = previas.find(id);
    if (previa == previas.end()) continue;
    if (json::text(*actual, "title") != json::text(*previa->second, "title") ||
        !json::deepEqual(valorO(*actual, "assignee"), valorO(*previa->second, "assignee")))
      return true;
    // Matched subtasks are struck off, so what remains at the end was removed by the edit: earlier
    // ids {1, 2} against {1} leave 2, and the answer is true.
    previas.erase(previa);
  }
  return !previas.empty();
}

Json conSubtareasDe(const Json& despues, const Json* antes) {
  Json task = despues;
  task["checklist"] = antes ? json::list(*antes, "checklist") : json::emptyList();
  return task;
}

Json parcheDeTablero(const Json& task, bool clearLabel, const std::optional<std::string>& labelId,
                     std::optional<TaskWorkflow> workflow, std::optional<bool> critical) {
  const TaskWorkflow actual = workflowOf(task);
  const std::optional<std::string> columnaActual = json::optionalText(task, "labelId");
  TaskWorkflow destino = workflow.value_or(actual);
  // Dropping a completed task on a column without naming a state reopens it as active.
  if (!workflow && labelId && actual == TaskWorkflow::completed) destino = TaskWorkflow::active;
  const bool cambiaDeEstado = destino != actual;
  // A given label wins over `clearLabel`. Without one, entering or leaving completed drops the
  // column, while a change between pending and active keeps it: a completed task with label "x"
  // sent to active gets "workflowState" "active" and "labelId" null.
  std::optional<std::string> columna = columnaActual;
  if (labelId) {
    columna = labelId;
  } else if (clearLabel ||
             (cambiaDeEstado && (actual == TaskWorkflow::completed || destino == TaskWorkflow::completed))) {
    columna.reset();
  }
  Json patch = Json::object();
  if (cambiaDeEstado) patch["workflowState"] = std::string(wireCode(destino));
  if (columna != columnaActual) patch["labelId"] = columna ? Json(*columna) : Json();
  // The mark is ignored for a task that ends up completed, because "status" must then say
  // "completed", the value workflowOf looks for.
  if (critical && destino != TaskWorkflow::completed) {
    const char* status = *critical ? "critical" : "active";
    if (json::text(task, "status") != status) patch["status"] = status;
  }
  return patch;
}

// The order matters: a new state derives "status" first, then an explicit "status" in the patch
// overrides it. A completed task patched with state "active" and status "critical" passes through
// "active" and ends "critical".
Json conCamposDeTablero(const Json& task, const Json& patch) {
  Json copia = task;
  if (const Json* label = json::find(patch, "labelId")) copia["labelId"] = *label;
  if (const Json* estado = json::find(patch, "workflowState")) {
    copia["workflowState"] = *estado;
    const bool completada = json::asString(*estado) == "completed";
    copia["status"] = completada ? "completed" : json::text(task, "status") == "critical" ? "critical" : "active";
  }
  if (const Json* status = json::find(patch, "status")) copia["status"] = *status;
  return copia;
}

Json loQueElMensajeLleva(const Json& message, std::string_view title,
                         const std::optional<std::string>& descripcion, bool copiarFoto) {
  const std::string kind = json::text(message, "type", "user");
  std::string texto = recortado(message, "text");
  // The stand-in texts of a photo without caption are no description.
  if (kind == "image" && (texto == "Foto" || texto.starts_with("Foto: "))) texto.clear();
  Json lleva = Json::object();
  // A given description replaces the message text even when blank, so a blank one means no notes.
  // Without one, the text is used unless it comes from a system message or only repeats the title.
  if (descripcion) {
    std::string propia(trim(*descripcion));
    if (!propia.empty()) lleva["notes"] = propia;
  } else if (kind != "system" && !texto.empty() && texto != trim(title)) {
    lleva["notes"] = texto;
  }
  const std::string url = json::text(message, "mediaUrl");
  const Json* media = json::find(message, "mediaUrl");
  if (copiarFoto && kind == "image" && media && media->is_string() && !url.empty()) {
    // The name is what follows the last slash, "a.jpg" for "fotos/a.jpg", or the whole text when
    // there is no slash.
    const std::size_t barra = url.rfind('/');
    lleva["attachments"] = Json::array({{{"type", "foto"},
                                         {"name", barra == std::string::npos ? url : url.substr(barra + 1)},
                                         {"date", "Ahora"},
                                         {"mediaUrl", url}}});
  }
  return lleva;
}

}  // namespace zavilo::reglas_de_tareas
