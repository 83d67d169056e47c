/*
 * Checks how a chat moves between its map and its record: reading a list row with defaults,
 * computing the signature that tells whether a row must be drawn again, and writing the full map.
 * Reading is strict about types but does not fail on a wrong one, and the signature follows the
 * same reading for the unread mark.
 */
#include "features/workspace/domain/models/chat.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

// Dereferences the result without a check, so the texts passed in must be valid JSON.
Json parse(const char* text) { return *json::parse(text); }

TEST(Chat, ResumenReadsTheRowWithDefaults) {
  Json map = parse(R"({"id":"c1","isGroup":true,"unreadCount":3.9,"lastMessage":"hola",
    "lastMessageAtMs":1700000000000.5,"lastMessageIsMine":true,"lastMessageStatus":"delivered","isMuted":true,
    "pinnedAt":12,"markedUnread":"true","equipoColor":"#ff8800","visita":true,"milestones":[{"id":"t1"}],
    "messages":[]})");
  // These three bytes encode half of a surrogate pair, which is not valid UTF-8; reading turns
  // them into a single U+FFFD.
  map["name"] = "Equipo \xED\xA0\xBD";
  const Chat chat = Chat::resumen(map);
  EXPECT_EQ(chat.id, "c1");
  EXPECT_EQ(chat.name, "Equipo \xEF\xBF\xBD");
  EXPECT_TRUE(chat.isGroup);
  // Fractions are cut off, not rounded: 3.9 gives 3, and the timestamp loses its .5.
  EXPECT_EQ(chat.unreadCount, 3);
  EXPECT_EQ(chat.lastMessage, "hola");
  EXPECT_EQ(chat.lastMessageTime, "");
  EXPECT_EQ(chat.lastMessageAtMs, 1700000000000);
  EXPECT_EQ(chat.lastMessageStatus, MessageStatus::delivered);
  EXPECT_EQ(chat.isBroadcast, std::nullopt);
  EXPECT_EQ(chat.isMuted, true);
  EXPECT_EQ(chat.pinnedAt, 12);
  EXPECT_EQ(chat.archivedAt, std::nullopt);
  EXPECT_FALSE(chat.markedUnread);
  EXPECT_EQ(chat.equipoColor, "#ff8800");
  EXPECT_TRUE(chat.visita);
  // The row leaves out tasks and messages, even though the map holds one milestone.
  EXPECT_TRUE(chat.milestones.empty());
  EXPECT_TRUE(chat.messages.empty());

  // A field of the wrong type counts as missing: "7" is not parsed as a number, and optional
  // fields stay unset.
  const Chat odd = Chat::resumen(parse(R"({"id":5,"name":["x"],"unreadCount":"7","isMuted":"true","avatarUrl":1})"));
  EXPECT_EQ(odd.id, "");
  EXPECT_EQ(odd.name, "");
  EXPECT_EQ(odd.unreadCount, 0);
  EXPECT_EQ(odd.isMuted, std::nullopt);
  EXPECT_EQ(odd.avatarUrl, std::nullopt);
}

TEST(Chat, RowSignatureIgnoresTheTickButNotWhatTheRowDraws) {
  const Json base = parse(R"({"id":"c1","name":"Ana","unreadCount":1,"lastMessageStatus":"sent","lastMessageAtMs":5})");
  Json otherTick = base;
  otherTick["lastMessageStatus"] = "read";
  EXPECT_EQ(Chat::firmaDeFila(base), Chat::firmaDeFila(otherTick));

  Json sameNumber = base;
  // A whole number written as a real must not cause a redraw.
  sameNumber["lastMessageAtMs"] = 5.0;
  EXPECT_EQ(Chat::firmaDeFila(base), Chat::firmaDeFila(sameNumber));

  const char* drawn[] = {"name", "unreadCount", "lastMessage", "isMuted", "pinnedAt", "equipoColor"};
  for (const char* key : drawn) {
    Json changed = base;
    changed[key] = "otro";
    EXPECT_NE(Chat::firmaDeFila(base), Chat::firmaDeFila(changed)) << key;
  }
  Json marked = base;
  marked["markedUnread"] = true;
  EXPECT_NE(Chat::firmaDeFila(base), Chat::firmaDeFila(marked));
  // Only a real true marks the chat as unread, so the text "true" signs like the base row without
  // the key.
  marked["markedUnread"] = "true";
  EXPECT_EQ(Chat::firmaDeFila(base), Chat::firmaDeFila(marked));
}

TEST(Chat, ToMapWritesTheDemoChat) {
  Chat chat;
  chat.id = "c1";
  chat.name = "Ana";
  chat.lastMessage = "hola";
  chat.lastMessageAtMs = 9;
  chat.isMuted = false;
  chat.visita = true;
  chat.messages.push_back(Message::fromMap(parse(R"({"id":"m1","text":"hola"})")));
  // Comparing the text fixes the key order as well. Unset optional fields are left out, while
  // isMuted is written because it was set, even to false.
  EXPECT_EQ(json::dump(chat.toMap()),
            R"({"id":"c1","name":"Ana","isGroup":false,"unreadCount":0,"lastMessage":"hola","lastMessageTime":"",)"
            R"("lastMessageAtMs":9,"milestones":[],"messages":[{"id":"m1","sender":"","text":"hola","type":"user",)"
            R"("time":""}],"isMuted":false,"visita":true})");
}

}  // namespace
}  // namespace zavilo
