// Where the fake server puts tasks, as the real one does: a task's state,
// status and column move together on every route that moves it, base
// columns ("base:<state>") are columns like the others, the column routes
// answer the board, and the personal board moves a task's state in its
// group. The seed's product group has, in the active state, its base column,
// "Diseño" (lab-diseno, holding t-101) and "En revisión" (lab-revision,
// holding t-102); t-103 is pending and t-104 completed and closed.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/auth/session_store.h"
#include "core/runtime/task.h"
#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "core/network/http_error.h"
#include "fake_server/fake_workspace_server.h"
#include "fake_server/route_helpers.h"
#include "features/workspace/domain/models/tablero_por_estado.h"
#include "support/manual_clock.h"
#include "support/memory_token_storage.h"
#include "support/task_outcome.h"

namespace zavilo {
namespace {

using testing::await;

// The body stays null for methods that send none; call() leaves it out for DELETE and GET.
struct Request {
  const char* method;
  std::string path;
  Json body = nullptr;
};

// One row of the table: arrange prepares the workspace, the requests go out in order, and check
// looks at the outcome. When the only request is refused, the answer given to check is null, so
// those rows look at the workspace alone.
struct Case {
  const char* name;
  std::vector<Request> requests;
  int status;  // of the last request
  // The last answer and the workspace afterwards.
  std::function<void(const Json& answer, fake::FakeWorkspace& workspace)> check;
  // Does nothing unless a case needs something the seed lacks.
  std::function<void(fake::FakeWorkspace& workspace)> arrange = [](fake::FakeWorkspace&) {};
  // GoogleTest finds this by its name and prints the case's name with a failure, in place of the
  // bytes of the struct.
  friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

// Method names are matched exactly, and anything not listed goes out as a GET.
Task<Json> call(ApiClient& api, const Request& request) {
  const std::string method = request.method;
  if (method == "POST") return api.post(request.path, request.body);
  if (method == "PUT") return api.put(request.path, request.body);
  if (method == "PATCH") return api.patch(request.path, request.body);
  if (method == "DELETE") return api.delete_(request.path);
  return api.get(request.path);
}

// The id must be one the workspace holds, since the result is dereferenced unchecked. The
// reference shows the stored task itself, not a copy from an answer.
const Json& task(fake::FakeWorkspace& workspace, const std::string& id) { return *fake::milestone(workspace, id); }

// Its state as a board reads it, and the column it reports.
void standsIn(fake::FakeWorkspace& workspace, const std::string& id, const std::string& status,
              const std::string& workflowState, const std::string& column) {
  // Status and workflowState are checked apart because they can differ: a task can be "critical"
  // in one and "pending" in the other.
  const Json& t = task(workspace, id);
  EXPECT_EQ(json::text(t, "status"), status) << json::dump(t);
  EXPECT_EQ(json::text(t, "workflowState"), workflowState) << json::dump(t);
  EXPECT_EQ(json::text(json::map(t, "columna"), "id"), column) << json::dump(t);
  // The board is fixed, so this helper only suits tasks of the product group.
  EXPECT_EQ(json::text(json::map(json::map(t, "columna"), "tablero"), "chatId"), "c-producto");
}

// The answer goes through the client's own board model, so the order compared is the one the app
// would show. If the board does not parse, the list is empty and does not match the expected
// columns.
std::vector<std::string> columnIds(const Json& answer, TaskWorkflow estado) {
  std::vector<std::string> ids;
  auto board = TableroPorEstado::fromJson(answer["estados"]);
  if (!board) return ids;
  for (const ColumnaDeEstado& column : board->de(estado)) ids.push_back(column.id);
  return ids;
}

// Each row runs on a newly seeded server, so rows do not depend on one another and can count on
// tasks standing where the seed put them.
const Case kCases[] = {
    {"CompletingByStateLeavesTheColumn",
     {{"PATCH", "/api/milestones/t-101", {{"workflowState", "completed"}}}},
     200,
     [](const Json& answer, fake::FakeWorkspace& w) {
       standsIn(w, "t-101", "completed", "completed", "base:completed");
       // A base column is one without a label, so moving there has to clear the label the task
       // had.
       EXPECT_TRUE(task(w, "t-101")["labelId"].is_null());
       EXPECT_EQ(answer["status"], "completed");
     }},
    {"AnotherStateWithoutAColumnEntersItsFirstColumn",
     {{"PATCH", "/api/milestones/t-101", {{"workflowState", "pending"}}}},
     200,
     [](const Json&, fake::FakeWorkspace& w) { standsIn(w, "t-101", "active", "pending", "lab-ideas"); },
     [](fake::FakeWorkspace& w) {
       // The seed has no labelled column for the pending state. This adds one and puts it ahead of
       // the base column, so t-101 must land in lab-ideas and not in base:pending.
       Json& group = *w.chat("c-producto");
       group["labels"].push_back(Json{{"id", "lab-ideas"}, {"name", "Ideas"}, {"estado", "pending"}, {"position", 2}});
       group["boardColumnOrder"] = Json{"label:lab-ideas", "status:pending"};
     }},
    {"TheMessageATaskWasRequestedFromFollowsIt",
     {{"PATCH", "/api/milestones/t-101", {{"workflowState", "completed"}}}},
     200,
     [](const Json&, fake::FakeWorkspace& w) {
       // The message is in another chat and carries its own record of the task, which must change
       // along with the task in the product group.
       const Json& pedida = w.messages["c-soporte"].front()["tareasCreadas"][0];
       EXPECT_EQ(pedida["estado"], "completed") << json::dump(pedida);
       EXPECT_EQ(pedida["columna"]["id"], "base:completed") << json::dump(pedida);
     }},
    {"ToPendingEntersItsBaseColumnAndACriticalTaskStaysCritical",
     {{"PATCH", "/api/milestones/t-102", {{"status", "critical"}}},
      {"PATCH", "/api/milestones/t-102", {{"workflowState", "pending"}}}},
     200,
     [](const Json&, fake::FakeWorkspace& w) { standsIn(w, "t-102", "critical", "pending", "base:pending"); }},
    {"ClosingAsTheClientDoes",
     {{"PATCH", "/api/milestones/t-102", {{"resolution", "completed"}, {"status", "completed"}, {"labelId", nullptr}}}},
     200,
     [](const Json&, fake::FakeWorkspace& w) {
       // The task had a column of its own, and the request clears its label while closing it, so
       // it ends in the base column of the completed state.
       standsIn(w, "t-102", "completed", "completed", "base:completed");
       EXPECT_TRUE(json::flag(task(w, "t-102"), "closed"));
     }},
    {"ReopeningGoesBackToActive",
     {{"PATCH", "/api/milestones/t-104", {{"resolution", nullptr}, {"status", "active"}}}},
     200,
     [](const Json&, fake::FakeWorkspace& w) {
       // Clearing the resolution opens the task again; with no label, it stands in the active
       // state's base column.
       standsIn(w, "t-104", "active", "active", "base:active");
       EXPECT_FALSE(json::flag(task(w, "t-104"), "closed"));
     }},
    {"AColumnOfTheBoardByStateGivesItsState",
     {{"PUT", "/api/milestones/t-103/columna", {{"columnaId", "lab-revision"}, {"position", 0}}}},
     200,
     [](const Json&, fake::FakeWorkspace& w) {
       // The request names only a column. The task was pending and lab-revision belongs to the
       // active state, so the state has to come from the column.
       standsIn(w, "t-103", "active", "active", "lab-revision");
       EXPECT_EQ(task(w, "t-103")["position"], 0);
     }},
    {"ABaseColumnIsAColumnWithoutLabel",
     {{"PUT", "/api/milestones/t-101/columna", {{"columnaId", "base:completed"}}}},
     200,
     [](const Json&, fake::FakeWorkspace& w) {
       // Same outcome as setting workflowState to completed, reached by way of the column.
       standsIn(w, "t-101", "completed", "completed", "base:completed");
       EXPECT_TRUE(task(w, "t-101")["labelId"].is_null());
     }},
    {"AnUnknownColumnIsRefused",
     {{"PUT", "/api/milestones/t-101/columna", {{"columnaId", "base:archivada"}}}},
     404,
     [](const Json&, fake::FakeWorkspace& w) { standsIn(w, "t-101", "active", "active", "lab-diseno"); }},
    {"APersonalTaskGoesInTheOwnChat",
     {{"POST", "/api/chats/c-notas/milestones", {{"title", "Llamar al contador"}, {"dueDate", nullptr}}}},
     200,
     [](const Json& answer, fake::FakeWorkspace& w) {
       EXPECT_EQ(answer["workflowState"], "pending");
       // The answer must be the stored task, added at the end of the chat's list.
       EXPECT_EQ(json::list(*w.chat("c-notas"), "milestones").back()["id"], answer["id"]);
     }},
    {"NoTaskInABroadcastList",
     {{"POST", "/api/chats/c-avisos/milestones", {{"title", "Nada"}, {"dueDate", nullptr}}}},
     404,
     [](const Json&, fake::FakeWorkspace& w) { EXPECT_TRUE(json::list(*w.chat("c-avisos"), "milestones").empty()); }},
    {"ANewColumnIsAnsweredWithTheBoard",
     {{"POST", "/api/chats/c-producto/tablero/columnas", {{"nombre", "Bloqueadas"}, {"estado", "pending"}}}},
     200,
     [](const Json& answer, fake::FakeWorkspace&) {
       // The server makes up the new id, so it is taken from the answer and then looked for on the
       // board, after the base column.
       const std::string id = json::text(answer["columna"], "id");
       EXPECT_EQ(columnIds(answer, TaskWorkflow::pending), (std::vector<std::string>{"base:pending", id}));
     }},
    {"OrderingTakesTheBaseColumnToo",
     {{"PUT", "/api/chats/c-producto/tablero/orden",
       {{"estado", "active"}, {"ids", {"lab-revision", "base:active", "lab-diseno"}}}}},
     200,
     [](const Json& answer, fake::FakeWorkspace& w) {
       EXPECT_EQ(columnIds(answer, TaskWorkflow::active),
                 (std::vector<std::string>{"lab-revision", "base:active", "lab-diseno"}));
       // One stored list orders the columns of all states, with base columns written as "status:"
       // and the others as "label:". Ordering the active ones leaves pending before them and
       // completed after.
       EXPECT_EQ((*w.chat("c-producto"))["boardColumnOrder"],
                 Json({"status:pending", "label:lab-revision", "status:active", "label:lab-diseno", "status:completed"}));
     }},
    {"OrderingAColumnOfAnotherStateIsRefused",
     {{"PUT", "/api/chats/c-producto/tablero/orden", {{"estado", "pending"}, {"ids", {"lab-diseno"}}}}},
     422,
     [](const Json&, fake::FakeWorkspace&) {}},
    {"APassedColumnTakesItsOpenTasks",
     {{"PATCH", "/api/tablero/columnas/lab-revision", {{"estado", "completed"}}}},
     200,
     [](const Json& answer, fake::FakeWorkspace& w) {
       // The column keeps its id in its new state and comes after the base column already there;
       // t-102 changes state without leaving it.
       EXPECT_EQ(columnIds(answer, TaskWorkflow::completed),
                 (std::vector<std::string>{"base:completed", "lab-revision"}));
       standsIn(w, "t-102", "completed", "completed", "lab-revision");
     }},
    {"ARenamedColumnKeepsItsPlaceAndItsTasksSayTheNewName",
     {{"PATCH", "/api/tablero/columnas/lab-diseno", {{"nombre", "Diseño final"}}}},
     200,
     [](const Json& answer, fake::FakeWorkspace& w) {
       EXPECT_EQ(columnIds(answer, TaskWorkflow::active),
                 (std::vector<std::string>{"base:active", "lab-diseno", "lab-revision"}));
       // The task reports its column's name, so a rename has to show there as well as on the
       // board.
       EXPECT_EQ(task(w, "t-101")["columna"]["nombre"], "Diseño final");
     }},
    {"ADeletedColumnHandsItsTasksToTheFirstOtherOfItsState",
     {{"DELETE", "/api/tablero/columnas/lab-revision"}},
     200,
     [](const Json& answer, fake::FakeWorkspace& w) {
       // Only t-102 was in the column. The active columns run base:active, lab-diseno,
       // lab-revision, so the first one left is the base column.
       EXPECT_EQ(answer["movidas"], 1);
       standsIn(w, "t-102", "active", "active", "base:active");
     }},
    {"ADeletedColumnHandsItsTasksToTheOneNamed",
     {{"DELETE", "/api/tablero/columnas/lab-revision?destino=base%3Apending"}},
     200,
     [](const Json&, fake::FakeWorkspace& w) { standsIn(w, "t-102", "active", "pending", "base:pending"); }},
    {"APersonalColumnOfAnotherStateMovesTheTaskInItsGroup",
     {{"PUT", "/api/me/tablero/ubicaciones/t-103", {{"columnaId", "me-hecha"}}}},
     200,
     [](const Json& answer, fake::FakeWorkspace& w) {
       // The request names a personal column, yet the task's place in its group is what changes:
       // from pending to the completed state's base column.
       standsIn(w, "t-103", "completed", "completed", "base:completed");
       EXPECT_EQ(answer["columna"]["id"], "base:completed") << "where it stands on its group's board";
     }},
};

class TaskBoardTest : public ::testing::TestWithParam<Case> {
 protected:
  // The requests of every case are made as u-ana; the token is saved once the server is up and its
  // address is set.
  TaskBoardTest() : original_(ApiConfig::baseUrl()) {
    server_.start();
    ApiConfig::useBaseUrlForTesting(server_.baseUrl());
    await(session_.save(server_.workspace().issueToken("u-ana"), ""));
  }
  ~TaskBoardTest() override { ApiConfig::useBaseUrlForTesting(original_); }

  std::string original_;
  fake::FakeWorkspaceServer server_;
  testing::ManualClock clock_;
  SessionStore session_{std::make_unique<testing::MemoryTokenStorage>()};
  ApiClient api_{session_, clock_};
};

TEST_P(TaskBoardTest, PlacesTasksAsTheServerDoes) {
  // The workspace is arranged before the first request, so the routes already see the added
  // columns.
  GetParam().arrange(server_.workspace());
  Json answer;
  // Each request overwrites this, so after the loop it tells how the last one ended.
  int status = 200;
  for (const Request& request : GetParam().requests) {
    try {
      answer = await(call(api_, request));
      status = 200;
    } catch (const HttpError& error) {
      // A failure without a status code gives 0, which matches no expected status.
      status = error.statusCode.value_or(0);
    }
  }
  // Not an ASSERT, so the check below still runs and shows where the task ended up even when the
  // status is wrong.
  EXPECT_EQ(status, GetParam().status);
  GetParam().check(answer, server_.workspace());
}

// The names become part of the tests' names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, TaskBoardTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zavilo
