/*
 * Checks how Milestone and MilestoneLabel are read from JSON maps and how a Milestone is written
 * back. fromMap gives an empty optional when a key holds a value of the wrong kind, and otherwise
 * fills in defaults. The tests compare the dumped text of toMap, which fixes the key order and
 * number format as well as the values.
 */
#include "features/workspace/domain/models/milestone.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

// The optional is dereferenced unchecked, so the text has to be valid JSON; cases meant to be
// refused must be well formed and wrong only in their kinds.
Json parse(std::string_view text) { return *json::parse(text); }

TEST(Milestone, EmptyMapReadsWithDefaultsAndWritesOnlyTheFixedKeys) {
  auto task = Milestone::fromMap(Json::object());
  ASSERT_TRUE(task);
  EXPECT_EQ(task->title, "");
  EXPECT_EQ(task->progress, 0.0);
  EXPECT_EQ(task->status, MilestoneStatus::active);
  EXPECT_FALSE(task->workflowState);
  EXPECT_FALSE(task->closed);
  // Optional keys such as dueAt, notes and closed are left out when unset, but derivedFrom is
  // written as null.
  EXPECT_EQ(json::dump(task->toMap()),
            R"({"title":"","dueDate":"","progress":0.0,"status":"active","assignees":[],"derivedFrom":null,)"
            R"("checklist":[],"activityLog":[],"attachments":[]})");
}

TEST(Milestone, ReadsEveryKeyAndWritesItBackInOrder) {
  // The values are uneven on purpose: fractions where whole numbers are kept, an integer progress,
  // an unknown state, mixed assignees, a checklist item that is no map, and a key the record does
  // not know.
  const Json map = parse(R"({
    "title": "Informe", "dueDate": "Hoy, 18:00", "dueAt": 1700000000000.9, "dueHasTime": true, "progress": 1,
    "status": "completed", "workflowState": "raro", "assignees": [3, "Ana", null], "derivedFrom": "Otro",
    "notes": "Notas", "checklist": ["texto", {"id": "s1", "title": "Uno", "isDone": true}],
    "activityLog": [{"user": "Ana", "details": "creó", "time": "Ahora", "createdAtMs": 5}],
    "attachments": [{"name": "a.pdf", "duration": 12.5}], "messageId": "m1", "id": "t1", "labelId": "l1",
    "position": 3.7, "closed": true, "resolution": "completed", "extra": 1})");
  auto task = Milestone::fromMap(map);
  ASSERT_TRUE(task);
  // Fractions are cut off, not rounded: 1700000000000.9 loses its .9, and below 12.5 gives 12 and
  // 3.7 gives 3.
  EXPECT_EQ(task->dueAt, 1700000000000);
  EXPECT_EQ(task->progress, 1.0);
  EXPECT_EQ(task->status, MilestoneStatus::completed);
  EXPECT_EQ(task->workflowState, TaskWorkflow::active) << "an unknown state text is the active state";
  // Assignees of other kinds are turned into text, null included, so no entry is lost.
  EXPECT_EQ(task->assignees, (std::vector<std::string>{"3", "Ana", "null"}));
  // The bare string "texto" is skipped and only the map becomes an item.
  ASSERT_EQ(task->checklist.size(), 1u);
  EXPECT_TRUE(task->checklist[0].isDone);
  EXPECT_EQ(task->attachments[0].type, "archivo");
  EXPECT_EQ(task->attachments[0].duration, 12);
  EXPECT_EQ(task->position, 3);
  // The unknown key "extra" is not carried over, and defaults such as the attachment type now
  // appear in the output.
  EXPECT_EQ(json::dump(task->toMap()),
            R"({"title":"Informe","dueDate":"Hoy, 18:00","dueAt":1700000000000,"dueHasTime":true,"progress":1.0,)"
            R"("status":"completed","workflowState":"active","assignees":["3","Ana","null"],"derivedFrom":"Otro",)"
            R"("notes":"Notas","checklist":[{"id":"s1","title":"Uno","isDone":true,"assignee":null}],)"
            R"("activityLog":[{"user":"Ana","details":"creó","time":"Ahora","createdAtMs":5}],)"
            R"("attachments":[{"type":"archivo","name":"a.pdf","date":"","duration":12,"path":null}],)"
            R"("messageId":"m1","id":"t1","labelId":"l1","position":3,"closed":true,"resolution":"completed"})");
  // Reading the written form again changes nothing, so the adjustments above happen once and do
  // not pile up.
  EXPECT_EQ(json::dump(Milestone::fromMap(task->toMap())->toMap()), json::dump(task->toMap()));
}

TEST(Milestone, StatusAndWorkflowReadTheirTexts) {
  EXPECT_EQ(Milestone::fromMap(parse(R"({"status": "critical"})"))->status, MilestoneStatus::critical);
  // Codes are case sensitive, and a status that is not recognised falls back to active.
  EXPECT_EQ(Milestone::fromMap(parse(R"({"status": "Critical"})"))->status, MilestoneStatus::active);
  EXPECT_EQ(Milestone::fromMap(parse(R"({"workflowState": "completed"})"))->workflowState, TaskWorkflow::completed);
  // Null leaves the state unset, unlike an unknown text, which sets it to active.
  EXPECT_FALSE(Milestone::fromMap(parse(R"({"workflowState": null})"))->workflowState);
}

// A list key holding something other than a list reads as an empty list and keeps the task
// readable; wrong kinds inside the items of a real list are treated more strictly.
TEST(Milestone, ListKeysOfAnotherKindReadAsEmpty) {
  auto task = Milestone::fromMap(parse(R"({"assignees": "Ana", "checklist": {}, "activityLog": 3, "attachments": null})"));
  ASSERT_TRUE(task);
  EXPECT_TRUE(task->assignees.empty());
  EXPECT_TRUE(task->checklist.empty());
}

class MilestoneWrongKind : public ::testing::TestWithParam<const char*> {};

// One bad value refuses the whole task, even deep in a checklist, activity or attachment item.
// There is no conversion between kinds: "1" is not a number, true is not a position and "true" is
// not a flag.
TEST_P(MilestoneWrongKind, MakesTheTaskUnreadable) { EXPECT_FALSE(Milestone::fromMap(parse(GetParam()))); }

INSTANTIATE_TEST_SUITE_P(Cases, MilestoneWrongKind,
                         ::testing::Values(R"({"title": 5})", R"({"dueDate": []})", R"({"status": 1})",
                                           R"({"workflowState": false})", R"({"derivedFrom": {}})",
                                           R"({"dueAt": "1"})", R"({"position": true})", R"({"progress": "0.5"})",
                                           R"({"dueHasTime": "true"})", R"({"id": 5})",
                                           R"({"checklist": [{"isDone": "yes"}]})",
                                           R"({"checklist": [{"assignee": 1}]})",
                                           R"({"activityLog": [{"user": 3}]})",
                                           R"({"attachments": [{"type": null, "size": 12}]})",
                                           R"({"attachments": [{"duration": "3"}]})"));

// Null takes the default here, 0.0 or false, where a text in the same key would refuse the task.
TEST(Milestone, NullCountsAsAbsentForProgressAndFlags) {
  auto task = Milestone::fromMap(parse(R"({"progress": null, "checklist": [{"isDone": null, "title": null}]})"));
  ASSERT_TRUE(task);
  EXPECT_EQ(task->progress, 0.0);
  EXPECT_FALSE(task->checklist[0].isDone);
}

TEST(MilestoneLabel, ReadsItsPositionAsAWholeNumber) {
  auto label = MilestoneLabel::fromMap(parse(R"({"id": "l", "name": "Diseño", "color": "#ff0000", "position": 2.9})"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->position, 2);
  EXPECT_EQ(label->color, "#ff0000");
  // A missing position is 0, so an empty map still gives a label.
  EXPECT_EQ(MilestoneLabel::fromMap(Json::object())->position, 0);
  EXPECT_FALSE(MilestoneLabel::fromMap(parse(R"({"color": 1})")));
}

}  // namespace
}  // namespace zavilo
