/*
 * Checks the readers for availability, mobile tasks and a personal board, which take JSON maps and
 * return an empty optional when they refuse one. Missing optional keys get defaults, while wrong
 * kinds are either refused or dropped, depending on the key. MobileTask also keeps the map it was
 * read from in raw, and its with... methods return changed copies in which the fields and raw
 * agree. The tests therefore check the copy, its map and the untouched original.
 */
#include <gtest/gtest.h>

#include "features/workspace/domain/models/availability.h"
#include "features/workspace/domain/models/mi_tablero.h"
#include "features/workspace/domain/models/mobile_task.h"

namespace zavilo {
namespace {

Json parse(std::string_view text) { return *json::parse(text); }

TEST(AvailabilityOption, ReadsRequiredTextsAndItsColour) {
  auto option = AvailabilityOption::fromJson(parse(R"({"id": "x", "name": "Ocupado", "color": "#53f745", "updatedAt": 9.9})"));
  ASSERT_TRUE(option);
  // The six hex digits take a full alpha byte in front: #53f745 becomes 0xFF53F745, in either
  // letter case.
  EXPECT_EQ(option->argb(), 0xFF53F745u);
  EXPECT_EQ(option->updatedAt, 9);
  // The colour is required, so leaving it out refuses the option.
  EXPECT_FALSE(AvailabilityOption::fromJson(parse(R"({"id": "x", "name": "n"})")));
  EXPECT_FALSE(AvailabilityOption::fromJson(parse(R"({"id": "x", "name": "n", "color": "#fff", "updatedAt": "1"})")));
  // Each text breaks the form "#" plus six hex digits in one way: no "#", five digits, eight
  // digits, a word, a leading space, or a G. The option is built directly, so only argb judges the
  // colour.
  for (const char* color : {"53F745", "#53F74", "#53F74500", "rojo", " #53F745", "#53G745"}) {
    AvailabilityOption o{"x", "n", color, false, std::nullopt};
    EXPECT_FALSE(o.argb()) << color;
  }
}

// The id "offline" without an updatedAt means that nobody chose a status, so an online person is
// shown as available. Once updatedAt is set, the same id counts as a choice and is shown as it
// stands.
TEST(AvailabilityOption, UnsetStatusShowsAsAvailableForOnlinePeople) {
  const auto unset = *AvailabilityOption::fromJson(parse(R"({"id": "offline", "name": "Desconectado", "color": "#000000"})"));
  EXPECT_TRUE(unset.isUnset());
  EXPECT_EQ(unset.shownWhen(true).name, "Disponible");
  EXPECT_EQ(unset.shownWhen(true).color, "#53F745");
  EXPECT_EQ(unset.shownWhen(false).name, "Desconectado");
  AvailabilityOption chosen = unset;
  chosen.updatedAt = 1;
  EXPECT_EQ(chosen.shownWhen(true).id, "offline");
}

TEST(AvailabilityPerson, KeepsOnlineOnlyForBooleans) {
  // The text stops after a comma so that each case can add its own "online" member and closing
  // brace.
  const char* base = R"({"userId": "u", "name": "Ana", "availability": {"id": "a", "name": "b", "color": "#000000"}, )";
  auto text = AvailabilityPerson::fromJson(parse(std::string(base) + R"("online": "true"})"));
  ASSERT_TRUE(text);
  EXPECT_FALSE(text->online);
  // Comparing the optional with false also fails when it is empty, so this tells a stored false
  // from a value that was dropped.
  EXPECT_EQ(AvailabilityPerson::fromJson(parse(std::string(base) + R"("online": false})"))->online, false);
  EXPECT_FALSE(AvailabilityPerson::fromJson(parse(R"({"userId": "u", "name": "Ana", "availability": "a"})")));
}

// Holds several oddities at once: a blank and a numeric assignee, a percentage as progress, a
// numeric checklist id and a checklist entry that is no map.
const char* kTask = R"({"id": "t1", "title": "Informe", "chatId": "c1", "assignees": [" ", "x", 3, " y "],
  "assigneeIds": ["u1"], "progress": 40, "status": "critical", "workflowState": "active", "messageId": "m1",
  "checklist": [{"id": 1, "title": "Uno"}, {"id": "2", "title": "Dos", "isDone": true}, "nada"]})";

TEST(MobileTask, ReadsTheTaskMapAndKeepsIt) {
  auto task = MobileTask::fromJson(parse(kTask));
  ASSERT_TRUE(task);
  EXPECT_EQ(task->chatName, "Chat");
  // Blank texts and values that are not text are dropped, but the texts kept are not trimmed.
  EXPECT_EQ(task->assignees, (std::vector<std::string>{"x", " y "}));
  EXPECT_DOUBLE_EQ(task->progress, 0.4);
  EXPECT_TRUE(task->critical);
  EXPECT_EQ(task->subtasks.size(), 2u);
  EXPECT_EQ(task->subtasks[0].id, "1");
  EXPECT_EQ(task->subtasksDone(), 1);
  EXPECT_EQ(task->messageId(), "m1");
  // raw still holds everything the fields left out, such as the assignee 3 and the entry "nada".
  EXPECT_TRUE(json::deepEqual(task->raw, parse(kTask)));
}

struct Progress {
  Json value;
  double expected;
};

class MobileTaskProgress : public ::testing::TestWithParam<Progress> {};

// Values above 1 are percentages, so 40 gives 0.4, while 1 itself means complete and not one
// percent. 250 becomes 2.5 and is clamped to 1, and -3 is clamped to 0. A text gives 0 here,
// although Milestone refuses it.
TEST_P(MobileTaskProgress, ReadsPercentagesAndClamps) {
  Json map = parse(R"({"id": "t", "title": "t", "chatId": "c"})");
  map["progress"] = GetParam().value;
  EXPECT_DOUBLE_EQ(MobileTask::fromJson(map)->progress, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MobileTaskProgress,
                         ::testing::Values(Progress{0.4, 0.4}, Progress{40, 0.4}, Progress{1, 1.0}, Progress{250, 1.0},
                                           Progress{-3, 0.0}, Progress{"50", 0.0}));

// A numeric id is refused for the task, though a checklist item accepts one. A number in
// assigneeIds also refuses the map, while in assignees it is only dropped.
TEST(MobileTask, RefusesRequiredKeysOfTheWrongKind) {
  for (const char* map : {R"({"title": "t", "chatId": "c"})", R"({"id": 1, "title": "t", "chatId": "c"})",
                          R"({"id": "t", "title": "t", "chatId": "c", "chatName": 5})",
                          R"({"id": "t", "title": "t", "chatId": "c", "assigneeIds": ["u", 2]})",
                          R"({"id": "t", "title": "t", "chatId": "c", "assignees": "Ana"})",
                          R"({"id": "t", "title": "t", "chatId": "c", "checklist": [{"title": 1}]})"})
    EXPECT_FALSE(MobileTask::fromJson(parse(map))) << map;
}

TEST(MobileTask, DerivedCopiesEditTheMapAndLeaveTheOriginalAlone) {
  const MobileTask task = *MobileTask::fromJson(parse(kTask));
  const MobileTask done = task.withSubtaskDone("1", true);
  EXPECT_EQ(done.subtasksDone(), 2);
  // Progress is recomputed from the raw list: two items done out of three entries, since "nada" is
  // counted too.
  EXPECT_DOUBLE_EQ(done.progress, 2.0 / 3.0) << "the item that is no map still counts as an item";
  EXPECT_EQ(task.subtasksDone(), 1);
  EXPECT_EQ(task.raw["progress"], 40);

  // With no items there is nothing to divide by, so the progress read from the map stays at 0.3.
  const MobileTask empty = MobileTask::fromJson(parse(R"({"id": "t", "title": "t", "chatId": "c", "progress": 0.3})"))
                               ->withSubtaskDone("1", true);
  EXPECT_DOUBLE_EQ(empty.progress, 0.3) << "an empty checklist leaves the progress alone";

  const MobileTask moved = task.withWorkflow(TaskWorkflow::pending);
  EXPECT_EQ(moved.workflowState, TaskWorkflow::pending);
  EXPECT_EQ(moved.raw["workflowState"], "pending");
  EXPECT_EQ(task.workflowState, TaskWorkflow::active);
}

TEST(MobileTask, TeamColumnCountsOnlyWhileItMatchesTheTaskState) {
  const MobileTask task = *MobileTask::fromJson(parse(kTask));
  // kTask has no team column, and its state is active. A column for pending therefore does not
  // apply to it, and one without a state takes over the state of the task.
  EXPECT_FALSE(task.columnaDelEquipo());
  EXPECT_FALSE(task.withColumnaDelEquipo(parse(R"({"id": "k", "nombre": "Espera", "estado": "pending"})"))
                   .columnaDelEquipo());
  auto columna = task.withColumnaDelEquipo(parse(R"({"id": "k", "nombre": "Revisión"})")).columnaDelEquipo();
  ASSERT_TRUE(columna);
  EXPECT_EQ(columna->estado, TaskWorkflow::active);
  EXPECT_FALSE(task.withColumnaDelEquipo(Json()).columnaDelEquipo());
}

TEST(MiTablero, ReadsColumnsPlacesAndTheBoardByState) {
  // Column ids and places are both turned into text, so the place 1 matches the column "1". A null
  // place becomes the text "null" and is not dropped.
  auto tablero = MiTablero::fromJson(parse(R"({"columnas": [{"id": 1, "nombre": "Hoy"}, 2],
      "ubicaciones": {"t1": 1, "t2": null}})"));
  ASSERT_TRUE(tablero);
  ASSERT_EQ(tablero->columnas.size(), 1u);
  EXPECT_EQ(tablero->columnas[0].id, "1");
  EXPECT_EQ(tablero->columnas[0].color, "");
  EXPECT_EQ(tablero->ubicaciones.at("t1"), "1");
  EXPECT_EQ(tablero->ubicaciones.at("t2"), "null");
  // A map without "estados" leaves the optional empty, which differs from a board that lists its
  // states.
  EXPECT_FALSE(tablero->estados);
  EXPECT_TRUE(tablero->colocacion.empty());

  auto conEstados = MiTablero::fromJson(parse(R"({"estados": [{"estado": "pending", "columnas": []}],
      "colocacion": {"t1": "base:pending"}})"));
  ASSERT_TRUE(conEstados && conEstados->estados);
  // Only pending is listed, and with no columns, yet each of the three states gets its base
  // column.
  EXPECT_EQ(conEstados->estados->cantidad(), 3u);
  // The wrong kinds inside "estados" refuse the whole board, just as they do in its own keys.
  for (const char* map : {R"({"columnas": {}})", R"({"ubicaciones": []})", R"({"estados": [{"estado": 1}]})",
                          R"({"columnas": [{"nombre": 5}]})"})
    EXPECT_FALSE(MiTablero::fromJson(parse(map))) << map;
}

}  // namespace
}  // namespace zavilo
