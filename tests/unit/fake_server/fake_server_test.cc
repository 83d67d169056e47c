// The fake server's own promises, which the client tests of every area
// build on: the seeded workspace reads as the client's records, members'
// routes want a live token, and sockets of dead tokens close with 4401.

#include "fake_server/fake_workspace_server.h"

#include <algorithm>
#include <map>
#include <set>
#include <type_traits>

#include <gtest/gtest.h>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "core/network/web_socket_channel.h"
#include "features/workspace/domain/models/message.h"
#include "features/workspace/domain/models/milestone.h"
#include "support/main_loop_pump.h"
#include "support/manual_clock.h"
#include "support/memory_token_storage.h"
#include "support/task_outcome.h"

namespace zavilo {
namespace {

using testing::ManualClock;
using testing::pumpUntil;

// The payload of a structured message came from its map, not its text.
bool payloadRead(const Message& message) {
  // Presence is enough for a poll or a contact. An event or a location must also come without its
  // deRespaldo or deTexto flag, so a payload that is there but flagged still counts as not read.
  switch (message.type) {
    case MessageType::poll:
      return message.poll.has_value();
    case MessageType::event:
      return message.event && !message.event->deRespaldo;
    case MessageType::location:
      return message.location && !message.location->deTexto;
    case MessageType::contact:
      return message.contact.has_value();
    // Types without a case here pass unchecked, so a new type with a structured payload needs a
    // case of its own to be tested.
    default:
      return true;
  }
}

// GoogleTest builds a new fixture for each test, so tokens, sockets and changes to the workspace
// stay within one test. The base URL is the exception: it belongs to ApiConfig rather than to the
// fixture, so it is saved and put back.
class FakeServerTest : public ::testing::Test {
 protected:
  // The old address is read in the initializer list, before the body replaces it; read later, it
  // would be the fake server's own. The server starts before its address is asked for.
  FakeServerTest() : originalBase_(ApiConfig::baseUrl()) {
    server_.start();
    ApiConfig::useBaseUrlForTesting(server_.baseUrl());
  }
  // A destructor's body runs before its members go, so the old address is back in place while the
  // server still exists.
  ~FakeServerTest() override { ApiConfig::useBaseUrlForTesting(originalBase_); }

  // Opens a realtime socket and reports how it ended (-1 while open).
  struct Socket {
    std::unique_ptr<WebSocketChannel> channel;
    bool accepted = false;
    // The tests wait for this to stop being -1, then compare the code that arrived.
    int closeCode = -1;
  };
  // Returns at once, before the handshake: accepted and closeCode change later, while pumpUntil
  // runs the loop. The caller keeps the returned Socket for as long as its events may arrive.
  std::unique_ptr<Socket> openRealtime(const std::string& token) {
    auto socket = std::make_unique<Socket>();
    socket->channel = soupChannelConnector()("ws://127.0.0.1:" + std::to_string(server_.port()) + "/ws?token=" + token);
    // The callbacks outlive this function, so they hold the address of the heap object. Returning
    // the unique_ptr or moving it into a vector leaves the Socket itself where it is.
    Socket* raw = socket.get();
    WebSocketChannel::Events events;
    events.accepted = [raw] { raw->accepted = true; };
    events.ended = [raw](int code) { raw->closeCode = code; };
    socket->channel->open(std::move(events));
    return socket;
  }

  // Turns a task into a plain call by running the main loop until it is done. The server answers
  // from this same thread, so a wait that did not run the loop would keep it from ever answering.
  template <typename T>
  T finish(Task<T> task) {
    auto outcome = testing::watch(std::move(task));
    EXPECT_TRUE(pumpUntil([&] { return outcome->done; }));
    // The failure comes out here as it was thrown, so a test can catch HttpError around finish()
    // and read its status code.
    if (outcome->error) std::rethrow_exception(outcome->error);
    // For a task without a value there is nothing to move out, and the return is dropped at
    // compile time.
    if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
  }

  // The REST client from now on speaks for that token.
  void speakAs(const std::string& token) { finish(session_.save(token, "")); }

  std::string originalBase_;
  fake::FakeWorkspaceServer server_;
  ManualClock clock_;
  SessionStore session_{std::make_unique<testing::MemoryTokenStorage>()};
  // Built from the session and the clock, so it stays declared after them: members are constructed
  // in order of declaration and destroyed in reverse.
  ApiClient api_{session_, clock_};
};

// Reads the workspace's maps directly, with no request in between, so a failure here points at the
// seed or at Message::fromMap and not at a route.
TEST_F(FakeServerTest, SeededMessagesCoverEveryKindAndReadAsRecords) {
  std::set<MessageType> kinds;
  for (const auto& [chatId, messages] : server_.workspace().messages) {
    // Messages are stored by chat id, apart from the chats themselves, so each key is checked
    // against a chat that exists.
    ASSERT_NE(server_.workspace().chat(chatId), nullptr) << chatId;
    for (const Json& map : messages) {
      Message message = Message::fromMap(map);
      kinds.insert(message.type);
      EXPECT_FALSE(message.id.empty());
      EXPECT_TRUE(message.createdAtMs.has_value());
      EXPECT_TRUE(payloadRead(message)) << json::dump(map);
    }
  }
  // Counts distinct types, not messages: losing the last seeded message of a type fails here, and
  // so does seeding one of a twelfth type.
  EXPECT_EQ(kinds.size(), 11u);
}

// Tasks have no list of their own in the seed; they are found under "milestones" in each chat.
TEST_F(FakeServerTest, SeededTasksSitOnBoards) {
  int tasks = 0;
  for (const Json& chat : server_.workspace().chats) {
    for (const Json& map : json::list(chat, "milestones")) {
      std::optional<Milestone> task = Milestone::fromMap(map);
      ASSERT_TRUE(task) << json::dump(map);
      EXPECT_FALSE(task->title.empty());
      EXPECT_TRUE(task->workflowState.has_value());
      ++tasks;
    }
  }
  // A lower bound leaves room for more seeded tasks, and keeps the test from passing when the
  // loops found none.
  EXPECT_GE(tasks, 4);
}

TEST_F(FakeServerTest, RealtimeSocketOfALiveTokenStaysOpenUntilRevoked) {
  const std::string token = server_.workspace().issueToken("u-ana");
  auto socket = openRealtime(token);
  // Both ends must agree that the socket is open before the token is revoked; otherwise the close
  // could be that of a socket that never got in.
  ASSERT_TRUE(pumpUntil([&] { return server_.sockets().openSockets() == 1 && socket->accepted; }));
  // Revoking the token and closing its sockets are two calls, both made by the test. The code
  // handed to closeToken is the one the client must read back.
  server_.workspace().revokeToken(token);
  server_.sockets().closeToken(token, 4401);
  ASSERT_TRUE(pumpUntil([&] { return socket->closeCode != -1; }));
  EXPECT_EQ(socket->closeCode, 4401);
}

// Two tokens of one person and one of another tell closing by person from closing by token, and
// from closing everything.
TEST_F(FakeServerTest, DeletingTheAccountClosesTheSocketsOfEveryDeviceWith4401) {
  const std::string desktop = server_.workspace().issueToken("u-ana");
  const std::string phone = server_.workspace().issueToken("u-ana", "mobile");
  const std::string other = server_.workspace().issueToken("u-lucia");
  std::vector<std::unique_ptr<Socket>> sockets;
  // The order of this list gives the indexes used below: 0 is the desktop, 1 the phone, 2 the
  // other person.
  for (const std::string& token : {desktop, phone, other}) sockets.push_back(openRealtime(token));
  // The account goes only once the server counts all three sockets, so none is still connecting
  // when it does.
  ASSERT_TRUE(pumpUntil([&] { return server_.sockets().openSockets() == 3; }));

  // The request carries the desktop's token, so the phone's socket has to close because of a
  // request the phone did not make.
  speakAs(desktop);
  finish(api_.delete_("/api/me"));

  ASSERT_TRUE(pumpUntil([&] { return sockets[0]->closeCode != -1 && sockets[1]->closeCode != -1; }));
  EXPECT_EQ(sockets[0]->closeCode, 4401);
  EXPECT_EQ(sockets[1]->closeCode, 4401);
  // The other person's socket must not have ended, and the server's own count of one says the same
  // from its side.
  EXPECT_EQ(sockets[2]->closeCode, -1);
  EXPECT_EQ(server_.sockets().openSockets(), 1u);
}

// The stored maps are Ana's view; anyone else must see Ana's messages as
// someone else's, in the chat list as in the pages.
TEST_F(FakeServerTest, EachPersonSeesOnlyTheirOwnMessagesAsTheirs) {
  for (const char* persona : {"u-ana", "u-lucia"}) {
    speakAs(server_.workspace().issueToken(persona));
    for (const Json& message : finish(api_.get("/api/chats/c-lucia/messages", {{"limit", "50"}}))) {
      // Worked out from the sender, without looking at isMe, so the flag is compared with
      // something independent of it.
      const bool suyo = json::text(message, "senderId") == persona;
      EXPECT_EQ(json::flag(message, "isMe"), suyo) << persona << " " << json::text(message, "id");
      // A delivery status belongs to the sender's own view; in anyone else's the key must be
      // absent, not merely empty.
      if (!suyo) EXPECT_FALSE(message.contains("status")) << persona << " " << json::text(message, "id");
    }
    for (const Json& chat : finish(api_.get("/api/chats"))) {
      if (json::text(chat, "id") != "c-lucia") continue;
      // The expected value comes from the last stored message. If u-lucia sent it, the flag must
      // be false for u-ana and true for u-lucia.
      const Json& ultimo = server_.workspace().messages["c-lucia"].back();
      EXPECT_EQ(json::flag(chat, "lastMessageIsMine"), json::text(ultimo, "senderId") == persona) << persona;
    }
  }
}

// Each member sees their own vote and answer, read from who chose what.
TEST_F(FakeServerTest, EachPersonSeesTheirOwnVoteAndAnswer) {
  // What one person must find in the poll's "myVotes" and in the event's "mine"; a null respuesta
  // stands for no answer given.
  struct Caso {
    const char* persona;
    Json votos;
    Json respuesta;
  };
  // Votes and answers vary apart from each other: u-lucia answered without voting, u-sofia voted
  // without answering, and u-ana and u-martin differ in both.
  for (const Caso& c : {Caso{"u-ana", Json::array({"op-1"}), "yes"}, Caso{"u-martin", Json::array({"op-2"}), "maybe"},
                        Caso{"u-lucia", Json::array(), "yes"}, Caso{"u-sofia", Json::array({"op-1"}), Json()}}) {
    speakAs(server_.workspace().issueToken(c.persona));
    for (const Json& message : finish(api_.get("/api/chats/c-producto/messages", {{"limit", "50"}}))) {
      if (message.contains("poll")) EXPECT_EQ(message["poll"]["myVotes"], c.votos) << c.persona;
      if (message.contains("event")) EXPECT_EQ(message["event"]["attendance"]["mine"], c.respuesta) << c.persona;
    }
  }
}

TEST_F(FakeServerTest, TheDevicesTimeZoneIsKeptAsThePersons) {
  speakAs(server_.workspace().issueToken("u-ana"));
  finish(api_.post("/api/devices/timezone", Json{{"timezone", "America/Montevideo"}}));
  EXPECT_EQ(server_.workspace().user("u-ana")->timezone, "America/Montevideo");
  // A missing zone, an empty one and one that is not a string must each be refused with 422.
  for (const Json& body : {Json::object(), Json{{"timezone", ""}}, Json{{"timezone", 3}}}) {
    try {
      finish(api_.post("/api/devices/timezone", body));
      // Reached only when the request did not throw, that is, when the server took the body.
      ADD_FAILURE() << "aceptó " << json::dump(body);
    } catch (const HttpError& error) {
      EXPECT_EQ(error.statusCode, 422) << json::dump(body);
    }
  }
  // The zone set at the start is still there, so the refused bodies changed nothing.
  EXPECT_EQ(server_.workspace().user("u-ana")->timezone, "America/Montevideo");
}

// Taps are sent in order, each by the person named. The groups and myReaction are then what u-ana
// sees, whoever tapped last. The name ends up in the test's name, so it must be unique and made of
// letters and digits.
struct ReactionCase {
  const char* name;
  const char* messageId;
  std::vector<std::pair<std::string, std::string>> taps;  // who, which emoji
  Json groups;                                            // {"emoji", "count", "userIds"} after a reload
  Json myReaction;
};

class ReactionTest : public FakeServerTest, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(ReactionTest, ATapTogglesTheGroupsAsAReloadShowsThem) {
  std::map<std::string, std::string> tokens;
  for (const auto& [userId, emoji] : GetParam().taps) {
    // One token per person, kept for later taps, so someone who taps twice does so in the same
    // session.
    if (!tokens.contains(userId)) tokens[userId] = server_.workspace().issueToken(userId);
    speakAs(tokens[userId]);
    finish(api_.post(std::string("/api/chats/c-lucia/messages/") + GetParam().messageId + "/react",
                     Json{{"emoji", emoji}}));
  }
  // The page is read as u-ana even when another person tapped last, since myReaction depends on
  // who asks.
  speakAs(server_.workspace().issueToken("u-ana"));
  Json page = finish(api_.get("/api/chats/c-lucia/messages", {{"limit", "50"}}));
  const std::string id = GetParam().messageId;
  auto message = std::find_if(page.begin(), page.end(), [&id](const Json& m) { return json::text(m, "id") == id; });
  ASSERT_NE(message, page.end());
  // Only the three expected keys are copied, so other fields of a group do not affect the
  // comparison. The order of the groups and of the ids in each one does count.
  Json groups = Json::array();
  for (const Json& group : json::list(*message, "reactions")) {
    groups.push_back(Json{{"emoji", group["emoji"]}, {"count", group["count"]}, {"userIds", group["userIds"]}});
  }
  EXPECT_EQ(groups, GetParam().groups);
  // A missing key reads as null, so a message without the key and one with a null reaction are
  // treated alike.
  EXPECT_EQ(message->value("myReaction", Json()), GetParam().myReaction);
  // The typed view reads what the server keeps.
  EXPECT_EQ(Message::fromMap(*message).reactions.size(), groups.size());
}

// m-lucia-1 starts with no reactions and m-lucia-4 with one from u-ana. In the last case u-lucia's
// tap makes a group of 1, u-ana's brings it to 2, and u-lucia's second tap takes hers away,
// leaving count 1 with u-ana alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReactionTest,
    ::testing::Values(
        ReactionCase{"NewEmojiMakesAGroup", "m-lucia-1", {{"u-ana", "🎉"}},
                     Json::array({{{"emoji", "🎉"}, {"count", 1}, {"userIds", {"u-ana"}}}}), "🎉"},
        ReactionCase{"TheOwnEmojiAgainTakesItAway", "m-lucia-4", {{"u-ana", "👍"}}, Json::array(), nullptr},
        ReactionCase{"AnotherEmojiMovesIt", "m-lucia-4", {{"u-ana", "❤️"}},
                     Json::array({{{"emoji", "❤️"}, {"count", 1}, {"userIds", {"u-ana"}}}}), "❤️"},
        ReactionCase{"OthersJoinTheGroup", "m-lucia-4", {{"u-lucia", "👍"}},
                     Json::array({{{"emoji", "👍"}, {"count", 2}, {"userIds", {"u-ana", "u-lucia"}}}}), "👍"},
        ReactionCase{"OthersTakingTheirsAwayLeaveMine", "m-lucia-1",
                     {{"u-lucia", "🎉"}, {"u-ana", "🎉"}, {"u-lucia", "🎉"}},
                     Json::array({{{"emoji", "🎉"}, {"count", 1}, {"userIds", {"u-ana"}}}}), "🎉"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the close code is checked, not whether the socket was accepted before it closed.
TEST_F(FakeServerTest, RealtimeSocketOfAnUnknownTokenClosesWith4401) {
  auto socket = openRealtime("no-existe");
  ASSERT_TRUE(pumpUntil([&] { return socket->closeCode != -1; }));
  EXPECT_EQ(socket->closeCode, 4401);
}

}  // namespace
}  // namespace zavilo
