/*
 * Checks how a message sent from here is tied to the copy that the server returns, on plain JSON
 * without a controller, clock or socket. RegistroDeConfirmados remembers which server id each
 * temporary id received and is bounded, dropping its oldest entry. esLaCopiaDelServer compares the
 * content of two messages, and reconciliarPendientes works on a whole chat, where ids and times
 * also decide. It changes the chat it is given, reports through its return value whether it did,
 * and hands each confirmed pair to an optional callback.
 */
#include "features/workspace/presentation/controllers/confirmacion_de_envios.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zavilo {
namespace {

// The loop includes 500, so it notes 501 entries, t0 to t500. One has to go, and t1 becomes the
// oldest.
TEST(RegistroDeConfirmados, The501stConfirmationEvictsTheFirst) {
  RegistroDeConfirmados registro;
  for (int i = 0; i <= 500; ++i) registro.anotar("t" + std::to_string(i), "s" + std::to_string(i));
  EXPECT_EQ(registro.size(), 500u);
  EXPECT_FALSE(registro.contiene("t0"));
  EXPECT_TRUE(registro.contiene("t1"));
  EXPECT_EQ(registro.servidorDe("t500"), "s500");
}

TEST(RegistroDeConfirmados, NotingAgainMovesToTheNewestPlace) {
  RegistroDeConfirmados registro;
  for (int i = 0; i < 500; ++i) registro.anotar("t" + std::to_string(i), "s");
  // The registry is full and t0 is its oldest entry. Noting it again must replace its value and
  // also renew its place; otherwise the next line would evict t0 instead of t1.
  registro.anotar("t0", "otro");
  registro.anotar("nuevo", "s");
  EXPECT_TRUE(registro.contiene("t0"));
  EXPECT_EQ(registro.servidorDe("t0"), "otro");
  EXPECT_FALSE(registro.contiene("t1"));
}

struct MatchCase {
  const char* name;
  Json local;
  Json server;
  bool expected;
  // GoogleTest finds this through the argument type and prints the case name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }
};

class EsLaCopiaDelServer : public ::testing::TestWithParam<MatchCase> {};

TEST_P(EsLaCopiaDelServer, Matches) {
  EXPECT_EQ(esLaCopiaDelServer(GetParam().local, GetParam().server), GetParam().expected);
}

// The server copy must be mine and have the same kind, where a missing type counts as user. Text
// is compared exactly, without trimming, and two empty texts prove nothing. For media, a relative
// path matches an absolute address with the same path, but a missing address matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, EsLaCopiaDelServer,
    ::testing::Values(
        MatchCase{"same_text_mine", Json{{"text", "hola"}}, Json{{"text", "hola"}, {"isMe", true}}, true},
        MatchCase{"not_mine", Json{{"text", "hola"}}, Json{{"text", "hola"}, {"isMe", false}}, false},
        MatchCase{"trailing_blank_differs", Json{{"text", "hola"}}, Json{{"text", "hola "}, {"isMe", true}}, false},
        MatchCase{"absent_type_is_user", Json{{"text", "a"}, {"type", "user"}}, Json{{"text", "a"}, {"isMe", true}},
                  true},
        MatchCase{"kinds_differ", Json{{"text", "a"}, {"type", "image"}}, Json{{"text", "a"}, {"isMe", true}}, false},
        MatchCase{"empty_text_never", Json{{"text", ""}}, Json{{"text", ""}, {"isMe", true}}, false},
        MatchCase{"relative_media_against_absolute", Json{{"type", "image"}, {"mediaUrl", "/media/a.jpg"}},
                  Json{{"type", "image"}, {"isMe", true}, {"mediaUrl", "https://x.example/media/a.jpg"}}, true},
        MatchCase{"media_against_none", Json{{"type", "image"}, {"mediaUrl", "/media/a.jpg"}},
                  Json{{"type", "image"}, {"isMe", true}}, false},
        MatchCase{"other_media", Json{{"type", "image"}, {"mediaUrl", "/media/a.jpg"}},
                  Json{{"type", "image"}, {"isMe", true}, {"mediaUrl", "/media/b.jpg"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The message is mine and has no type, so it counts as user text in the comparison.
Json message(const std::string& id, std::int64_t at, const std::string& status, const std::string& text) {
  return Json{{"id", id}, {"createdAtMs", at}, {"status", status}, {"text", text}, {"isMe", true}};
}

TEST(ReconciliarPendientes, PendingCopyAndServerCopyLeaveOne) {
  Json chat{{"messages", Json::array({message("s1", 100, "read", "antes"), message("1700", 200, "pending", "hola")})}};
  std::vector<std::pair<std::string, std::string>> confirmed;
  // The server's time, 150, is earlier than the local 200 but later than the confirmed message at
  // 100, so it is still accepted as the copy. The server copy takes the pending one's place and
  // the list stays at two.
  const bool changed = reconciliarPendientes(chat, {message("s2", 150, "sent", "hola")},
                                             [&](const std::string& temp, const Json& server) {
                                               confirmed.emplace_back(temp, json::text(server, "id"));
                                             });
  EXPECT_TRUE(changed);
  ASSERT_EQ(chat["messages"].size(), 2u);
  EXPECT_EQ(json::text(chat["messages"][1], "id"), "s2");
  EXPECT_EQ(confirmed, (std::vector<std::pair<std::string, std::string>>{{"1700", "s2"}}));
}

TEST(ReconciliarPendientes, AnOlderSendWithTheSameTextIsNotTakenForTheCopy) {
  // "ok" was sent yesterday (s0, confirmed); a new "ok" is pending. The
  // server's old "ok" turning up again must not confirm the new one.
  Json chat{{"messages", Json::array({message("s0", 100, "read", "ok"), message("s5", 300, "read", "otro"),
                                      message("1700", 400, "pending", "ok")})}};
  // The time 100 is not later than the confirmed messages at 100 and 300, so this copy is refused.
  // The next one, at 301, is later than both and is accepted. A null callback is allowed.
  EXPECT_FALSE(reconciliarPendientes(chat, {message("s-old", 100, "sent", "ok")}, nullptr));
  EXPECT_EQ(json::text(chat["messages"][2], "status"), "pending");
  EXPECT_TRUE(reconciliarPendientes(chat, {message("s-new", 301, "sent", "ok")}, nullptr));
  EXPECT_EQ(json::text(chat["messages"][2], "id"), "s-new");
}

TEST(ReconciliarPendientes, FailedCopiesAreMatchedAndHeldServerIdsSkipped) {
  Json chat{{"messages", Json::array({message("s1", 100, "read", "hola"), message("1700", 200, "failed", "hola")})}};
  // s1 is already in the list under its own id, so it may not also confirm the failed message with
  // the same text.
  EXPECT_FALSE(reconciliarPendientes(chat, {message("s1", 100, "read", "hola")}, nullptr));
  EXPECT_TRUE(reconciliarPendientes(chat, {message("s2", 210, "sent", "hola")}, nullptr));
  EXPECT_EQ(json::text(chat["messages"][1], "id"), "s2");
  // s2 has replaced the failed copy, so no local message is left to confirm and the same text
  // changes nothing.
  EXPECT_FALSE(reconciliarPendientes(chat, {message("s3", 220, "sent", "hola")}, nullptr));
}

}  // namespace
}  // namespace zavilo
