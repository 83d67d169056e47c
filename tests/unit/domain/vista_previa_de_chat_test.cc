/*
 * Checks how a chat map's preview fields follow its messages. The tick is read from the last
 * loaded message or, failing that, from the map's own lastMessage keys; another function writes
 * that result back into the map. Deletions and edits are applied in place, and the returned bool
 * tells whether the preview changed. Times decide when the loaded messages are behind the server,
 * so lastMessageAtMs and createdAtMs must be on the same scale.
 */
#include "features/workspace/domain/models/vista_previa_de_chat.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

Json parse(const char* text) { return *json::parse(text); }

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. An expected nullopt means that no tick is shown.
struct TildeCase {
  const char* name;
  const char* chat;
  std::optional<MessageStatus> expected;
};

class TildeDeVistaPrevia : public ::testing::TestWithParam<TildeCase> {};

TEST_P(TildeDeVistaPrevia, ShowsTheTickOfThePreviewedMessage) {
  EXPECT_EQ(tildeDeVistaPrevia(parse(GetParam().chat)), GetParam().expected);
}

// The last loaded message decides unless it is older than lastMessageAtMs and the map states whose
// message is last. So 100 against 900 gives no tick when lastMessageIsMine is false, but
// "delivered" when that key is missing. A pending message wins even when older. With 100.7 against
// 100 the fraction does not count, so memory is current. A last element that is not a map sends
// the choice back to the map's own keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, TildeDeVistaPrevia,
    ::testing::Values(
        TildeCase{"no_messages_uses_the_map",
                  R"({"messages":[],"lastMessageIsMine":true,"lastMessageStatus":"read"})", MessageStatus::read},
        TildeCase{"no_messages_not_mine", R"({"lastMessageIsMine":false,"lastMessageStatus":"read"})", std::nullopt},
        TildeCase{"no_messages_unknown_status_is_sent", R"({"lastMessageIsMine":true})", MessageStatus::sent},
        TildeCase{"pending_copy_wins_over_newer_server_time",
                  R"({"lastMessageAtMs":900,"lastMessageIsMine":false,
                      "messages":[{"id":"1","isMe":true,"status":"pending","createdAtMs":100}]})",
                  MessageStatus::pending},
        TildeCase{"memory_behind_the_server",
                  R"({"lastMessageAtMs":900,"lastMessageIsMine":false,
                      "messages":[{"id":"1","isMe":true,"status":"read","createdAtMs":100}]})",
                  std::nullopt},
        TildeCase{"memory_behind_but_map_silent",
                  R"({"lastMessageAtMs":900,"messages":[{"id":"1","isMe":true,"status":"delivered","createdAtMs":100}]})",
                  MessageStatus::delivered},
        TildeCase{"memory_current", R"({"lastMessageAtMs":100.7,"lastMessageIsMine":false,
                      "messages":[{"id":"1","isMe":true,"status":"delivered","createdAtMs":100}]})",
                  MessageStatus::delivered},
        TildeCase{"own_system_notice", R"({"messages":[{"isMe":true,"type":"system","status":"read"}]})", std::nullopt},
        TildeCase{"own_deleted", R"({"messages":[{"isMe":true,"deleted":true,"status":"read"}]})", std::nullopt},
        TildeCase{"someone_elses", R"({"messages":[{"isMe":false,"status":"read"}]})", std::nullopt},
        TildeCase{"last_element_not_a_map", R"({"messages":[{"isMe":true},7],"lastMessageIsMine":true,
                      "lastMessageStatus":"failed"})",
                  MessageStatus::failed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnotarTildeDeVistaPrevia, WritesTheNewestMessagesTick) {
  Json chat = parse(R"({"lastMessageStatus":"read","messages":[{"id":"m1","isMe":true,"type":"system"}]})");
  anotarTildeDeVistaPrevia(chat);
  // One's own system notice carries no tick, so lastMessageIsMine becomes false and the old "read"
  // status is removed, not left to describe another message.
  EXPECT_EQ(json::dump(chat), json::dump(parse(R"({"messages":[{"id":"m1","isMe":true,"type":"system"}],
                                                   "lastMessageIsMine":false,"lastMessageId":"m1"})")));

  Json own = parse(R"({"lastMessageIsMine":false,"messages":[{"id":"m2","isMe":true,"status":"delivered"}]})");
  anotarTildeDeVistaPrevia(own);
  EXPECT_EQ(own["lastMessageIsMine"], true);
  EXPECT_EQ(own["lastMessageId"], "m2");
  EXPECT_EQ(own["lastMessageStatus"], "delivered");

  Json behind = parse(R"({"lastMessageAtMs":900,"messages":[{"id":"m3","isMe":true,"createdAtMs":5}]})");
  const Json before = behind;
  anotarTildeDeVistaPrevia(behind);
  // The loaded message has time 5 and the server's last one 900, so the map must stay exactly as
  // it was; writing here would replace newer data with older.
  EXPECT_EQ(behind, before);
}

TEST(AplicarBorradoAVistaPrevia, ReplacesThePreviewOfTheDeletedLastMessage) {
  Json chat = parse(R"({"lastMessage":"hola","lastMessageIsMine":true,"lastMessageStatus":"read",
                        "lastMessageAtMs":500,"messages":[{"id":"m1"}]})");
  const Json deleted = parse(R"({"id":"m1","deleted":true,"isMe":true,"createdAtMs":500})");
  EXPECT_TRUE(aplicarBorradoAVistaPrevia(chat, deleted));
  // The tick goes away with the text: lastMessageIsMine turns false and the status is removed. The
  // time stays, so the chat keeps its place in time.
  EXPECT_EQ(json::dump(chat), json::dump(parse(R"({"lastMessage":"Eliminaste este mensaje","lastMessageIsMine":false,
                                                   "lastMessageAtMs":500,"messages":[{"id":"m1"}]})")));
  // Applying the same deletion twice is harmless, and the false result says that nothing changed
  // the second time.
  EXPECT_FALSE(aplicarBorradoAVistaPrevia(chat, deleted));

  // Neither the id nor the time fits: m0 is not the loaded m1, and 499 is before 500.
  const Json older = parse(R"({"id":"m0","deleted":true,"createdAtMs":499})");
  EXPECT_FALSE(aplicarBorradoAVistaPrevia(chat, older));
  EXPECT_EQ(chat["lastMessage"], "Eliminaste este mensaje");

  // With no loaded messages the match goes by lastMessageId. The deleted message does not say
  // isMe, so the wording is the impersonal one.
  Json byServerId = parse(R"({"lastMessage":"chau","lastMessageId":"m7","messages":[]})");
  EXPECT_TRUE(aplicarBorradoAVistaPrevia(byServerId, parse(R"({"id":"m7","deleted":true})")));
  EXPECT_EQ(byServerId["lastMessage"], "Se eliminó este mensaje");
  EXPECT_FALSE(aplicarBorradoAVistaPrevia(byServerId, parse(R"({"id":"m7","deleted":"true"})")));
}

TEST(AplicarEdicionAVistaPrevia, PutsTheNewTextOfTheLastTextMessage) {
  Json chat = parse(R"({"lastMessage":"hola","lastMessageId":"m9","messages":[{"id":"m1"}]})");
  // The cases run in order on the same chat. "same text" needs the preview to be still "hola", so
  // the one case that changes it must stay last.
  const struct {
    const char* name;
    const char* message;
    bool changed;
  } cases[] = {
      {"photo caption", R"({"id":"m1","edited":true,"type":"image","text":"playa"})", false},
      {"not edited", R"({"id":"m1","text":"nuevo"})", false},
      {"deleted", R"({"id":"m1","edited":true,"deleted":true,"text":"nuevo"})", false},
      {"text not a text", R"({"id":"m1","edited":true,"text":5})", false},
      {"server id is not consulted", R"({"id":"m9","edited":true,"text":"nuevo"})", false},
      {"same text", R"({"id":"m1","edited":true,"text":"hola"})", false},
      {"last in memory", R"({"id":"m1","edited":true,"type":"user","text":"hola!"})", true},
  };
  for (const auto& c : cases) EXPECT_EQ(aplicarEdicionAVistaPrevia(chat, parse(c.message)), c.changed) << c.name;
  EXPECT_EQ(chat["lastMessage"], "hola!");

  // With no messages and no ids only the time is left to go by: 99 is before 100 and is refused,
  // while an equal time is taken as the last message.
  Json timed = parse(R"({"lastMessage":"a","lastMessageAtMs":100})");
  EXPECT_FALSE(aplicarEdicionAVistaPrevia(timed, parse(R"({"edited":true,"text":"b","createdAtMs":99})")));
  EXPECT_TRUE(aplicarEdicionAVistaPrevia(timed, parse(R"({"edited":true,"text":"b","createdAtMs":100})")));
}

}  // namespace
}  // namespace zavilo
