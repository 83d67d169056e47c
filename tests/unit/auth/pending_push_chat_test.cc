/*
 * Checks what a push notice leaves behind in the pending chat and message ids, and how a chat is
 * looked up in a list that may be stale. The fixture resets both ids before it listens, so each
 * test starts from null and hears only its own changes. The parameterised test hands the look-up a
 * getter and a refresh that replaces the list, then compares the answer and the number of
 * refreshes.
 */
#include "features/auth/data/pending_push_chat.h"

#include <gtest/gtest.h>

#include "support/task_outcome.h"

namespace zavilo {
namespace {

using testing::watch;

class PendingPushChatTest : public ::testing::Test {
 protected:
  PendingPushChatTest() {
    pendingPushChatId().setValue(std::nullopt);
    pendingPushMessageId().setValue(std::nullopt);
    connection_ = pendingPushChatId().addListener([this] { heard_.push_back(pendingPushChatId().value()); });
  }

  std::vector<std::optional<std::string>> heard_;
  // Declared after heard_, so it is destroyed before the vector its listener writes to.
  ScopedConnection connection_;
};

TEST_F(PendingPushChatTest, AnEmptyChatIdChangesNothing) {
  pendingPushMessageId().setValue("m-1");
  abrirDesdeAviso("", std::string("m-2"));
  EXPECT_TRUE(heard_.empty());
  EXPECT_EQ(pendingPushMessageId().value(), "m-1");
}

TEST_F(PendingPushChatTest, AnEmptyMessageIdLeavesNoMessage) {
  pendingPushMessageId().setValue("m-1");
  abrirDesdeAviso("c-1", std::string(""));
  EXPECT_EQ(pendingPushChatId().value(), "c-1");
  EXPECT_EQ(pendingPushMessageId().value(), std::nullopt);
  abrirDesdeAviso("c-2", std::string("m-9"));
  EXPECT_EQ(pendingPushMessageId().value(), "m-9");
}

TEST_F(PendingPushChatTest, TheSameChatTwiceIsHeardTwice) {
  abrirDesdeAviso("c-1");
  abrirDesdeAviso("c-1");
  // The null between the two equal ids is what makes the second one a change that listeners hear.
  EXPECT_EQ(heard_, (std::vector<std::optional<std::string>>{"c-1", std::nullopt, "c-1"}));
}

struct ListCase {
  const char* name;
  std::vector<Json> before;
  std::vector<Json> afterRefresh;
  bool refreshFails;
  bool expected;
  int refreshes;
};

class ChatEstaEnLaListaTest : public ::testing::TestWithParam<ListCase> {};

// Counts the call before it can throw, so a failed refresh still counts as one and leaves the list
// untouched.
Task<> refreshInto(std::vector<Json>& chats, std::vector<Json> fresh, bool fails, int& calls) {
  ++calls;
  if (fails) throw std::runtime_error("sin conexión");
  chats = std::move(fresh);
  co_return;
}

TEST_P(ChatEstaEnLaListaTest, LooksOnceMoreAfterARefresh) {
  const ListCase& c = GetParam();
  std::vector<Json> chats = c.before;
  int refreshes = 0;
  auto outcome = watch(chatEstaEnLaLista([&]() -> const std::vector<Json>& { return chats; }, "c-1",
                                         [&] { return refreshInto(chats, c.afterRefresh, c.refreshFails, refreshes); }));
  ASSERT_TRUE(outcome->done);
  // Holds for RefreshFails too: the failed refresh must end as a plain false, not as an error.
  EXPECT_FALSE(outcome->error);
  EXPECT_EQ(outcome->value, c.expected);
  EXPECT_EQ(refreshes, c.refreshes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChatEstaEnLaListaTest,
    ::testing::Values(ListCase{"AlreadyThere", {Json{{"id", "c-1"}}}, {}, false, true, 0},
                      ListCase{"ThereAfterRefresh", {Json{{"id", "c-2"}}}, {Json{{"id", "c-1"}}}, false, true, 1},
                      ListCase{"StillMissing", {Json{{"id", "c-2"}}}, {Json{{"id", "c-2"}}}, false, false, 1},
                      ListCase{"RefreshFails", {}, {Json{{"id", "c-1"}}}, true, false, 1},
                      ListCase{"IdOfAnotherKindDoesNotCount", {Json{{"id", 1}}, Json("c-1")}, {}, false, false, 1}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zavilo
