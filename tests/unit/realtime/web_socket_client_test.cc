/*
 * Drives the WebSocket client without a network: the tests fire channel events by hand and move a
 * manual clock. Calling connect() creates a scripted channel, and the client counts as connected
 * once that channel's accepted event fires. A reconnect shows up as one more entry in
 * sockets.channels, so the tests compare its size before and after advancing time. What the client
 * reports goes through its message stream and callbacks into the fixture's lists and counters,
 * while what it writes stays in the channel.
 */
#include "core/network/web_socket_client.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/runtime/debug_log.h"
#include "unit/realtime/scripted_channel.h"
#include "support/manual_clock.h"

namespace zavilo {
namespace {

using testing::ManualClock;
using testing::ScriptedConnector;

// The temporary id identifies the message in the outbox, so two calls with the same id stand for
// two copies of one message. It doubles as the text.
Json envio(const std::string& tempId, const std::string& chatId = "c1") {
  return Json{{"type", "message.send"}, {"chatId", chatId}, {"clientTempId", tempId}, {"payload", {{"text", tempId}}}};
}

class WebSocketClientTest : public ::testing::Test {
 protected:
  // The fixed seed makes the random back-off repeatable. Callbacks are attached before connect()
  // so that the first open is recorded too.
  WebSocketClientTest()
      : client("ws://127.0.0.1/ws?token=t0k3n", {.connector = sockets.connector(), .clock = &clock, .seed = 7}) {
    client.messageStream().connect([this](const std::string& text) { delivered.push_back(text); });
    client.onReconnected = [this] { ++reconnections; };
    client.onConnectionChanged = [this](bool value) { changes.push_back(value); };
    client.onSessionRevoked = [this] { ++revocations; };
  }

  // Relies on connect() creating the channel before it returns; otherwise last() would read an
  // empty list.
  void openFirst() {
    client.connect();
    sockets.last().events.accepted();
  }

  // The clock and the connector must stay declared before the client: its constructor uses both,
  // and members are destroyed in reverse order, so they outlive it.
  ManualClock clock{0};
  ScriptedConnector sockets;
  WebSocketClient client;
  std::vector<std::string> delivered;
  std::vector<bool> changes;
  int reconnections = 0;
  int revocations = 0;
};

TEST_F(WebSocketClientTest, BackOffStaysWithinHalfAndAllOfTheCap) {
  // The cap doubles from 1 s and stops at 30 s, where a sixth doubling would give 32 s.
  const std::int64_t caps[] = {1000, 2000, 4000, 8000, 16000, 30000, 30000};
  for (int n = 0; n < 7; ++n) {
    // The delay is random within its window, so one draw would prove little about the bounds.
    for (int draw = 0; draw < 200; ++draw) {
      std::int64_t delay = client.esperaParaIntento(n).count();
      ASSERT_GE(delay, caps[n] / 2) << "attempt " << n;
      ASSERT_LE(delay, caps[n]) << "attempt " << n;
    }
  }
  // A huge attempt number must still end at the cap instead of overflowing.
  EXPECT_LE(client.esperaParaIntento(1000).count(), 30000);
  EXPECT_THROW(client.esperaParaIntento(-1), std::invalid_argument);
}

TEST_F(WebSocketClientTest, FailedAttemptsBackOffInTurnAndAnOpenResetsTheSequence) {
  client.connect();
  std::vector<std::int64_t> waits;
  for (int attempt = 0; attempt < 6; ++attempt) {
    const std::size_t before = sockets.channels.size();
    sockets.last().events.refused("rechazado");
    // The wait is measured from the refusal in steps of 50 ms, so it can read up to 50 ms too
    // long; the upper check below allows for that.
    const std::int64_t start = clock.monotonicMs();
    while (sockets.channels.size() == before) clock.advance(Millis(50));
    waits.push_back(clock.monotonicMs() - start);
  }
  const std::int64_t low[] = {500, 1000, 2000, 4000, 8000, 15000};
  const std::int64_t high[] = {1000, 2000, 4000, 8000, 16000, 30000};
  for (int i = 0; i < 6; ++i) {
    EXPECT_GE(waits[i], low[i]) << i;
    EXPECT_LE(waits[i], high[i] + 50) << i;
  }
  // Without the reset the next wait would be at least 15 s, and advancing 1 s would open nothing.
  sockets.last().events.accepted();
  sockets.last().events.ended(1006);
  const std::size_t before = sockets.channels.size();
  clock.advance(Millis(1000));
  EXPECT_EQ(sockets.channels.size(), before + 1);  // back to the first window
}

TEST_F(WebSocketClientTest, PongShorterThanFortyCharactersIsSwallowed) {
  openFirst();
  const std::string pong39 = R"({"type":"pong","pad":"xxxxxxxxxxxxxxx"})";
  const std::string pong40 = R"({"type":"pong","pad":"xxxxxxxxxxxxxxxx"})";
  ASSERT_EQ(pong39.size(), 39u);
  ASSERT_EQ(pong40.size(), 40u);
  // The two pongs differ by one padding character. The 40-character one reaches the listeners like
  // an ordinary message, and so does text that is not JSON.
  sockets.last().events.text(pong39);
  sockets.last().events.text(pong40);
  sockets.last().events.text("no es json");
  EXPECT_EQ(delivered, (std::vector<std::string>{pong40, "no es json"}));
}

TEST_F(WebSocketClientTest, OutboxKeepsTheNewestCopyPerMessageAndDropsTypingAndOldEntries) {
  client.connect();  // never accepted: the socket is down
  EXPECT_FALSE(client.sendJson(Json{{"type", "typing"}, {"chatId", "c1"}}));
  EXPECT_FALSE(client.sendJson(envio("1")));  // queued at t=0, too old by then
  clock.advance(Millis(2000));
  EXPECT_FALSE(client.sendJson(envio("2")));
  Json newer = envio("2");
  newer["payload"]["text"] = "editado";
  // Replaces the queued copy of "2" in place: the size below is 3, not 4, and the edited text goes
  // out ahead of "3". The typing envelope was never queued.
  EXPECT_FALSE(client.sendJson(newer));
  EXPECT_FALSE(client.sendJson(envio("3")));
  EXPECT_EQ(client.colaSize(), 3u);
  clock.advance(Millis(10'000));  // t = 12 s: entry "1" is 12 s old, "2" and "3" are 10 s old
  // At 12 s the first attempt is still within its 15 s limit, so the same channel can be accepted
  // and receive the flush.
  sockets.last().events.accepted();
  EXPECT_EQ(sockets.last().written, (std::vector<std::string>{json::dump(newer), json::dump(envio("3"))}));
  EXPECT_EQ(client.colaSize(), 0u);
}

TEST_F(WebSocketClientTest, FlushedSendThatStaysUnansweredForcesAReconnect) {
  client.connect();
  client.sendJson(envio("1"));
  sockets.last().events.accepted();
  // Taken after the flush, so before - 1 is the index of the channel that should be given up.
  const std::size_t before = sockets.channels.size();
  clock.advance(Millis(10'000));  // two ticks: 5 s and 10 s after the flush
  EXPECT_EQ(sockets.channels.size(), before + 1);
  EXPECT_TRUE(sockets.channels[before - 1]->closed);
}

TEST_F(WebSocketClientTest, FirstOpenReportsConnectedButNotReconnected) {
  openFirst();
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_EQ(reconnections, 0);
  // 1006 is the standard code for an abnormal closure. The first back-off lasts at most 1 s, so
  // the advance below is enough to get a new channel.
  sockets.last().events.ended(1006);
  clock.advance(Millis(1000));
  sockets.last().events.accepted();
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(reconnections, 1);
}

TEST_F(WebSocketClientTest, RevokedSessionIsReportedOnceAndNeverRetried) {
  openFirst();
  client.sendJson(envio("1"));
  // The client treats 4401 as a revoked session: it reports it and plans no retry.
  sockets.last().events.ended(4401);
  EXPECT_EQ(revocations, 1);
  const std::size_t before = sockets.channels.size();
  clock.advance(Millis(120'000));
  EXPECT_EQ(sockets.channels.size(), before);
  // After a revocation an envelope is refused without being queued, unlike during an ordinary
  // outage.
  EXPECT_FALSE(client.sendJson(envio("2")));
  EXPECT_EQ(client.colaSize(), 0u);
}

TEST_F(WebSocketClientTest, DisconnectClosesWith1000AndStaysDownUntilConnect) {
  openFirst();
  // The reference stays valid when the list grows, because the list holds pointers to the
  // channels.
  auto& channel = sockets.last();
  client.disconnect();
  EXPECT_TRUE(channel.closed);
  EXPECT_EQ(channel.closedWith, 1000);
  // A deliberate disconnect outranks a forced reconnect and a send; the channel count stays at 1
  // until connect() is called again.
  client.forceReconnect();
  EXPECT_FALSE(client.sendJson(envio("1")));
  clock.advance(Millis(120'000));
  EXPECT_EQ(sockets.channels.size(), 1u);
  client.connect();
  EXPECT_EQ(sockets.channels.size(), 2u);
}

TEST_F(WebSocketClientTest, ProbeOnlyCountsAsLostAfterAPongWasSeen) {
  openFirst();
  auto& first = sockets.last();
  clock.advance(Millis(25'000));
  EXPECT_EQ(first.written, std::vector<std::string>{R"({"type":"ping"})"});
  clock.advance(Millis(30'000));  // no pong ever seen: the probe just blocks further probes
  EXPECT_EQ(sockets.channels.size(), 1u);
  EXPECT_EQ(first.written.size(), 1u);

  // The late pong ends the pending probe and shows that this server answers, so from here on
  // silence counts as a loss.
  first.events.text(R"({"type":"pong"})");
  clock.advance(Millis(25'000));
  EXPECT_EQ(first.written.size(), 2u);  // a new probe after 25 s of silence
  // The age of the probe is checked on 5 s ticks, so the 8 s limit is noticed at 10 s.
  clock.advance(Millis(10'000));        // unanswered for 8 s or more: reconnect
  EXPECT_EQ(sockets.channels.size(), 2u);
}

TEST_F(WebSocketClientTest, TickGapAfterSuspendForcesAReconnect) {
  openFirst();
  // Imitates a suspended machine: the next tick sees a gap far longer than its 5 s step and
  // replaces the channel, though no close event arrived.
  clock.jumpWallClock(Millis(50'000));
  clock.advance(Millis(5'000));
  EXPECT_EQ(sockets.channels.size(), 2u);
  EXPECT_TRUE(sockets.channels[0]->closed);
}

TEST_F(WebSocketClientTest, EventsOfAStaleChannelAreIgnored) {
  openFirst();
  // Keeps its own pointer to the first channel so that late events can be fired on it after the
  // client has moved on. If they were not ignored, the 4401 would end the new session.
  auto old = sockets.channels.back();
  client.forceReconnect();
  old->events.text(R"({"type":"message.new"})");
  old->events.ended(4401);
  old->events.refused("tarde");
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(revocations, 0);
  sockets.last().events.accepted();
  EXPECT_TRUE(client.conectado());
}

TEST_F(WebSocketClientTest, ConnectTimeOutRetries) {
  std::vector<std::string> lines;
  setDebugLogSink([&](std::string_view line) { lines.emplace_back(line); });
  client.connect();
  clock.advance(Millis(15'000));
  // The sink writes to a local list, so it must be removed before the assertion below can leave
  // the test early.
  setDebugLogSink(nullptr);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "[ws] Connection failure: sin respuesta en 15 s");
  clock.advance(Millis(1'000));
  EXPECT_EQ(sockets.channels.size(), 2u);
}

TEST_F(WebSocketClientTest, SendThrowsWhileDown) {
  // Unlike sendJson, which returns false and may queue the envelope, send reports a missing
  // connection by throwing.
  EXPECT_THROW(client.send("hola"), std::runtime_error);
}

}  // namespace
}  // namespace zavilo
