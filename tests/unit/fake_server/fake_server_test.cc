// The fake server's own promises, which the client tests of every area
// build on: the seeded workspace reads as the client's records, members'
// routes want a live token, and sockets of dead tokens close with 4401.

#include "fake_server/fake_workspace_server.h"

#include <set>

#include <gtest/gtest.h>

#include "core/network/web_socket_channel.h"
#include "features/workspace/domain/models/message.h"
#include "features/workspace/domain/models/milestone.h"
#include "support/main_loop_pump.h"

namespace zavilo {
namespace {

using testing::pumpUntil;

// The payload of a structured message came from its map, not its text.
bool payloadRead(const Message& message) {
  switch (message.type) {
    case MessageType::poll:
      return message.poll.has_value();
    case MessageType::event:
      return message.event && !message.event->deRespaldo;
    case MessageType::location:
      return message.location && !message.location->deTexto;
    case MessageType::contact:
      return message.contact.has_value();
    default:
      return true;
  }
}

class FakeServerTest : public ::testing::Test {
 protected:
  FakeServerTest() { server_.start(); }

  // Opens a realtime socket and reports how it ended (-1 while open).
  struct Socket {
    std::unique_ptr<WebSocketChannel> channel;
    bool accepted = false;
    int closeCode = -1;
  };
  std::unique_ptr<Socket> openRealtime(const std::string& token) {
    auto socket = std::make_unique<Socket>();
    socket->channel = soupChannelConnector()("ws://127.0.0.1:" + std::to_string(server_.port()) + "/ws?token=" + token);
    Socket* raw = socket.get();
    WebSocketChannel::Events events;
    events.accepted = [raw] { raw->accepted = true; };
    events.ended = [raw](int code) { raw->closeCode = code; };
    socket->channel->open(std::move(events));
    return socket;
  }

  fake::FakeWorkspaceServer server_;
};

TEST_F(FakeServerTest, SeededMessagesCoverEveryKindAndReadAsRecords) {
  std::set<MessageType> kinds;
  for (const auto& [chatId, messages] : server_.workspace().messages) {
    ASSERT_NE(server_.workspace().chat(chatId), nullptr) << chatId;
    for (const Json& map : messages) {
      Message message = Message::fromMap(map);
      kinds.insert(message.type);
      EXPECT_FALSE(message.id.empty());
      EXPECT_TRUE(message.createdAtMs.has_value());
      EXPECT_TRUE(payloadRead(message)) << json::dump(map);
    }
  }
  EXPECT_EQ(kinds.size(), 11u);
}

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
  EXPECT_GE(tasks, 4);
}

TEST_F(FakeServerTest, RealtimeSocketOfALiveTokenStaysOpenUntilRevoked) {
  const std::string token = server_.workspace().issueToken("u-ana");
  auto socket = openRealtime(token);
  ASSERT_TRUE(pumpUntil([&] { return server_.sockets().openSockets() == 1 && socket->accepted; }));
  server_.workspace().revokeToken(token);
  server_.sockets().closeToken(token, 4401);
  ASSERT_TRUE(pumpUntil([&] { return socket->closeCode != -1; }));
  EXPECT_EQ(socket->closeCode, 4401);
}

TEST_F(FakeServerTest, RealtimeSocketOfAnUnknownTokenClosesWith4401) {
  auto socket = openRealtime("no-existe");
  ASSERT_TRUE(pumpUntil([&] { return socket->closeCode != -1; }));
  EXPECT_EQ(socket->closeCode, 4401);
}

}  // namespace
}  // namespace zavilo
