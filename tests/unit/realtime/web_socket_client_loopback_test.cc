// The realtime client over real loopback sockets against the fake server.
// The client's timers run on a manual clock; the sockets on the main loop.

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/api_config.h"
#include "core/network/web_socket_client.h"
#include "fake_server/fake_workspace_server.h"
#include "support/main_loop_pump.h"
#include "support/manual_clock.h"

namespace zavilo {
namespace {

using testing::ManualClock;
using testing::pumpUntil;

class WebSocketLoopbackTest : public ::testing::Test {
 protected:
  WebSocketLoopbackTest() {
    server.start();
    ApiConfig::useBaseUrlForTesting(server.baseUrl());
    token = server.workspace().issueToken(fake::FakeWorkspace::kMainUserId);
    server.sockets().onFrame("message.send", [this](const std::string&, const Json& envelope) {
      received.push_back(envelope);
    });
  }

  std::unique_ptr<WebSocketClient> makeClient(std::uint64_t seed = 1) {
    auto client = std::make_unique<WebSocketClient>(
        ApiConfig::wsUrl(token), WebSocketClient::Options{.connector = countingConnector(), .clock = &clock, .seed = seed});
    client->messageStream().connect([this](const std::string& text) { delivered.push_back(text); });
    return client;
  }

  ChannelConnector countingConnector() {
    return [this, soup = soupChannelConnector()](const std::string& uri) {
      ++attempts;
      return soup(uri);
    };
  }

  fake::FakeWorkspaceServer server;
  ManualClock clock{0};
  std::string token;
  std::vector<Json> received;
  std::vector<std::string> delivered;
  int attempts = 0;
};

TEST_F(WebSocketLoopbackTest, ConnectsSendsAndReceives) {
  auto client = makeClient();
  client->connect();
  ASSERT_TRUE(pumpUntil([&] { return client->conectado(); }));
  EXPECT_TRUE(client->sendJson(Json{{"type", "message.send"}, {"chatId", "c1"}, {"clientTempId", "1"}, {"payload", {{"text", "hola"}}}}));
  ASSERT_TRUE(pumpUntil([&] { return received.size() == 1; }));
  EXPECT_EQ(received[0]["clientTempId"], "1");

  server.sockets().sendToUser(fake::FakeWorkspace::kMainUserId, Json{{"type", "typing"}, {"chatId", "c1"}});
  ASSERT_TRUE(pumpUntil([&] { return delivered.size() == 1; }));
  EXPECT_EQ(json::parse(delivered[0])->value("type", ""), "typing");
}

TEST_F(WebSocketLoopbackTest, TheServerAnswersTheProbeSoALaterUnansweredOneReconnects) {
  auto client = makeClient();
  client->connect();
  ASSERT_TRUE(pumpUntil([&] { return client->conectado(); }));
  auto pings = [&] {
    return std::count_if(server.sockets().receivedFrames().begin(), server.sockets().receivedFrames().end(),
                         [](const Json& frame) { return json::text(frame, "type") == "ping"; });
  };

  clock.advance(Millis(25'000));
  ASSERT_TRUE(pumpUntil([&] { return pings() == 1; }));
  // Frames keep their order on one socket: once this one is delivered, the
  // answer to the probe has reached the client, which keeps it to itself.
  server.sockets().sendToUser(fake::FakeWorkspace::kMainUserId, Json{{"type", "typing"}, {"chatId", "c1"}});
  ASSERT_TRUE(pumpUntil([&] { return delivered.size() == 1; }));
  EXPECT_EQ(json::parse(delivered[0])->value("type", ""), "typing");

  server.sockets().answerPings(false);
  clock.advance(Millis(25'000));
  ASSERT_TRUE(pumpUntil([&] { return pings() == 2; }));
  clock.advance(Millis(10'000));
  EXPECT_TRUE(pumpUntil([&] { return attempts == 2; }));
}

TEST_F(WebSocketLoopbackTest, RevokedTokenEndsTheSessionWithoutRetrying) {
  auto client = makeClient();
  int revocations = 0;
  client->onSessionRevoked = [&] { ++revocations; };
  client->connect();
  ASSERT_TRUE(pumpUntil([&] { return client->conectado(); }));
  server.workspace().revokeToken(token);
  server.sockets().closeToken(token, 4401);
  ASSERT_TRUE(pumpUntil([&] { return revocations == 1; }));
  clock.advance(Millis(120'000));
  testing::pumpPending();
  EXPECT_EQ(attempts, 1);
  EXPECT_FALSE(client->conectado());
}

TEST_F(WebSocketLoopbackTest, DroppedConnectionIsReopenedAndReportedAsReconnected) {
  auto client = makeClient();
  int reconnections = 0;
  client->onReconnected = [&] { ++reconnections; };
  client->connect();
  ASSERT_TRUE(pumpUntil([&] { return client->conectado(); }));
  server.sockets().dropAll();
  ASSERT_TRUE(pumpUntil([&] { return !client->conectado(); }));
  clock.advance(Millis(1'000));  // the first back-off is at most 1 s
  ASSERT_TRUE(pumpUntil([&] { return client->conectado(); }));
  EXPECT_EQ(reconnections, 1);
  EXPECT_EQ(attempts, 2);
}

// The server drops the connection at random points while 300 envelopes are
// handed over across simulated time. What was written on an open socket
// arrives once; what waited in the outbox arrives once when the socket came
// back within 11 s, and never otherwise; each chat keeps its order.
TEST_F(WebSocketLoopbackTest, RandomDropsLoseOrRepeatNothingWithinTheOutboxLifetime) {
  auto client = makeClient(42);
  std::vector<std::int64_t> opens;
  client->onConnectionChanged = [&](bool up) {
    if (up) opens.push_back(clock.nowMs());
  };
  client->connect();
  ASSERT_TRUE(pumpUntil([&] { return client->conectado(); }));

  struct Sent {
    std::string tempId;
    std::string chatId;
    std::int64_t at;
    bool written;
  };
  std::vector<Sent> sent;
  std::mt19937 random(7);
  for (int i = 0; i < 300; ++i) {
    if (client->conectado() && random() % 12 == 0) {
      // Now and then the server also refuses a few handshakes, so the
      // back-off grows and some queued envelopes outlive the outbox.
      if (random() % 3 == 0) server.addFault("GET", "/ws", fake::Fault::failWith(503, "mantenimiento"), 4);
      server.sockets().dropAll();
      ASSERT_TRUE(pumpUntil([&] { return !client->conectado(); }));
    }
    const int reconnectAttempts = attempts;
    const std::size_t handshakes = server.requests().size();
    clock.advance(Millis(random() % 1500));
    if (attempts != reconnectAttempts) {
      // Let the handshake be answered, accepted or refused.
      ASSERT_TRUE(pumpUntil([&] { return client->conectado() || server.requests().size() > handshakes; }));
      testing::pumpPending();
    }
    Sent item{"t" + std::to_string(i), "c" + std::to_string(i % 3), clock.nowMs(), false};
    const std::size_t before = received.size();
    item.written = client->sendJson(
        Json{{"type", "message.send"}, {"chatId", item.chatId}, {"clientTempId", item.tempId}, {"payload", {{"n", i}}}});
    if (item.written) {
      // Let it reach the server before the next drop can swallow it.
      ASSERT_TRUE(pumpUntil([&] { return received.size() > before; }));
    }
    sent.push_back(item);
  }
  // Bring the socket back one last time so the outbox is flushed or expired.
  for (int i = 0; i < 40 && !client->conectado(); ++i) {
    clock.advance(Millis(1'000));
    pumpUntil([&] { return client->conectado(); }, std::chrono::milliseconds(200));
  }
  ASSERT_TRUE(client->conectado());

  std::set<std::string> expected;
  for (const Sent& item : sent) {
    if (item.written) {
      expected.insert(item.tempId);
      continue;
    }
    auto open = std::upper_bound(opens.begin(), opens.end(), item.at);
    if (open != opens.end() && *open - item.at <= 11'000) expected.insert(item.tempId);
  }
  pumpUntil([&] { return received.size() >= expected.size(); });
  testing::pumpPending();
  EXPECT_LT(expected.size(), sent.size());  // some outlived the outbox
  std::map<std::string, int> arrivals;
  std::map<std::string, std::vector<int>> orderPerChat;
  for (const Json& envelope : received) {
    const std::string tempId = envelope["clientTempId"];
    ++arrivals[tempId];
    orderPerChat[envelope["chatId"]].push_back(std::stoi(tempId.substr(1)));
  }
  std::set<std::string> arrived;
  for (const auto& [tempId, count] : arrivals) {
    EXPECT_EQ(count, 1) << tempId << " arrived more than once";
    arrived.insert(tempId);
  }
  EXPECT_EQ(arrived, expected);
  for (const auto& [chatId, order] : orderPerChat) EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << chatId;
  EXPECT_GT(opens.size(), 5u);  // the drops really happened
}

}  // namespace
}  // namespace zavilo
