// Rows of the task, checklist, label, board-column and work-log operations.

#include "fake_server/route_helpers.h"
#include "features/workspace/domain/models/entrada_de_historial.h"
#include "features/workspace/domain/models/tablero_por_estado.h"
#include "unit/repositories/endpoint_table.h"

namespace zavilo::testing {
namespace {

// Fixed point in time for the history rows, in milliseconds. The row for older entries subtracts
// from it, and its expected query spells out the result, so changing this value means changing
// that string too.
constexpr std::int64_t kNow = 1'700'000'000'000;

// Returns a reference into the workspace itself, so a row can both alter a task through it and
// read what the request left behind. The result is dereferenced at once, so the id has to name a
// task that the workspace holds; most rows rely on the default one.
Json& taskOf(fake::FakeWorkspace& workspace, const char* id = "t-101") { return *fake::milestone(workspace, id); }

// Repacks a history page as Json so that its rows can be checked through the same signature as the
// others. The task is taken by value because a coroutine keeps its parameters in its own frame,
// where the task stays alive across the co_await.
Task<Json> page(Task<PaginaDeTrabajo> task) {
  PaginaDeTrabajo pagina = co_await task;
  co_return Json{{"entradas", pagina.entradas}, {"hayMas", pagina.hayMas}};
}

// Check for an operation that yields no value: what reaches the row has to be a null Json, not an
// empty object or an empty string.
void nothingReturned(const Json& result, fake::FakeWorkspace&) { EXPECT_TRUE(result.is_null()); }

// Reads the answer with the app's own parser, so an entry in a shape the app could not read fails
// the row even when its text is right. The ASSERT leaves only this helper, which is enough to
// protect the dereference that follows it.
void anEntry(const Json& entrada, const std::string& text) {
  auto read = EntradaDeHistorial::desdeMapa(entrada);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->text, text);
}

}  // namespace

// Builds the table that drives these operations. Each row names itself, makes one repository call,
// then states the expected method, path with placeholders in braces, query string and body, where
// nullopt stands for no body at all. A check on the result and the workspace follows, and a few
// rows end with a step that adds the data their call relies on. Optional arguments tend to get two
// rows, one with and one without, since a key left out and a key sent as null are different
// bodies.
std::vector<Endpoint> taskEndpoints() {
  return {
      {"createMilestonePlain",
       [](Repositories& r, const Ids& id) {
         // With little filled in, the body still carries dueDate as null and copyPhoto as false,
         // while kind, important, notes, assignees and subtasks are left out altogether.
         return asJson(r.workspace.createMilestone(id.chat.raw, {.title = "Revisar el contrato", .copyPhoto = false}));
       },
       "POST", "/api/chats/{chat}/milestones", "",
       R"({"title":"Revisar el contrato","copyPhoto":false,"dueDate":null})",
       [](const Json& task, fake::FakeWorkspace& workspace) {
         EXPECT_EQ(task["title"], "Revisar el contrato");
         // A new task goes to the end of the chat's list, so the last id there has to be the one
         // answered. The chat is named directly here and must be the one that id.chat refers to.
         EXPECT_EQ(json::list(*workspace.chat("c-producto"), "milestones").back()["id"], task["id"]);
       }},
      {"createMilestoneImportantQuestion",
       [](Repositories& r, const Ids& id) {
         // The ticket pair becomes two keys, "kind":"question" and "important":true. Since
         // copyPhoto is not set in this call, the body has no such key, unlike the plain row,
         // which sets it to false.
         return asJson(r.workspace.createMilestone(id.chat.raw, {.ticket = {TipoDeTicket::pregunta, true},
                                                                 .title = "¿Hay presupuesto?",
                                                                 .fromMessageId = "m-producto-5",
                                                                 .notes = "Para el viernes",
                                                                 .dueDate = "2026-03-01",
                                                                 .assignees = {"Ana Torres"},
                                                                 .subtasks = {"Averiguar", "Responder"}}));
       },
       "POST", "/api/chats/{chat}/milestones", "",
       R"({"kind":"question","important":true,"title":"¿Hay presupuesto?","fromMessageId":"m-producto-5",)"
       R"("notes":"Para el viernes","dueDate":"2026-03-01","assignees":["Ana Torres"],"subtasks":["Averiguar","Responder"]})",
       [](const Json& task, fake::FakeWorkspace&) {
         EXPECT_EQ(task["kind"], "question");
         // No status is sent: the server answers "critical" for this important question by itself.
         EXPECT_EQ(task["status"], "critical");
         // The two subtask titles come back as two checklist items.
         EXPECT_EQ(task["checklist"].size(), 2u);
       }},
      {"patchMilestone",
       [](Repositories& r, const Ids& id) {
         // The map is the body: a key that is not in it is not sent, so a patch touches nothing
         // else.
         return asJson(r.workspace.patchMilestone(id.milestone.raw, Json{{"workflowState", "completed"}}));
       },
       "PATCH", "/api/milestones/{milestone}", "", R"({"workflowState":"completed"})",
       [](const Json& task, fake::FakeWorkspace&) { EXPECT_EQ(task["workflowState"], "completed"); }},
      {"moverTareaAColumnaWithoutPosition",
       [](Repositories& r, const Ids& id) {
         // Without a position the key is missing from the body, not null. The column id goes out
         // as columnaId and comes back as the task's labelId, because a column and a label are the
         // same record on the server.
         return asJson(r.workspace.moverTareaAColumna(id.milestone.raw, "lab-revision"));
       },
       "PUT", "/api/milestones/{milestone}/columna", "", R"({"columnaId":"lab-revision"})",
       [](const Json& task, fake::FakeWorkspace&) { EXPECT_EQ(task["labelId"], "lab-revision"); }},
      {"moverTareaAColumnaAtAPosition",
       [](Repositories& r, const Ids& id) {
         // Zero is a real position, the top of the column, and has to be sent. Code that tested
         // the number for truth instead of for presence would drop it and produce the body of the
         // row above.
         return asJson(r.workspace.moverTareaAColumna(id.milestone.raw, "lab-revision", 0));
       },
       "PUT", "/api/milestones/{milestone}/columna", "", R"({"columnaId":"lab-revision","position":0})",
       [](const Json& task, fake::FakeWorkspace&) { EXPECT_EQ(task["position"], 0); }},
      {"addChecklistItem",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.addChecklistItem(id.milestone.raw, "Errores")); },
       "POST", "/api/milestones/{milestone}/checklist", "", R"({"title":"Errores"})",
       [](const Json& task, fake::FakeWorkspace&) { EXPECT_EQ(task["checklist"].size(), 3u); }},
      {"addChecklistItemForSomeone",
       [](Repositories& r, const Ids& id) {
         // The third argument adds the assignee key; the row above leaves it out and sends the
         // title alone.
         return asJson(r.workspace.addChecklistItem(id.milestone.raw, "Errores", "Lucía Fernández"));
       },
       "POST", "/api/milestones/{milestone}/checklist", "", R"({"title":"Errores","assignee":"Lucía Fernández"})",
       [](const Json& task, fake::FakeWorkspace&) {
         // The new item is appended, so it is the last one in the checklist.
         EXPECT_EQ(task["checklist"].back()["assignee"], "Lucía Fernández");
       }},
      {"setChecklistDone",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.setChecklistDone(id.item.raw, true)); }, "PATCH",
       "/api/checklist/{item}", "", R"({"isDone":true})",
       [](const Json& task, fake::FakeWorkspace&) { EXPECT_EQ(task["progress"], 100); }},
      {"answerQuestionMakingATask",
       [](Repositories& r, const Ids& id) {
         // Passing true adds "createTask":true to the body. The next row passes false, and there
         // the key is left out, so the server gets {"text":"Sí"} and answers without a task.
         return asJson(r.workspace.answerQuestion(id.milestone.raw, "Sí, el jueves", true));
       },
       "POST", "/api/milestones/{milestone}/answer", "", R"({"text":"Sí, el jueves","createTask":true})",
       [](const Json& answer, fake::FakeWorkspace&) {
         EXPECT_EQ(answer["question"]["answer"]["text"], "Sí, el jueves");
         // The task made from an answer takes the answer's text as its title.
         EXPECT_EQ(answer["task"]["title"], "Sí, el jueves");
       }},
      {"answerQuestionOnly",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.answerQuestion(id.milestone.raw, "Sí", false)); },
       "POST", "/api/milestones/{milestone}/answer", "", R"({"text":"Sí"})",
       [](const Json& answer, fake::FakeWorkspace&) { EXPECT_FALSE(answer.contains("task")); }},
      {"addMilestoneAttachment",
       [](Repositories& r, const Ids& id) {
         // The media address is passed on as the relative path that an upload answers with,
         // without the server's base address in front.
         return asJson(r.workspace.addMilestoneAttachment(id.milestone.raw, "/media/uploads/up-1/boceto.png",
                                                          "boceto.png", "foto"));
       },
       "POST", "/api/milestones/{milestone}/attachments", "",
       R"({"mediaUrl":"/media/uploads/up-1/boceto.png","name":"boceto.png","type":"foto"})",
       [](const Json& task, fake::FakeWorkspace&) { EXPECT_EQ(task["attachments"][0]["name"], "boceto.png"); }},
      {"removeMilestoneAttachment",
       [](Repositories& r, const Ids& id) {
         // Both ids travel in the path, so the request has no body.
         return asJson(r.workspace.removeMilestoneAttachment(id.milestone.raw, id.attachment.raw));
       },
       "DELETE", "/api/milestones/{milestone}/attachments/{attachment}", "", std::nullopt,
       [](const Json& task, fake::FakeWorkspace&) { EXPECT_TRUE(task["attachments"].empty()); },
       [](fake::FakeWorkspace& workspace) {
         // Puts one attachment on the task, so that the empty list the check looks for is the work
         // of the delete and not the state the task began in. Its id has to match the one behind
         // id.attachment.
         taskOf(workspace)["attachments"].push_back(
             Json{{"id", "ad-1"}, {"mediaUrl", "/media/seed/boceto.png"}, {"name", "boceto.png"}, {"type", "foto"}});
       }},

      {"createLabel",
       [](Repositories& r, const Ids& id) {
         return asJson(r.workspace.createLabel(id.chat.raw, "Urgente", "#E53935"));
       },
       "POST", "/api/chats/{chat}/labels", "", R"({"name":"Urgente","color":"#E53935"})",
       [](const Json& label, fake::FakeWorkspace&) { EXPECT_EQ(label["name"], "Urgente"); }},
      {"patchLabel",
       [](Repositories& r, const Ids& id) {
         // Only the colour changes, so the name stays out of the body.
         return asJson(r.workspace.patchLabel(id.label.raw, Json{{"color", "#000000"}}));
       },
       "PATCH", "/api/labels/{label}", "", R"({"color":"#000000"})",
       [](const Json& label, fake::FakeWorkspace&) { EXPECT_EQ(label["color"], "#000000"); }},
      {"deleteLabel", [](Repositories& r, const Ids& id) { return asJson(r.workspace.deleteLabel(id.label.raw)); },
       "DELETE", "/api/labels/{label}", "", std::nullopt,
       [](const Json&, fake::FakeWorkspace& workspace) { EXPECT_TRUE(taskOf(workspace)["labelId"].is_null()); }},
      {"setBoardColumnOrder",
       [](Repositories& r, const Ids& id) {
         // The order of the list is the data here: the first key sent has to be the first one
         // stored, which is what the check reads.
         return asJson(r.workspace.setBoardColumnOrder(id.chat.raw, {"lab-revision", "lab-diseno"}));
       },
       "PUT", "/api/chats/{chat}/board-order", "", R"({"columnKeys":["lab-revision","lab-diseno"]})",
       [](const Json&, fake::FakeWorkspace& workspace) {
         EXPECT_EQ((*workspace.chat("c-producto"))["boardColumnOrder"][0], "lab-revision");
       }},

      {"crearColumnaDeTablero",
       [](Repositories& r, const Ids& id) {
         // The enum value goes out as its wire word, so TaskWorkflow::active becomes "active".
         return asJson(r.workspace.crearColumnaDeTablero(id.chat.raw, "Bloqueadas", TaskWorkflow::active));
       },
       "POST", "/api/chats/{chat}/tablero/columnas", "", R"({"nombre":"Bloqueadas","estado":"active"})",
       [](const Json& answer, fake::FakeWorkspace&) {
         // The column comes wrapped in a "columna" key. Parsing gives an optional, so the ASSERT
         // has to come before the two dereferences.
         auto columna = ColumnaDeEstado::fromJson(answer["columna"]);
         ASSERT_TRUE(columna.has_value());
         EXPECT_EQ(columna->nombre, "Bloqueadas");
         EXPECT_EQ(columna->estado, TaskWorkflow::active);
       }},
      {"cambiarColumnaDeTablero",
       [](Repositories& r, const Ids& id) {
         // Both optional arguments are given here. The next row gives neither and expects "{}", a
         // body that is present but empty, and a column that keeps its name.
         return asJson(r.workspace.cambiarColumnaDeTablero(id.column.raw, "Revisión final", TaskWorkflow::completed));
       },
       "PATCH", "/api/tablero/columnas/{column}", "", R"({"nombre":"Revisión final","estado":"completed"})",
       [](const Json& answer, fake::FakeWorkspace&) { EXPECT_EQ(answer["columna"]["estado"], "completed"); }},
      {"cambiarColumnaDeTableroWithNothing",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.cambiarColumnaDeTablero(id.column.raw)); },
       "PATCH", "/api/tablero/columnas/{column}", "", "{}",
       [](const Json& answer, fake::FakeWorkspace&) { EXPECT_EQ(answer["columna"]["nombre"], "En revisión"); }},
      {"borrarColumnaDeTableroWithoutDestino",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.borrarColumnaDeTablero(id.column.raw)); },
       "DELETE", "/api/tablero/columnas/{column}", "", std::nullopt,
       [](const Json& answer, fake::FakeWorkspace& workspace) {
         // One task, t-102, sits in the deleted column. With no destination it loses its label,
         // and the answer counts it as moved.
         EXPECT_EQ(answer["movidas"], 1);
         EXPECT_TRUE(taskOf(workspace, "t-102")["labelId"].is_null());
       }},
      {"borrarColumnaDeTableroToADestinoWithASpace",
       [](Repositories& r, const Ids& id) {
         // The space has to be percent-encoded in the query, so "lab nueva" becomes lab%20nueva; a
         // plus sign would not match the expected string. The row's last step adds a label with
         // that id, so the destination exists.
         return asJson(r.workspace.borrarColumnaDeTablero(id.column.raw, "lab nueva"));
       },
       "DELETE", "/api/tablero/columnas/{column}", "destino=lab%20nueva", std::nullopt,
       [](const Json&, fake::FakeWorkspace& workspace) {
         // The task ends up with the id spelled with a real space, which shows that the encoding
         // was undone on arrival.
         EXPECT_EQ(taskOf(workspace, "t-102")["labelId"], "lab nueva");
       },
       [](fake::FakeWorkspace& workspace) {
         (*workspace.chat("c-producto"))["labels"].push_back(
             Json{{"id", "lab nueva"}, {"name", "Nueva"}, {"color", "#123456"}, {"estado", "active"}});
       }},
      {"ordenarColumnasDeTablero",
       [](Repositories& r, const Ids& id) {
         // Orders the columns of one state only, so the state travels next to the ids.
         return asJson(
             r.workspace.ordenarColumnasDeTablero(id.chat.raw, TaskWorkflow::active, {"lab-revision", "lab-diseno"}));
       },
       "PUT", "/api/chats/{chat}/tablero/orden", "", R"({"estado":"active","ids":["lab-revision","lab-diseno"]})",
       [](const Json& answer, fake::FakeWorkspace&) {
         auto tablero = TableroPorEstado::fromJson(answer["estados"]);
         ASSERT_TRUE(tablero.has_value());
         // The answer is the whole board by state; the first column under active has to be the
         // first id that was sent.
         EXPECT_EQ(tablero->de(TaskWorkflow::active)[0].id, "lab-revision");
       }},

      {"registrarTrabajo",
       [](Repositories& r, const Ids& id) {
         // The attachment is handed over as a ready Json object and has to reach the body with the
         // same four keys, its size still a number and not a string.
         Json adjunto{{"mediaUrl", "/media/uploads/up-2/textos.pdf"},
                      {"name", "textos.pdf"},
                      {"type", "archivo"},
                      {"size", 1234}};
         return asJson(r.workspace.registrarTrabajo(id.milestone.raw, {adjunto}, "Cerré los textos"));
       },
       "POST", "/api/milestones/{milestone}/trabajo", "",
       R"({"text":"Cerré los textos","adjuntos":[{"mediaUrl":"/media/uploads/up-2/textos.pdf","name":"textos.pdf","type":"archivo","size":1234}]})",
       [](const Json& entrada, fake::FakeWorkspace&) { anEntry(entrada, "Cerré los textos"); }},
      {"editarTrabajo",
       [](Repositories& r, const Ids& id) {
         // An entry is addressed by its task and its own id together, here and in the delete
         // below.
         return asJson(r.workspace.editarTrabajo(id.milestone.raw, id.entry.raw, "Sumé dos casos."));
       },
       "PATCH", "/api/milestones/{milestone}/trabajo/{entry}", "", R"({"text":"Sumé dos casos."})",
       [](const Json& entrada, fake::FakeWorkspace&) { anEntry(entrada, "Sumé dos casos."); }},
      {"borrarTrabajo",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.borrarTrabajo(id.milestone.raw, id.entry.raw)); },
       "DELETE", "/api/milestones/{milestone}/trabajo/{entry}", "", std::nullopt, nothingReturned},
      {"cargarHistorialNewest",
       [](Repositories& r, const Ids& id) { return page(r.workspace.cargarHistorial(id.milestone.raw)); }, "GET",
       "/api/milestones/{milestone}/historial", "limite=30", std::nullopt,
       [](const Json& pagina, fake::FakeWorkspace&) {
         // The call names no page size, yet limite=30 is sent: that is the default. The three
         // seeded entries fit in one page, so they come newest first, starting with tr-3, and
         // hayMas is false.
         ASSERT_EQ(pagina["entradas"].size(), 3u);
         EXPECT_EQ(pagina["entradas"][0]["id"], "tr-3");
         EXPECT_EQ(pagina["hayMas"], false);
       }},
      {"cargarHistorialOlderThan",
       [](Repositories& r, const Ids& id) {
         // Half an hour before kNow: 1,700,000,000,000 − 1,800,000 = 1,699,998,200,000, the antes
         // value in the query. The newest entry, tr-3, is not older than that and drops out, which
         // leaves two of the three.
         return page(r.workspace.cargarHistorial(id.milestone.raw, kNow - 1'800'000));
       },
       "GET", "/api/milestones/{milestone}/historial", "antes=1699998200000&limite=30", std::nullopt,
       [](const Json& pagina, fake::FakeWorkspace&) {
         ASSERT_EQ(pagina["entradas"].size(), 2u);
         EXPECT_EQ(pagina["entradas"][0]["id"], "tr-2");
       }},
  };
}

}  // namespace zavilo::testing
