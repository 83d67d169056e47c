/*
 * Pins down the built-in demo data: chats, group messages, tasks, contacts and the sticker list.
 * The raw maps are read through the json helpers, and the group's messages and tasks are also
 * turned into records with fromMap, so a map the app could not read back fails here. The expected
 * values sit in tables matched by position, which makes the order of chats and tasks part of what
 * is checked. The data functions are called anew in each test, and one test proves that changing a
 * result leaves later calls untouched.
 */
#include "features/workspace/data/mock_workspace_data.h"

#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "features/workspace/data/sticker_pack.h"
#include "features/workspace/domain/models/message.h"
#include "features/workspace/domain/models/milestone.h"

namespace zavilo {
namespace {

TEST(MockWorkspaceData, TheThreeDemoChats) {
  struct Expected {
    std::string id;
    bool isGroup;
    std::int64_t unread;
    std::string lastMessageTime;
    std::size_t messages;
  };
  // Matched by index with the chats, so reordering the demo chats breaks this test even when their
  // contents stay the same.
  const Expected expected[] = {
      {"1", true, 0, "10:35 AM", 4},
      {"2", false, 2, "Ayer", 1},
      {"3", false, 0, "Lunes", 1},
  };
  auto chats = MockWorkspaceData::chats();
  ASSERT_EQ(chats.size(), 3u);
  for (std::size_t i = 0; i < chats.size(); ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(json::text(chats[i], "id"), expected[i].id);
    EXPECT_EQ(json::flag(chats[i], "isGroup"), expected[i].isGroup);
    EXPECT_EQ(json::integer(chats[i], "unreadCount"), expected[i].unread);
    EXPECT_EQ(json::text(chats[i], "lastMessageTime"), expected[i].lastMessageTime);
    const auto& messages = json::list(chats[i], "messages");
    // Must stop the test on a mismatch: every expected count is at least 1, so past this point
    // back() has an element to return.
    ASSERT_EQ(messages.size(), expected[i].messages);
    // The preview is the text of the last message.
    EXPECT_EQ(json::text(chats[i], "lastMessage"), json::text(messages.back(), "text"));
  }
  EXPECT_EQ(json::text(chats[0], "name"), "Workspace Alpha");
  for (int i : {1, 2}) {
    const auto& only = json::list(chats[i], "messages")[0];
    EXPECT_EQ(Message::fromMap(only).type, MessageType::user);
    EXPECT_FALSE(json::flag(only, "isMe"));
  }
}

TEST(MockWorkspaceData, TheGroupMessagesReadBackThroughTheRecords) {
  // Copies the chat out of the temporary vector, which is gone at the end of this statement, so
  // the loop below can walk the list inside it.
  const auto group = MockWorkspaceData::chats()[0];
  std::vector<Message> messages;
  for (const auto& map : json::list(group, "messages")) messages.push_back(Message::fromMap(map));
  ASSERT_EQ(messages.size(), 4u);

  EXPECT_EQ(messages[0].id, "1");
  EXPECT_EQ(messages[0].type, MessageType::system);
  EXPECT_EQ(messages[0].sender, "Sistema");

  EXPECT_EQ(messages[1].id, "encuesta-demo");
  // Stops here when the poll is missing, since the next line dereferences it.
  ASSERT_TRUE(messages[1].poll);
  const auto& poll = *messages[1].poll;
  std::vector<std::string> optionIds;
  std::vector<std::int64_t> counts;
  std::size_t voters = 0;
  for (const auto& option : poll.options) {
    optionIds.push_back(option.id);
    counts.push_back(option.count);
    // Adds up the voter lists of the options, to be held against the stated counts: 2 + 1 + 0 must
    // give the same 3 as totalVoters.
    voters += option.voters.size();
  }
  EXPECT_EQ(optionIds, (std::vector<std::string>{"demo-jueves", "demo-viernes", "demo-lunes"}));
  EXPECT_EQ(counts, (std::vector<std::int64_t>{2, 1, 0}));
  EXPECT_EQ(voters, 3u);
  EXPECT_EQ(poll.totalVoters, 3);
  EXPECT_TRUE(poll.myVotes.empty());
  // One check covers four settings: the demo poll is single-choice, shows its voters, is open and
  // has no closing time.
  EXPECT_FALSE(poll.multiple || poll.hideVoters || poll.closed || poll.closesAtMs);

  EXPECT_EQ(messages[2].id, "2");
  // Fails only for a true flag; a false or unset one passes.
  EXPECT_NE(messages[2].isMe, true);
  EXPECT_EQ(messages[3].id, "3");
  EXPECT_EQ(messages[3].sender, "Tú");
  EXPECT_EQ(messages[3].isMe, true);
  // The demo messages carry display times only, so no record may end up with a creation timestamp.
  for (const auto& message : messages) EXPECT_FALSE(message.createdAtMs) << message.id;
}

TEST(MockWorkspaceData, TheGroupTasks) {
  struct Expected {
    MilestoneStatus status;
    double progress;
    std::string dueDate;
    std::size_t subtasks;
    std::size_t done;
  };
  // Progress is a stored value, not one worked out from the checklist: 2 of 3 subtasks done goes
  // with 0.75, and 1 of 3 with 0.3.
  const Expected expected[] = {
      {MilestoneStatus::critical, 0.75, "Hoy, 18:00", 3, 2},
      {MilestoneStatus::active, 0.3, "Mañana", 3, 1},
      {MilestoneStatus::completed, 1.0, "21 Jun", 2, 2},
  };
  const auto group = MockWorkspaceData::chats()[0];
  std::vector<Milestone> tasks;
  for (const auto& map : json::list(group, "milestones")) {
    auto task = Milestone::fromMap(map);
    // A map can fail to give a task, so the result is tested before it is dereferenced.
    ASSERT_TRUE(task);
    tasks.push_back(*task);
  }
  ASSERT_EQ(tasks.size(), 3u);
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tasks[i].status, expected[i].status);
    EXPECT_DOUBLE_EQ(tasks[i].progress, expected[i].progress);
    EXPECT_EQ(tasks[i].dueDate, expected[i].dueDate);
    EXPECT_EQ(tasks[i].checklist.size(), expected[i].subtasks);
    std::size_t done = 0;
    for (const auto& item : tasks[i].checklist) done += item.isDone ? 1 : 0;
    EXPECT_EQ(done, expected[i].done);
    EXPECT_FALSE(tasks[i].title.empty());
    EXPECT_FALSE(tasks[i].assignees.empty());
    EXPECT_FALSE(tasks[i].activityLog.empty());
    EXPECT_TRUE(tasks[i].attachments.empty());
  }
  // The link between the two tasks is the title text, so renaming the first demo task means
  // changing derivedFrom in the second.
  EXPECT_EQ(tasks[1].derivedFrom, tasks[0].title);
}

// Edits the returned maps at the top level and inside a nested list, then asks again: data shared
// between calls would show the edits in the second answer.
TEST(MockWorkspaceData, EveryCallHandsOutFreshMaps) {
  auto first = MockWorkspaceData::chats();
  first[0]["name"] = "Cambiado";
  first[0]["messages"].clear();
  auto contacts = MockWorkspaceData::contacts();
  contacts[0]["name"] = "Otro";
  EXPECT_EQ(json::text(MockWorkspaceData::chats()[0], "name"), "Workspace Alpha");
  EXPECT_EQ(json::list(MockWorkspaceData::chats()[0], "messages").size(), 4u);
  EXPECT_NE(json::text(MockWorkspaceData::contacts()[0], "name"), "Otro");
}

TEST(MockWorkspaceData, MessageIdsAreUniqueAcrossChats) {
  std::set<std::string> ids;
  std::size_t count = 0;
  for (const auto& chat : MockWorkspaceData::chats()) {
    for (const auto& message : json::list(chat, "messages")) {
      ids.insert(json::text(message, "id"));
      ++count;
    }
  }
  // The set drops repeats, so the sizes match only when no id occurs twice; with the demo chats
  // that is 4 + 1 + 1 = 6 ids.
  EXPECT_EQ(ids.size(), count);
}

TEST(MockWorkspaceData, EightContactsWithInternationalPhones) {
  // Needs a plus, a digit and then at least six more digits, spaces or hyphens up to the end of
  // the text. "+34 600" fails, with only five characters after the first digit.
  const std::regex international(R"(\+\d[\d -]{6,})");
  auto contacts = MockWorkspaceData::contacts();
  ASSERT_EQ(contacts.size(), 8u);
  for (const auto& contact : contacts) {
    // Exactly the three fields read below, so a field added to the contacts has to be added here
    // too.
    EXPECT_EQ(contact.size(), 3u);
    EXPECT_FALSE(json::text(contact, "name").empty());
    EXPECT_TRUE(std::regex_match(json::text(contact, "phone"), international)) << contact.dump();
    EXPECT_FALSE(json::text(contact, "info").empty());
  }
}

TEST(StickerPack, TwentyFourNamesWithTheirAssetPaths) {
  // Counts distinct names, because the set drops repeats: a name listed twice in place of another
  // would give 23.
  EXPECT_EQ(std::set<std::string_view>(kStickersDelPack.begin(), kStickersDelPack.end()).size(), 24u);
  EXPECT_EQ(kStickersDelPack.front(), "aplausos");
  EXPECT_EQ(kStickersDelPack.back(), "risa");
  EXPECT_EQ(rutaDelPack("pulgar-arriba"), "assets/stickers/twemoji/pulgar-arriba.png");
}

}  // namespace
}  // namespace zavilo
