// The overview: people and their availability, the availability options,
// the tasks of a person, and the organisation's teams with their task
// lists, task requests and visits.

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>

#include "fake_server/fake_workspace_server.h"
#include "fake_server/realtime_events.h"
#include "fake_server/route_helpers.h"
#include "fake_server/routes.h"
#include "fake_server/task_placement.h"

namespace zavilo::fake {
namespace {

// Builds the answers from two sources: the chats, people and messages of the shared workspace, and
// the lists of options, choices, teams, requests and visits that one OverviewRoutes object keeps
// between requests. The register function at the end creates that object and binds its methods to
// paths. A read handler copies the stored JSON and adds derived fields to the copy; a write
// handler checks its input, changes the state and then sends the realtime event, so the event
// tells of a change already made. Teams own no tasks themselves: their lists are read from the
// milestones of the chat named by their "chatId".
bool isHexColor(const std::string& color) {
  // The size test comes first, so an empty string never reaches color[0] or begin() + 1. "#2E7D32"
  // passes with its 7 characters, while "#FFF" fails on its size of 4. The lambda takes an
  // unsigned char because isxdigit is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  return color.size() == 7 && color[0] == '#' &&
         std::all_of(color.begin() + 1, color.end(), [](unsigned char c) { return std::isxdigit(c); });
}

class OverviewRoutes {
 public:
  explicit OverviewRoutes(FakeWorkspaceServer& server)
      : workspace_(server.workspace()), clock_(server.clock()), events_(server) {
    // The three options with "custom" false are the built-in ones that updateOption and
    // deleteOption refuse to touch; "disp-gimnasio" starts as one that can be edited, last changed
    // a day (86'400'000 ms) ago.
    options_ = Json::array({{{"id", "disponible"}, {"name", "Disponible"}, {"color", "#2E7D32"}, {"custom", false}},
                            {{"id", "ocupado"}, {"name", "Ocupado"}, {"color", "#C62828"}, {"custom", false}},
                            {{"id", "reunion"}, {"name", "En reunión"}, {"color", "#EF6C00"}, {"custom", false}},
                            {{"id", "disp-gimnasio"},
                             {"name", "En el gimnasio"},
                             {"color", "#5E35B1"},
                             {"custom", true},
                             {"updatedAt", clock_.nowMs() - 86'400'000}}});
    // Being in this map also counts as being online in people(), so these three start online with
    // the state given here.
    chosen_ = {{"u-lucia", "reunion"}, {"u-martin", "ocupado"}, {"u-sofia", "disponible"}};
    // The order matters: askTask takes teams_[0] as the asking team, and the two seeded requests
    // below use both positions.
    teams_ = Json::array(
        {{{"id", "eq-producto"},
          {"nombre", "Producto"},
          {"color", "#7C4DFF"},
          {"chatId", "c-producto"},
          {"descripcion", "Diseño y desarrollo de la app"},
          {"miembros",
           {{{"userId", "u-ana"}, {"rol", "responsable"}},
            {{"userId", "u-lucia"}, {"rol", "miembro"}},
            {{"userId", "u-martin"}, {"rol", "miembro"}}}}},
         {{"id", "eq-soporte"},
          {"nombre", "Soporte"},
          {"color", "#00897B"},
          {"chatId", "c-soporte"},
          {"miembros",
           {{{"userId", "u-diego"}, {"rol", "responsable"}}, {{"userId", "u-valentina"}, {"rol", "miembro"}}}}}});
    // Each team asked the other for one of its seeded tasks.
    requests_.push_back(request("t-201", teams_[0], teams_[1]));
    // request() copies the names and colours out of teams_ and reads the task from the workspace,
    // so the teams have to be filled before these calls.
    requests_.push_back(request("t-103", teams_[1], teams_[0]));
    // Done last, once the seeds are in place. The names given here are the keys of the kept state,
    // separate from the C++ member names.
    server.kept().keep("resumen", {KeptState::field("estados", options_), KeptState::field("elegidos", chosen_),
                                   KeptState::field("equipos", teams_), KeptState::field("pedidos", requests_),
                                   KeptState::field("visitas", visiting_), KeptState::field("visitantes", visitors_)});
  }

  // "online" is true for the person asking and for whoever has an entry in chosen_. With the
  // seeds, u-diego asking sees himself, u-lucia, u-martin and u-sofia online, and himself with the
  // unset option.
  FakeResponse people(const FakeRequest& request) {
    Json list = Json::array();
    for (const FakeUser& user : workspace_.users) {
      list.push_back(Json{{"userId", user.id},
                          {"name", user.name},
                          {"avatarUrl", nullptr},
                          {"isSelf", user.id == request.userId},
                          {"availability", optionOf(user.id)},
                          {"online", user.id == request.userId || chosen_.contains(user.id)}});
    }
    return FakeResponse::ok(list);
  }

  FakeResponse options(const FakeRequest&) { return FakeResponse::ok(options_); }

  // An id that is not in options_ is refused before anything is stored, so a choice always names
  // an option that existed when it was made.
  FakeResponse select(const FakeRequest& request) {
    const std::string id = json::text(request.json, "optionId");
    if (!option(id)) return notFound("ese estado");
    chosen_[request.userId] = id;
    // optionOf reads chosen_, so the event carries the new option only because the choice was
    // stored on the line before.
    events_.cambiarDisponibilidad(request.userId, optionOf(request.userId));
    return FakeResponse::ok();
  }

  FakeResponse createOption(const FakeRequest& request) {
    Json created{{"id", workspace_.newId("disp-")}, {"custom", true}, {"updatedAt", clock_.nowMs()}};
    // The option enters options_ only after this check, so a refused request leaves the list as it
    // was.
    if (auto invalid = fillOption(created, request)) return *invalid;
    options_.push_back(created);
    events_.avisarA(request.userId, "availability.options.updated");
    return FakeResponse::ok(created);
  }

  FakeResponse updateOption(const FakeRequest& request) {
    Json* found = option(request.params.at("optionId"));
    if (!found) return notFound("ese estado");
    if (!json::flag(*found, "custom")) return FakeResponse::error(403, "Los estados de fábrica no se cambian");
    // fillOption writes straight into the stored option, but validates name and colour before it
    // touches either, so a refused edit leaves the option unchanged, "updatedAt" included.
    if (auto invalid = fillOption(*found, request)) return *invalid;
    (*found)["updatedAt"] = clock_.nowMs();
    events_.avisarA(request.userId, "availability.options.updated");
    return FakeResponse::ok(*found);
  }

  FakeResponse deleteOption(const FakeRequest& request) {
    const std::string id = request.params.at("optionId");
    Json* found = option(id);
    if (!found) return notFound("ese estado");
    if (!json::flag(*found, "custom")) return FakeResponse::error(403, "Los estados de fábrica no se borran");
    // option(id) has already found a match, so find_if cannot return end(), which erase must not
    // be given. The erase also ends the use of `found`, which pointed into this array.
    options_.erase(
        std::find_if(options_.begin(), options_.end(), [&](const Json& o) { return json::text(o, "id") == id; }));
    // Everyone who had chosen the deleted option goes back to the unset one. Without the entry
    // they also stop counting as online in people(), except to themselves.
    std::erase_if(chosen_, [&](const auto& entry) { return entry.second == id; });
    events_.avisarA(request.userId, "availability.options.updated");
    return FakeResponse::ok();
  }

  FakeResponse myTasks(const FakeRequest& request) { return FakeResponse::ok(tasksOf(request.userId)); }

  FakeResponse userTasks(const FakeRequest& request) {
    const std::string userId = request.params.at("userId");
    // Without this check an unknown person would get an empty list, just like a person with no
    // tasks.
    if (!workspace_.user(userId)) return notFound("esa persona");
    return FakeResponse::ok(tasksOf(userId));
  }

  FakeResponse teams(const FakeRequest& request) {
    Json equipos = Json::array();
    // Each team is copied on purpose: the fields added below depend on who asks, or are counted
    // afresh, and must not end up in teams_. For u-diego, "eq-soporte" gets "cantidadMiembros" 2
    // and "soyMiembro" true, while "eq-producto" gets 3 and false.
    for (Json team : teams_) {
      const auto members = json::list(team, "miembros");
      team["cantidadMiembros"] = members.size();
      team["soyMiembro"] = std::any_of(members.begin(), members.end(),
                                       [&](const Json& m) { return json::text(m, "userId") == request.userId; });
      // The key has the form that visit() inserts and leaveVisit() erases, user id first. All
      // three have to build it the same way.
      team["soyVisita"] = visiting_.contains(request.userId + "|" + json::text(team, "id"));
      team["tareasAbiertas"] = teamTasks(team).size();
      equipos.push_back(std::move(team));
    }
    return FakeResponse::ok(
        Json{{"habilitado", true},
             {"soyAdmin", request.userId == FakeWorkspace::kMainUserId},
             {"organizacion", {{"nombre", "Zavilo SRL"}, {"permitirVisitas", true}, {"permitirPedidos", true}}},
             {"equipos", std::move(equipos)}});
  }

  // With vista=pedidas the answer is what this team asked of others, taken from requests_; with
  // another value or none it is the open tasks of the team's own chat. At the start "eq-producto"
  // has asked for t-201 and "eq-soporte" for t-103.
  FakeResponse teamTasksRoute(const FakeRequest& request) {
    const Json* team = teamById(request.params.at("equipoId"));
    if (!team) return notFound("ese equipo");
    auto vista = request.query.find("vista");
    if (vista != request.query.end() && vista->second == "pedidas") {
      Json asked = Json::array();
      for (const Json& task : requests_) {
        if (json::text(json::map(task, "desdeEquipo"), "id") == json::text(*team, "id")) asked.push_back(task);
      }
      return FakeResponse::ok(asked);
    }
    return FakeResponse::ok(Json(teamTasks(*team)));
  }

  // The new task goes to two places: the milestones of the asked team's chat, and requests_ with
  // the team fields added. The checks for team, title and chat come before any change, so a
  // refused request leaves nothing behind.
  FakeResponse askTask(const FakeRequest& request) {
    const Json* team = teamById(request.params.at("equipoId"));
    if (!team) return notFound("ese equipo");
    const std::string title = json::text(request.json, "title");
    if (title.empty()) return FakeResponse::error(422, "Falta el título");
    Json* chat = workspace_.chat(json::text(*team, "chatId"));
    if (!chat) return notFound("el chat del equipo");
    Json assigneeIds = Json::array();
    Json assignees = Json::array();
    // The assignee is optional: when no person has this id, both arrays stay empty and the task is
    // still created.
    if (const FakeUser* assignee = workspace_.user(json::text(request.json, "assigneeId"))) {
      assigneeIds.push_back(assignee->id);
      assignees.push_back(assignee->name);
    }
    Json task{{"id", workspace_.newId("t-")},
              {"title", title},
              {"dueDate", json::text(request.json, "dueDate")},
              {"notes", json::text(request.json, "notes")},
              {"progress", 0},
              {"status", "active"},
              {"workflowState", "pending"},
              {"assignees", assignees},
              {"checklist", Json::array()},
              {"attachments", Json::array()}};
    placeNewTask(*chat, task);
    (*chat)["milestones"].push_back(task);
    // The chat already holds its own copy of the task in "milestones", so the fields added from
    // here on reach only requests_ and the answer. They give the task the chat and team fields
    // that the seeded requests also carry.
    task["chatId"] = (*chat)["id"];
    task["chatName"] = (*chat)["name"];
    task["assigneeIds"] = assigneeIds;
    // The first team stands as the asking one whoever sends the request, so the new task then
    // shows up under vista=pedidas of "eq-producto".
    task["desdeEquipo"] = teamRef(teams_[0]);
    task["paraEquipo"] = teamRef(*team);
    requests_.push_back(task);
    // Sends the copy stored in the chat, without the team fields, as this event is about the
    // chat's task and not about the request.
    events_.actualizarTarea(json::text(*chat, "id"), (*chat)["milestones"].back());
    // Has to come after "chatId" is set, because markOrigin reads it from a const Json, where
    // operator[] needs the key to exist.
    markOrigin(request.json, task, *team);
    events_.avisar("pedido.actualizado");
    return FakeResponse::ok(task);
  }

  // Keeps two records. visiting_ says that the person visits the team; visitors_ says that the
  // visit is what put them into the chat's members. Someone who already was a member gets only the
  // first, so leaving does not cost them their membership.
  FakeResponse visit(const FakeRequest& request) {
    const Json* team = teamById(request.params.at("equipoId"));
    if (!team) return notFound("ese equipo");
    Json* chat = workspace_.chat(json::text(*team, "chatId"));
    if (!chat) return notFound("el chat del equipo");
    visiting_.insert(request.userId + "|" + json::text(*team, "id"));
    (*chat)["visita"] = true;
    // A visitor reads the group like a member until the visit ends.
    if (!isMemberOf(*chat, request.userId)) {
      (*chat)["memberIds"].push_back(request.userId);
      // On a repeated visit the person is already in "memberIds", so this branch is skipped and
      // the earlier entry stays, still telling leaveVisit to remove them.
      visitors_.insert(request.userId + "|" + json::text(*chat, "id"));
    }
    events_.avisarA(request.userId, "equipos.updated");
    return FakeResponse::ok(Json{{"chatId", (*chat)["id"]}});
  }

  // Leaving a team one is not visiting changes nothing and is no error.
  FakeResponse leaveVisit(const FakeRequest& request) {
    const Json* team = teamById(request.params.at("equipoId"));
    if (!team) return notFound("ese equipo");
    visiting_.erase(request.userId + "|" + request.params.at("equipoId"));
    Json* chat = workspace_.chat(json::text(*team, "chatId"));
    // The erase doubles as the test: it returns 1 only if a visit added this person to the chat.
    // Real members and people who never visited give 0 and "memberIds" is left alone. A missing
    // chat skips this step, but the visit itself has already ended.
    if (chat && visitors_.erase(request.userId + "|" + json::text(*chat, "id")) > 0) {
      Json& ids = (*chat)["memberIds"];
      ids.erase(std::remove(ids.begin(), ids.end(), Json(request.userId)), ids.end());
    }
    events_.avisarA(request.userId, "equipos.updated");
    return FakeResponse::ok();
  }

 private:
  // The message a request was made from lists it under "tareasCreadas".
  void markOrigin(const Json& body, const Json& task, const Json& team) {
    // Both ids are optional in the request; without either one the task simply has no origin
    // message and nothing is sent.
    const std::string chatId = json::text(body, "origenChatId");
    const std::string messageId = json::text(body, "origenMessageId");
    if (chatId.empty() || messageId.empty()) return;
    for (const Json& message : workspace_.messages[chatId]) {
      if (json::text(message, "id") != messageId) continue;
      // Starts from the tasks already listed, so a second request made from the same message is
      // added to the first instead of replacing it. The contains() test has to come first, since a
      // const Json may not be indexed with a missing key.
      Json listed = message.contains("tareasCreadas") && message["tareasCreadas"].is_array() ? message["tareasCreadas"]
                                                                                              : Json::array();
      listed.push_back(Json{{"id", task["id"]},
                            {"titulo", task["title"]},
                            {"chatId", task["chatId"]},
                            {"equipoNombre", team["nombre"]},
                            {"equipoColor", team["color"]},
                            {"estado", task["workflowState"]},
                            {"vence", task["dueDate"]}});
      // The whole list is sent, as it replaces the old value of the field. Returning right after
      // matters too: the loop does not go on over messages that this call may have changed.
      events_.actualizarMensaje(chatId, messageId, Json{{"tareasCreadas", listed}});
      return;
    }
  }

  // Copies three fields out of the team, so a request does not carry the member list.
  static Json teamRef(const Json& team) {
    return Json{{"id", team["id"]}, {"nombre", team["nombre"]}, {"color", team["color"]}};
  }

  // A seeded task of the asked team's chat, as a request between teams.
  Json request(const std::string& taskId, const Json& from, const Json& to) const {
    // `chat` is read only when a task was found. For an unknown task id the result is an object
    // with just the two team fields, and the constructor does not fail.
    Json* chat = nullptr;
    const Json* task = milestone(workspace_, taskId, &chat);
    Json shaped = task ? overviewTask(*chat, *task) : Json::object();
    shaped["desdeEquipo"] = teamRef(from);
    shaped["paraEquipo"] = teamRef(to);
    return shaped;
  }

  // The pointer leads into options_ itself, so callers can edit through it. Adding or erasing an
  // option may invalidate it, so it must not be kept across such a change.
  Json* option(const std::string& id) {
    for (Json& candidate : options_) {
      if (json::text(candidate, "id") == id) return &candidate;
    }
    return nullptr;
  }

  // Someone who never chose has the unset option, which the client shows
  // as "Disponible" while they are online.
  Json optionOf(const std::string& userId) {
    auto chosen = chosen_.find(userId);
    if (chosen != chosen_.end()) {
      // A choice whose option can no longer be found falls through to the unset option below
      // instead of failing.
      if (Json* found = option(chosen->second)) return *found;
    }
    return Json{{"id", "offline"}, {"name", "Sin estado"}, {"color", "#9E9E9E"}, {"custom", false}};
  }

  // Returns the error answer to send, or nothing once both fields are written. Both are checked
  // before the first write, which updateOption relies on because its target is the stored option.
  static std::optional<FakeResponse> fillOption(Json& target, const FakeRequest& request) {
    const std::string name = json::text(request.json, "name");
    const std::string color = json::text(request.json, "color");
    if (name.empty() || !isHexColor(color)) return FakeResponse::error(422, "Nombre o color inválido");
    target["name"] = name;
    target["color"] = color;
    return std::nullopt;
  }

  // A task map of a chat in the shape the overview reads.
  Json overviewTask(const Json& chat, Json task) const {
    // Tasks name their assignees by name, while the overview wants user ids. A name that no user
    // has is dropped, and a name shared by two users yields both ids.
    Json ids = Json::array();
    for (const std::string& name : json::textList(task, "assignees")) {
      for (const FakeUser& user : workspace_.users) {
        if (user.name == name) ids.push_back(user.id);
      }
    }
    task["chatId"] = chat["id"];
    task["chatName"] = chat["name"];
    task["personal"] = json::flag(chat, "isSelf");
    task["assigneeIds"] = ids;
    task["critical"] = json::text(task, "status") == "critical";
    // A due date of null or a number becomes an empty string, so readers meet one type; a task
    // without the key stays without it.
    if (task.contains("dueDate") && !task["dueDate"].is_string()) task["dueDate"] = "";
    return task;
  }

  // Goes through every chat of the workspace, not just those the person belongs to, and keeps
  // closed tasks as well, unlike teamTasks.
  Json tasksOf(const std::string& userId) const {
    Json tasks = Json::array();
    for (const Json& chat : workspace_.chats) {
      for (const Json& task : json::list(chat, "milestones")) {
        Json shaped = overviewTask(chat, task);
        for (const std::string& id : json::textList(shaped, "assigneeIds")) {
          if (id == userId) {
            tasks.push_back(shaped);
            // Stops at the first match, so a task that lists the same id twice appears once.
            break;
          }
        }
      }
    }
    return tasks;
  }

  // Serves both the task list of a team and its "tareasAbiertas" count, so the two agree. A team
  // whose chat does not exist has an empty list, not an error.
  std::vector<Json> teamTasks(const Json& team) {
    std::vector<Json> tasks;
    const Json* chat = workspace_.chat(json::text(team, "chatId"));
    if (!chat) return tasks;
    for (const Json& task : json::list(*chat, "milestones")) {
      if (!json::flag(task, "closed")) tasks.push_back(overviewTask(*chat, task));
    }
    return tasks;
  }

  const Json* teamById(const std::string& id) const {
    for (const Json& team : teams_) {
      if (json::text(team, "id") == id) return &team;
    }
    return nullptr;
  }

  FakeWorkspace& workspace_;
  Clock& clock_;
  FakeEvents events_;
  Json options_;
  std::map<std::string, std::string> chosen_;  // user id → option id
  Json teams_;
  std::vector<Json> requests_;      // tasks asked of other teams
  std::set<std::string> visiting_;  // "<user id>|<team id>"
  std::set<std::string> visitors_;  // "<user id>|<chat id>": added to the chat's members by a visit
};

}  // namespace

void registerOverviewRoutes(FakeWorkspaceServer& server) {
  // One object serves all the routes, which is how a choice made through one path shows in
  // another. The local pointer ends with this function, so the object lives on through the copies
  // kept with the routes. It holds references to the server's workspace and clock and must not
  // outlive them.
  auto overview = std::make_shared<OverviewRoutes>(server);
  auto add = routesOf(server.routes(), overview);
  add("GET", "/api/availability", &OverviewRoutes::people);
  add("GET", "/api/me/availability-options", &OverviewRoutes::options);
  add("PATCH", "/api/me/availability", &OverviewRoutes::select);
  add("POST", "/api/me/availability-options", &OverviewRoutes::createOption);
  // The name in braces is the key the handler looks up with params.at(), so renaming it here means
  // renaming it there.
  add("PATCH", "/api/me/availability-options/{optionId}", &OverviewRoutes::updateOption);
  add("DELETE", "/api/me/availability-options/{optionId}", &OverviewRoutes::deleteOption);
  add("GET", "/api/me/tasks", &OverviewRoutes::myTasks);
  add("GET", "/api/users/{userId}/tasks", &OverviewRoutes::userTasks);
  add("GET", "/api/equipos", &OverviewRoutes::teams);
  add("GET", "/api/equipos/{equipoId}/tareas", &OverviewRoutes::teamTasksRoute);
  add("POST", "/api/equipos/{equipoId}/tareas", &OverviewRoutes::askTask);
  add("POST", "/api/equipos/{equipoId}/visita", &OverviewRoutes::visit);
  add("DELETE", "/api/equipos/{equipoId}/visita", &OverviewRoutes::leaveVisit);
}

}  // namespace zavilo::fake
