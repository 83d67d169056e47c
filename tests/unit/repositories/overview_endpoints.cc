// Rows of the overview repository: people, availability, tasks and teams.

#include "unit/repositories/endpoint_table.h"

namespace zavilo::testing {
namespace {

// Fits calls whose task has no result, because asJson turns those into a null Json.
void nothingReturned(const Json& result, fake::FakeWorkspace&) { EXPECT_TRUE(result.is_null()); }

// Reduces tasks to their ids in the order received, so a row can compare membership and order at
// once.
Task<Json> taskIds(Task<std::vector<MobileTask>> task) {
  // Starting from an explicit array makes an empty list come out as [] rather than null.
  Json ids = Json::array();
  for (const MobileTask& read : co_await task) ids.push_back(read.id);
  co_return ids;
}

}  // namespace

// The values follow the field order of Endpoint: name, call, method, path, query, body, check.
// These rows leave arrange out, so it stays empty and the seeded pass skips it. Calls are given
// the raw id, since encoding it for the path is the repository's job.
std::vector<Endpoint> overviewEndpoints() {
  return {
      {"people",
       [](Repositories& r, const Ids&) {
         // None of the asJson overloads takes a list of people, so rendered applies this function
         // to the awaited value. It keeps three fields, which lets the check compare a person as
         // one literal.
         return rendered(r.mobile.people(), [](const std::vector<AvailabilityPerson>& people) {
           Json out = Json::array();
           for (const auto& person : people)
             out.push_back(
                 {{"userId", person.userId}, {"isSelf", person.isSelf}, {"estado", person.availability.name}});
           return out;
         });
       },
       "GET", "/api/availability", "", std::nullopt,
       [](const Json& people, fake::FakeWorkspace&) {
         // An ASSERT rather than an EXPECT, because the next lines index into the list and must
         // not run on a shorter one.
         ASSERT_EQ(people.size(), 6u);
         // The user's own entry is expected first, with a readable name even when no availability
         // is set.
         EXPECT_EQ(people[0], (Json{{"userId", "u-ana"}, {"isSelf", true}, {"estado", "Sin estado"}}));
         EXPECT_EQ(people[1]["estado"], "En reunión");
       }},
      {"options",
       [](Repositories& r, const Ids&) {
         // Keeps the ids alone, so names and colors of the options are not covered by this row.
         return rendered(r.mobile.options(), [](const std::vector<AvailabilityOption>& options) {
           Json out = Json::array();
           for (const auto& option : options) out.push_back(option.id);
           return out;
         });
       },
       "GET", "/api/me/availability-options", "", std::nullopt,
       [](const Json& ids, fake::FakeWorkspace&) {
         // Arrays compare element by element, so the order of the options is checked as well.
         EXPECT_EQ(ids, Json::array({"disponible", "ocupado", "reunion", "disp-gimnasio"}));
       }},
      {"selectAvailability",
       [](Repositories& r, const Ids& id) { return asJson(r.mobile.selectAvailability(id.option.raw)); }, "PATCH",
       "/api/me/availability", "", R"({"optionId":"{option}"})", nothingReturned},
      {"createAvailability",
       [](Repositories& r, const Ids&) { return asJson(r.mobile.createAvailability("Almorzando", "#FFB300")); }, "POST",
       "/api/me/availability-options", "", R"({"name":"Almorzando","color":"#FFB300"})", nothingReturned},
      {"updateAvailability",
       [](Repositories& r, const Ids& id) {
         // The id travels in the path here, so the hostile pass expects op%3A15. In
         // selectAvailability the same id travels in the body and stays op:15.
         return asJson(r.mobile.updateAvailability(id.option.raw, "En el club", "#5E35B1"));
       },
       "PATCH", "/api/me/availability-options/{option}", "", R"({"name":"En el club","color":"#5E35B1"})",
       nothingReturned},
      {"deleteAvailability",
       [](Repositories& r, const Ids& id) { return asJson(r.mobile.deleteAvailability(id.option.raw)); }, "DELETE",
       "/api/me/availability-options/{option}", "", std::nullopt, nothingReturned},
      {"tasksOfTheUser", [](Repositories& r, const Ids&) { return taskIds(r.mobile.tasks()); }, "GET", "/api/me/tasks",
       "", std::nullopt, [](const Json& ids, fake::FakeWorkspace&) { EXPECT_EQ(ids, Json::array({"t-102"})); }},
      {"tasksOfAnotherPerson", [](Repositories& r, const Ids& id) { return taskIds(r.mobile.tasks(id.user.raw)); },
       "GET", "/api/users/{user}/tasks", "", std::nullopt,
       [](const Json& ids, fake::FakeWorkspace&) {
         // With an id, tasks uses the person's own route: the seeded user is u-martin, so the path
         // is /api/users/u-martin/tasks. Called without one, as in tasksOfTheUser, it uses
         // /api/me/tasks.
         EXPECT_EQ(ids, Json::array({"t-102", "t-104"}));
       }},
      {"setSubtaskDone",
       [](Repositories& r, const Ids& id) { return asJson(r.mobile.setSubtaskDone(id.item.raw, true)); }, "PATCH",
       "/api/checklist/{item}", "", R"({"isDone":true})", nothingReturned},
      {"moveTask",
       [](Repositories& r, const Ids& id) {
         // Ties the enum value to its text on the wire: completed must be sent as "completed".
         // With the seeded ids the path is /api/milestones/t-101.
         return asJson(r.mobile.moveTask(id.milestone.raw, TaskWorkflow::completed));
       },
       "PATCH", "/api/milestones/{milestone}", "", R"({"workflowState":"completed"})", nothingReturned},
      {"answerQuestion",
       [](Repositories& r, const Ids& id) { return asJson(r.mobile.answerQuestion(id.milestone.raw, "Sí", true)); },
       "POST", "/api/milestones/{milestone}/answer", "", R"({"text":"Sí","createTask":true})", nothingReturned},
      {"equipos",
       [](Repositories& r, const Ids&) {
         // Two of the three values are counts, and mios is a method on the parsed answer, so this
         // row also exercises that selection.
         return rendered(r.mobile.equipos(), [](const EquiposEstado& estado) {
           return Json{
               {"habilitado", estado.habilitado}, {"equipos", estado.equipos.size()}, {"mios", estado.mios().size()}};
         });
       },
       "GET", "/api/equipos", "", std::nullopt,
       [](const Json& estado, fake::FakeWorkspace&) {
         // The counts are unsigned and these literals are signed; Json compares integers by value,
         // so 2 still equals 2. One of the two teams is expected in mios.
         EXPECT_EQ(estado, (Json{{"habilitado", true}, {"equipos", 2}, {"mios", 1}}));
       }},
      {"tareasDeEquipo", [](Repositories& r, const Ids& id) { return taskIds(r.mobile.tareasDeEquipo(id.equipo.raw)); },
       "GET", "/api/equipos/{equipo}/tareas", "", std::nullopt,
       [](const Json& ids, fake::FakeWorkspace&) {
         // The pedidas row uses this same path and differs by its query, vista=pedidas, which must
         // yield t-201 instead of these three.
         EXPECT_EQ(ids, Json::array({"t-101", "t-102", "t-103"}));
       }},
      {"pedidas", [](Repositories& r, const Ids& id) { return taskIds(r.mobile.pedidas(id.equipo.raw)); }, "GET",
       "/api/equipos/{equipo}/tareas", "vista=pedidas", std::nullopt,
       [](const Json& ids, fake::FakeWorkspace&) { EXPECT_EQ(ids, Json::array({"t-201"})); }},
      {"pedirTareaLeavesEmptyPartsOut",
       [](Repositories& r, const Ids& id) {
         // An empty date and notes made of blanks count as not given, and so do the fields not
         // named here. The body must then hold the title alone, with no empty or null keys.
         return asJson(r.mobile.pedirTarea(id.equipo.raw, {.title = "Revisar accesos", .dueDate = "", .notes = "   "}));
       },
       "POST", "/api/equipos/{equipo}/tareas", "", R"({"title":"Revisar accesos"})",
       [](const Json& task, fake::FakeWorkspace&) { EXPECT_EQ(task["title"], "Revisar accesos"); }},
      {"pedirTareaWithEverything",
       [](Repositories& r, const Ids& id) {
         // Notes are trimmed, so "  urgente " is sent as "urgente". copyPhoto is sent although it
         // is false, while the row above omits it, so unset and false must stay distinct. The ids
         // in the body are fixed text and are the same in both passes; the team id in the path is
         // what changes, to eq%2016 with the hostile ids. The request names a single assigneeId,
         // and the answer lists assigneeIds.
         return asJson(r.mobile.pedirTarea(id.equipo.raw, {.title = "Revisar accesos",
                                                           .dueDate = "2026-03-10",
                                                           .notes = "  urgente ",
                                                           .assigneeId = "u-lucia",
                                                           .origenChatId = "c-soporte",
                                                           .origenMessageId = "m-soporte-1",
                                                           .copyPhoto = false}));
       },
       "POST", "/api/equipos/{equipo}/tareas", "",
       R"({"title":"Revisar accesos","dueDate":"2026-03-10","notes":"urgente","assigneeId":"u-lucia",)"
       R"("origenChatId":"c-soporte","origenMessageId":"m-soporte-1","copyPhoto":false})",
       [](const Json& task, fake::FakeWorkspace&) { EXPECT_EQ(task["assigneeIds"], Json::array({"u-lucia"})); }},
      {"visitar", [](Repositories& r, const Ids& id) { return asJson(r.mobile.visitar(id.equipo.raw)); }, "POST",
       "/api/equipos/{equipo}/visita", "", std::nullopt,
       [](const Json& chatId, fake::FakeWorkspace&) { EXPECT_EQ(chatId, "c-producto"); }},
      {"salirDeVisita", [](Repositories& r, const Ids& id) { return asJson(r.mobile.salirDeVisita(id.equipo.raw)); },
       "DELETE", "/api/equipos/{equipo}/visita", "", std::nullopt, nothingReturned},
  };
}

}  // namespace zavilo::testing
