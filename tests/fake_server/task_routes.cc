// Tasks, their checklist, questions and photos; labels and the board order
// of a group; a task's work log. Tasks are placed on their chat's board by
// state as the server places them (task_placement.h).

#include <algorithm>
#include <map>
#include <memory>

#include "fake_server/fake_workspace_server.h"
#include "fake_server/realtime_events.h"
#include "fake_server/route_helpers.h"
#include "fake_server/routes.h"
#include "fake_server/task_placement.h"

namespace zavilo::fake {
namespace {

// Handles the task, label, board and work log routes on the JSON held in workspace_. A route finds
// its target, checks the request, edits the stored value in place, and, when it changed a task,
// passes it to avisada, which sends the event and builds the answer. Work logs live apart from the
// tasks, in log_, keyed by task id. The pointers returned by the lookups point into JSON arrays or
// vectors, so adding or removing elements there can make them invalid.
class TaskRoutes {
 public:
  // The first task of the product group starts with a short work log.
  explicit TaskRoutes(FakeWorkspaceServer& server)
      : workspace_(server.workspace()), clock_(server.clock()), events_(server) {
    const std::int64_t now = clock_.nowMs();
    // The times count back from the clock, 26 hours, one hour and ten minutes, so the entries run
    // from oldest to newest, the order that history relies on.
    log_["t-101"] = {Json{{"id", "tr-1"},
                          {"kind", "trabajo"},
                          {"text", "Armé los bocetos del alta en tres pasos."},
                          {"userId", "u-lucia"},
                          {"userName", "Lucía Fernández"},
                          {"createdAt", now - 26 * 3'600'000},
                          {"adjuntos", Json::array()}},
                     Json{{"id", "tr-2"},
                          {"kind", "trabajo"},
                          {"text", "Revisé los textos con Ana; faltan los errores."},
                          {"userId", "u-lucia"},
                          {"userName", "Lucía Fernández"},
                          {"createdAt", now - 3'600'000},
                          {"adjuntos", Json::array({{{"mediaUrl", "/media/seed/textos-alta.pdf"},
                                                     {"name", "textos-alta.pdf"},
                                                     {"type", "archivo"},
                                                     {"size", 48213}}})}},
                     Json{{"id", "tr-3"},
                          {"kind", "trabajo"},
                          {"text", "Sumé el caso del código vencido."},
                          {"userId", "u-ana"},
                          {"userName", "Ana Torres"},
                          {"createdAt", now - 600'000},
                          {"adjuntos", Json::array()}}};
    // Comes after the seeding, so log_ already has its first entries when it is handed over.
    server.kept().keep("tareas", {KeptState::field("trabajo", log_)});
  }

  // In any chat but a broadcast list: groups, direct chats, and the user's
  // own chat, which holds the personal tasks.
  FakeResponse create(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    if (!chat || json::flag(*chat, "isBroadcast")) return notFound("ese chat");
    const std::string title = json::text(request.json, "title");
    if (title.empty()) return FakeResponse::error(422, "Falta el título");
    // The position is the number of tasks already in the chat, so a fourth task gets 3 and goes
    // last. A "critical" status set here survives the placement below, which only replaces other
    // values.
    Json task{{"id", workspace_.newId("t-")},
              {"title", title},
              {"dueDate", request.json.contains("dueDate") ? request.json["dueDate"] : Json()},
              {"progress", 0},
              {"status", json::flag(request.json, "important") ? "critical" : "active"},
              {"workflowState", "pending"},
              {"assignees", request.json.contains("assignees") ? request.json["assignees"] : Json::array()},
              {"derivedFrom", nullptr},
              {"notes", json::text(request.json, "notes")},
              {"checklist", Json::array()},
              {"activityLog", Json::array()},
              {"attachments", Json::array()},
              {"position", json::list(*chat, "milestones").size()}};
    if (request.json.contains("kind")) task["kind"] = request.json["kind"];
    // Both keys end up in the same messageId field; if a request has both, copyFromMessageId wins
    // because it is written last.
    for (const char* key : {"fromMessageId", "copyFromMessageId"}) {
      if (request.json.contains(key)) task["messageId"] = request.json[key];
    }
    for (const std::string& subtask : json::textList(request.json, "subtasks"))
      task["checklist"].push_back(
          Json{{"id", workspace_.newId("st-")}, {"title", subtask}, {"isDone", false}, {"assignee", nullptr}});
    // The task is placed before it is stored, since push_back keeps a copy: a labelId or columna
    // written to the local value afterwards would not reach the chat.
    placeNewTask(*chat, task);
    (*chat)["milestones"].push_back(task);
    return avisada(*chat, task);
  }

  // The keys sent are taken as they come, except where the task stands:
  // its state comes from "workflowState", or from a "status" that completes
  // or reopens it; its column from "labelId" (null: the base column), or,
  // when the state changes without one, the new state's entry column.
  FakeResponse patch(const FakeRequest& request) {
    Json* chat = nullptr;
    Json* task = milestone(workspace_, request.params.at("milestoneId"), &chat);
    if (!task) return notFound("esa tarea");
    const Json& body = request.json;
    const TaskWorkflow before = stateOf(*task);
    TaskWorkflow state = before;
    // An explicit workflowState decides alone; the status is looked at only when that key is
    // absent. An unknown name is refused here, before the task has been touched.
    if (body.contains("workflowState")) {
      const auto named = taskWorkflowFromWire(json::text(body, "workflowState"));
      if (!named) return FakeResponse::error(422, "Estado inválido");
      state = *named;
    } else if (const std::string status = json::text(body, "status"); status == "completed") {
      state = TaskWorkflow::completed;
    } else if (!status.empty() && before == TaskWorkflow::completed) {
      // Any other status reopens a completed task as active. For example, "critical" sent to a
      // completed task gives the active state, and placeTask then leaves the copied "critical" in
      // place. On a task that is not completed, such a status does not change the state: a pending
      // task sent "active" stays pending.
      state = TaskWorkflow::active;
    }
    std::optional<std::string> column;
    if (const Json* labelId = json::find(body, "labelId")) {
      // A null label means the base column of the state worked out above, not of the one the task
      // had before, so the state has to be settled first.
      column = labelId->is_null() ? idDeBase(state) : json::text(body, "labelId");
      if (!boardOf(*chat).columna(*column)) return notFound("esa columna");
    }
    // Copying starts only after the checks on state and column have passed, so a refused request
    // leaves the task as it was. The two skipped keys are left to placeTask, which has to write
    // them in agreement with status and columna.
    for (const auto& [key, value] : body.items()) {
      if (key != "workflowState" && key != "labelId") (*task)[key] = value;
    }
    // A resolution closes the task; none reopens it.
    if (const Json* resolution = json::find(body, "resolution")) (*task)["closed"] = !resolution->is_null();
    placeTask(*chat, *task, state, column);
    return avisada(*chat, *task);
  }

  // To a column of the board by state, "base:<state>" included: the task
  // takes the column's state.
  FakeResponse moveToColumn(const FakeRequest& request) {
    Json* chat = nullptr;
    Json* task = milestone(workspace_, request.params.at("milestoneId"), &chat);
    if (!task) return notFound("esa tarea");
    const auto column = boardOf(*chat).columna(json::text(request.json, "columnaId"));
    if (!column) return notFound("esa columna");
    // State and column id come from the same column, so the task cannot end up under a label of
    // another state.
    placeTask(*chat, *task, column->estado, column->id);
    // Only this task gets a new position; its neighbours keep theirs, and nothing is renumbered.
    if (request.json.contains("position")) (*task)["position"] = request.json["position"];
    return avisada(*chat, *task);
  }

  FakeResponse addChecklistItem(const FakeRequest& request) {
    Json* chat = nullptr;
    Json* task = milestone(workspace_, request.params.at("milestoneId"), &chat);
    if (!task) return notFound("esa tarea");
    const std::string title = json::text(request.json, "title");
    if (title.empty()) return FakeResponse::error(422, "Falta el título");
    // Built only once the task and title have been checked, so a refused request takes no new id.
    // The assignee is null unless the request names one.
    Json item{{"id", workspace_.newId("st-")}, {"title", title}, {"isDone", false}, {"assignee", nullptr}};
    if (request.json.contains("assignee")) item["assignee"] = request.json["assignee"];
    (*task)["checklist"].push_back(std::move(item));
    return avisada(*chat, *task);
  }

  FakeResponse setChecklistDone(const FakeRequest& request) {
    Json* task = nullptr;
    Json* item = checklistItem(workspace_, request.params.at("itemId"), &task);
    if (!item) return notFound("ese punto de la lista");
    (*item)["isDone"] = json::flag(request.json, "isDone");
    const Json& list = (*task)["checklist"];
    // Progress is counted again from the whole list, so sending the same value twice gives the
    // same result. The multiplication comes before the integer division, which rounds down: one
    // item of three gives 100 / 3 = 33, two give 66.
    const auto done = std::count_if(list.begin(), list.end(), [](const Json& i) { return json::flag(i, "isDone"); });
    (*task)["progress"] = list.empty() ? 0 : static_cast<int>(done * 100 / static_cast<long>(list.size()));
    Json* chat = nullptr;
    // The item lookup returns the task but not its chat, which avisada needs for the event, so the
    // task is looked up again by its id.
    milestone(workspace_, json::text(*task, "id"), &chat);
    return avisada(*chat, *task);
  }

  FakeResponse answer(const FakeRequest& request) {
    Json* chat = nullptr;
    // Questions are kept in the same list as tasks, which is why the milestone lookup finds them.
    Json* question = milestone(workspace_, request.params.at("milestoneId"), &chat);
    if (!question) return notFound("esa pregunta");
    const std::string text = json::text(request.json, "text");
    if (text.empty()) return FakeResponse::error(422, "Falta la respuesta");
    // The user may not be found; the answer is then stored with an empty name.
    const FakeUser* by = workspace_.user(request.userId);
    (*question)["answer"] = Json{{"text", text}, {"byName", by ? by->name : ""}, {"atMs", clock_.nowMs()}};
    // This holds a copy of the question as it is now. If a task is created below, the copy must be
    // taken again to include answerTask.
    Json result{{"question", *question}};
    if (json::flag(request.json, "createTask")) {
      // The answer's text becomes the title of the new task. Task and question point to each other
      // by id and title, through "question" on one side and "answerTask" on the other.
      Json task{{"id", workspace_.newId("t-")},
                {"title", text},
                {"workflowState", "pending"},
                {"status", "active"},
                {"assignees", Json::array()},
                {"checklist", Json::array()},
                {"question", {{"id", (*question)["id"]}, {"title", (*question)["title"]}}}};
      placeNewTask(*chat, task);
      (*question)["answerTask"] = Json{{"id", task["id"]}, {"title", text}};
      result["question"] = *question;
      result["task"] = task;
    }
    // Adding the new task may move the question: only copies are used now.
    const Json respondida = result["question"];
    if (result.contains("task")) {
      (*chat)["milestones"].push_back(result["task"]);
      // The new task is announced before the question, so clients get the task first and then the
      // question that refers to it by id.
      avisada(*chat, result["task"]);
    }
    avisada(*chat, respondida);
    // The replies built by avisada are dropped here, because this answer carries the question and,
    // when there is one, the new task together.
    return FakeResponse::ok(result);
  }

  FakeResponse addAttachment(const FakeRequest& request) {
    Json* chat = nullptr;
    Json* task = milestone(workspace_, request.params.at("milestoneId"), &chat);
    if (!task) return notFound("esa tarea");
    const std::string mediaUrl = json::text(request.json, "mediaUrl");
    // Only a path under /media/ is accepted, which also turns away an empty mediaUrl.
    if (!mediaUrl.starts_with("/media/")) return FakeResponse::error(422, "El archivo no se subió");
    (*task)["attachments"].push_back(Json{{"id", workspace_.newId("ad-")},
                                          {"mediaUrl", mediaUrl},
                                          {"name", json::text(request.json, "name")},
                                          {"type", json::text(request.json, "type")}});
    return avisada(*chat, *task);
  }

  FakeResponse removeAttachment(const FakeRequest& request) {
    Json* chat = nullptr;
    Json* task = milestone(workspace_, request.params.at("milestoneId"), &chat);
    if (!task) return notFound("esa tarea");
    Json& attachments = (*task)["attachments"];
    // The size is kept to tell whether the id matched: if nothing was erased it is unchanged, and
    // the request gets a not-found answer without any event.
    const auto before = attachments.size();
    attachments.erase(
        std::remove_if(attachments.begin(), attachments.end(),
                       [&](const Json& a) { return json::text(a, "id") == request.params.at("attachmentId"); }),
        attachments.end());
    if (attachments.size() == before) return notFound("ese adjunto");
    return avisada(*chat, *task);
  }

  FakeResponse createLabel(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    if (!chat) return notFound("ese chat");
    // The position is the number of labels so far, so the new one goes last: with two labels
    // present it gets 2.
    Json label{{"id", workspace_.newId("lab-")},
               {"name", json::text(request.json, "name")},
               {"color", json::text(request.json, "color", "#6E7584")},
               {"position", json::list(*chat, "labels").size()}};
    (*chat)["labels"].push_back(label);
    events_.actualizarEtiqueta(json::text(*chat, "id"), label);
    return FakeResponse::ok(label);
  }

  FakeResponse patchLabel(const FakeRequest& request) {
    Json* chat = nullptr;
    Json* label = anyLabel(request.params.at("labelId"), &chat);
    if (!label) return notFound("esa etiqueta");
    for (const char* key : {"name", "color"}) {
      if (request.json.contains(key)) (*label)[key] = request.json[key];
    }
    const Json answer = *label;
    // Tasks carry their own copy of the column's data in columna, so a change to the label has to
    // be written to them again.
    refreshColumns(*chat);
    return FakeResponse::ok(answer);
  }

  FakeResponse deleteLabel(const FakeRequest& request) {
    return removeLabel(request.params.at("labelId")) ? FakeResponse::ok() : notFound("esa etiqueta");
  }

  FakeResponse boardOrder(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    if (!chat) return notFound("ese chat");
    const Json* keys = json::find(request.json, "columnKeys");
    // Only the type is checked, so a missing or non-array value is refused, while the keys
    // themselves are stored as sent. The new order is read the next time boardOf builds this
    // chat's board.
    if (!keys || !keys->is_array()) return FakeResponse::error(422, "Falta el orden");
    (*chat)["boardColumnOrder"] = *keys;
    events_.reordenarTablero(json::text(*chat, "id"), json::textList(request.json, "columnKeys"));
    return FakeResponse::ok();
  }

  FakeResponse logWork(const FakeRequest& request) {
    const std::string id = request.params.at("milestoneId");
    // Checked before log_ is indexed, because indexing with an unknown id would create an empty
    // log for it.
    if (!milestone(workspace_, id)) return notFound("esa tarea");
    const FakeUser* by = workspace_.user(request.userId);
    Json entrada{{"id", workspace_.newId("tr-n")},  // never one of the seeded "tr-<n>"
                 {"kind", "trabajo"},
                 {"text", json::text(request.json, "text")},
                 {"userId", request.userId},
                 {"userName", by ? by->name : request.userId},
                 {"createdAt", clock_.nowMs()},
                 {"adjuntos", json::list(request.json, "adjuntos")}};
    // Appending keeps the log oldest first, as history expects when it walks it backwards.
    log_[id].push_back(entrada);
    return FakeResponse::ok(Json{{"entrada", entrada}});
  }

  FakeResponse editWork(const FakeRequest& request) {
    Json* entrada = entry(request);
    if (!entrada) return notFound("esa entrada");
    // Only the author may edit an entry. The edit leaves createdAt alone, so the entry keeps its
    // place in the pages of history.
    if (json::text(*entrada, "userId") != request.userId) return FakeResponse::error(403, "Solo quien la escribió");
    (*entrada)["text"] = json::text(request.json, "text");
    (*entrada)["editedAt"] = clock_.nowMs();
    return FakeResponse::ok(Json{{"entrada", *entrada}});
  }

  FakeResponse deleteWork(const FakeRequest& request) {
    Json* entrada = entry(request);
    if (!entrada) return notFound("esa entrada");
    auto& entries = log_[request.params.at("milestoneId")];
    // The pointer from entry points into this same vector, so subtracting its start gives the
    // index: the second entry gives 1. That holds only while nothing is added or removed between
    // the lookup and this line.
    entries.erase(entries.begin() + (entrada - entries.data()));
    return FakeResponse::ok();
  }

  // Pages through the log from newest to oldest. To get the next page, a client sends as "antes"
  // the createdAt of the last entry it received. With the three seeded entries and a limit of 2,
  // the first page has tr-3 and tr-2 with hayMas true; asking again with the time of tr-2 gives
  // tr-1 and hayMas false.
  FakeResponse history(const FakeRequest& request) {
    const std::string id = request.params.at("milestoneId");
    if (!milestone(workspace_, id)) return notFound("esa tarea");
    auto limite = request.query.find("limite");
    if (limite == request.query.end()) return FakeResponse::error(400, "Falta \"limite\"");
    // Zero, negative numbers and text that is not a number all become a limit of 1.
    const std::size_t limit = static_cast<std::size_t>(std::max(1, std::atoi(limite->second.c_str())));
    auto antes = request.query.find("antes");
    Json entradas = Json::array();
    bool more = false;
    const auto& entries = log_[id];
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      // The bound is exclusive: an entry created exactly at "antes" is skipped, so the last one of
      // a page is not repeated on the next.
      if (antes != request.query.end() && json::integer(*it, "createdAt") >= std::atoll(antes->second.c_str()))
        continue;
      // Tested before adding, so hayMas turns true only when a further matching entry exists; a
      // log that exactly fills the page reports false.
      if (entradas.size() == limit) {
        more = true;
        break;
      }
      entradas.push_back(*it);
    }
    return FakeResponse::ok(Json{{"entradas", std::move(entradas)}, {"hayMas", more}});
  }

 private:
  static Json* labelIn(Json& chat, const std::string& id) {
    // Without this check, indexing a chat that has no labels would add an empty "labels" key to
    // it.
    if (!chat.contains("labels")) return nullptr;
    for (Json& label : chat["labels"]) {
      if (json::text(label, "id") == id) return &label;
    }
    return nullptr;
  }

  // Label routes carry no chat id, so this goes through the chats until one has the label. The
  // chat pointer is written only when a label is found.
  Json* anyLabel(const std::string& id, Json** chatOut) {
    for (Json& chat : workspace_.chats) {
      if (Json* label = labelIn(chat, id)) {
        *chatOut = &chat;
        return label;
      }
    }
    return nullptr;
  }

  // Removes the label from its chat; its tasks fall into the base column of
  // their state. False when there is no such label.
  bool removeLabel(const std::string& id) {
    Json* chat = nullptr;
    // Only the chat is kept from this lookup; the label's own pointer would no longer be reliable
    // after the erase below.
    if (!anyLabel(id, &chat)) return false;
    Json& labels = (*chat)["labels"];
    labels.erase(std::remove_if(labels.begin(), labels.end(), [&](const Json& l) { return json::text(l, "id") == id; }),
                 labels.end());
    // Tasks are detached before refreshColumns runs, so the columna it writes agrees with the
    // cleared labelId.
    for (Json& task : (*chat)["milestones"]) {
      if (json::text(task, "labelId") == id) task["labelId"] = nullptr;
    }
    refreshColumns(*chat);
    return true;
  }

  // Finds an entry by the task and entry ids of the path. The pointer is good until that task's
  // log grows or shrinks. A task without a log gets an empty one here, which simply yields null.
  Json* entry(const FakeRequest& request) {
    for (Json& entrada : log_[request.params.at("milestoneId")]) {
      if (json::text(entrada, "id") == request.params.at("entradaId")) return &entrada;
    }
    return nullptr;
  }

  // The task as answered, sent first to the chat's members as the server
  // does ("milestone.updated").
  FakeResponse avisada(const Json& chat, const Json& task) {
    Json copia = task;
    events_.actualizarTarea(json::text(chat, "id"), copia);
    return FakeResponse::ok(copia);
  }

  // Workspace and clock are references to what the server provides, so they must outlive this
  // object.
  FakeWorkspace& workspace_;
  Clock& clock_;
  FakeEvents events_;
  std::map<std::string, std::vector<Json>> log_;  // work log per task, oldest first
};

}  // namespace

void registerTaskRoutes(FakeWorkspaceServer& server) {
  // One object serves all the routes below, so an entry written through one of them is seen by the
  // others. It is shared because the local pointer ends with this function.
  auto tasks = std::make_shared<TaskRoutes>(server);
  auto add = routesOf(server.routes(), tasks);
  add("POST", "/api/chats/{chatId}/milestones", &TaskRoutes::create);
  add("PATCH", "/api/milestones/{milestoneId}", &TaskRoutes::patch);
  // The names in braces must match those the handlers pass to params.at, such as milestoneId.
  add("PUT", "/api/milestones/{milestoneId}/columna", &TaskRoutes::moveToColumn);
  add("POST", "/api/milestones/{milestoneId}/checklist", &TaskRoutes::addChecklistItem);
  // Checklist items are addressed by their own id alone, so the handler has to find the task and
  // chat itself.
  add("PATCH", "/api/checklist/{itemId}", &TaskRoutes::setChecklistDone);
  add("POST", "/api/milestones/{milestoneId}/answer", &TaskRoutes::answer);
  add("POST", "/api/milestones/{milestoneId}/attachments", &TaskRoutes::addAttachment);
  add("DELETE", "/api/milestones/{milestoneId}/attachments/{attachmentId}", &TaskRoutes::removeAttachment);
  add("POST", "/api/chats/{chatId}/labels", &TaskRoutes::createLabel);
  add("PATCH", "/api/labels/{labelId}", &TaskRoutes::patchLabel);
  add("DELETE", "/api/labels/{labelId}", &TaskRoutes::deleteLabel);
  add("PUT", "/api/chats/{chatId}/board-order", &TaskRoutes::boardOrder);
  add("POST", "/api/milestones/{milestoneId}/trabajo", &TaskRoutes::logWork);
  add("PATCH", "/api/milestones/{milestoneId}/trabajo/{entradaId}", &TaskRoutes::editWork);
  add("DELETE", "/api/milestones/{milestoneId}/trabajo/{entradaId}", &TaskRoutes::deleteWork);
  add("GET", "/api/milestones/{milestoneId}/historial", &TaskRoutes::history);
}

}  // namespace zavilo::fake
