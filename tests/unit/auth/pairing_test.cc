/*
 * Plays both sides of linking a device: the fixture's repository starts a pairing and waits on a
 * socket, and a second repository, already signed in as u-ana, confirms it through the same fake
 * server. The token that arrives over the socket must end up in the waiting device's session.
 * Other tests break, close or cancel the wait and check how its future ends, and the last one
 * searches the debug lines for secrets. The waiter must be kept alive while a result is expected,
 * because destroying it cancels the wait.
 */
#include "features/auth/data/pairing_waiter.h"

#include <gtest/gtest.h>

#include "auth_fixture.h"
#include "core/network/api_exception.h"
#include "support/memory_token_storage.h"

namespace zavilo {
namespace {

using fake::Fault;
using testing::AuthFixture;
using testing::errorAs;
using testing::pumpUntil;
using testing::watch;

class PairingTest : public AuthFixture {
 protected:
  // Signs in the confirming device before each test; confirmFromAnotherDevice depends on it.
  PairingTest() { finish(activeSession_.save(anaToken_, "u-ana")); }

  Pairing start() {
    auto outcome = finish(auth_.startPairing("desktop"));
    EXPECT_FALSE(outcome->error);
    return outcome->value.value_or(Pairing{});
  }

  // Opens the wait and lets the server see the socket.
  std::unique_ptr<PairingWaiter> waitFor(const Pairing& pairing) {
    // The wait begins connecting here, before anyone asks for its future. Frames sent before the
    // server has the socket would have no receiver, and the count of 1 assumes that no other
    // socket is open.
    auto waiter = auth_.waitForPairing(pairing);
    EXPECT_TRUE(pumpUntil([&] { return server_.sockets().openSockets() == 1; }));
    return waiter;
  }

  // The already active device scans the code.
  void confirmFromAnotherDevice(const Pairing& pairing) {
    auto outcome = finish(activeAuth_.confirmPairing(pairing.pairingToken));
    EXPECT_FALSE(outcome->error);
  }

  // True if nothing ends the wait within 30 ms of real pumping; it can't rule out a later end.
  static bool stillPending(const std::shared_ptr<testing::Outcome<void>>& outcome) {
    return !pumpUntil([&] { return outcome->done; }, std::chrono::milliseconds(30));
  }

  std::string anaToken_ = server_.workspace().issueToken("u-ana");
  // Kept in memory so that u-ana's token never enters the file that tokenFile() reads, which
  // belongs to the waiting device.
  SessionStore activeSession_{std::make_unique<testing::MemoryTokenStorage>()};
  ApiClient activeApi_{activeSession_, clock_};
  AuthRepository activeAuth_{activeApi_, activeSession_, readTimezone_, clock_};
};

TEST_F(PairingTest, TheLinkedDeviceSavesItsOwnToken) {
  Pairing pairing = start();
  auto waiter = waitFor(pairing);
  auto linked = watch(waiter->future());
  EXPECT_TRUE(stillPending(linked));

  confirmFromAnotherDevice(pairing);
  ASSERT_TRUE(pumpUntil([&] { return linked->done; }));
  EXPECT_FALSE(linked->error);
  const std::string newToken = server_.workspace().devices.back().token;
  EXPECT_NE(newToken, anaToken_);
  EXPECT_EQ(session_.token(), newToken);
  EXPECT_EQ(tokenFile(), newToken);
  // The user id is stored as an empty string, not left out: linking saves a token without knowing
  // whose it is.
  EXPECT_EQ(Preferences::instance().getString("zavilo_user_id"), "");
  EXPECT_EQ(server_.workspace().userForToken(newToken), "u-ana");
}

TEST_F(PairingTest, FramesThatAreNotALinkAreIgnored) {
  Pairing pairing = start();
  auto waiter = waitFor(pairing);
  auto linked = watch(waiter->future());
  // Each frame fails in its own way: not JSON, no payload, a payload that is text, a token that is
  // a number, and a good token under another type. The real link afterwards shows that the wait
  // survived them all.
  for (const char* frame : {"no es json", R"({"type":"device.linked"})", R"({"type":"device.linked","payload":"x"})",
                            R"({"type":"device.linked","payload":{"token":5}})",
                            R"({"type":"otra.cosa","payload":{"token":"t-otro"}})"}) {
    server_.sockets().sendTextToPairing(pairing.pairingToken, frame);
    EXPECT_TRUE(stillPending(linked)) << frame;
    EXPECT_FALSE(session_.isLoggedIn()) << frame;
  }
  confirmFromAnotherDevice(pairing);
  ASSERT_TRUE(pumpUntil([&] { return linked->done; }));
  EXPECT_FALSE(linked->error);
  EXPECT_EQ(session_.token(), server_.workspace().devices.back().token);
}

TEST_F(PairingTest, ALaterLinkSavesAgainButCompletesNothingMore) {
  Pairing pairing = start();
  auto waiter = waitFor(pairing);
  auto linked = watch(waiter->future());
  // The two frames go out back to back. The future can complete just once, but each token is
  // saved, so the file ends with "t-2".
  server_.sockets().sendToPairing(pairing.pairingToken, {{"type", "device.linked"}, {"payload", {{"token", "t-1"}}}});
  server_.sockets().sendToPairing(pairing.pairingToken, {{"type", "device.linked"}, {"payload", {{"token", "t-2"}}}});
  // The second save ends with telling the status panel.
  ASSERT_TRUE(pumpUntil([&] { return linked->done && !estado_.calls.empty() && estado_.calls.back() == "guardar:t-2"; }));
  EXPECT_FALSE(linked->error);
  EXPECT_EQ(tokenFile(), "t-2");
}

// `lose` runs between starting the pairing and opening the wait, and can change the server or the
// client's copy of the pairing.
struct LostCase {
  const char* name;
  std::function<void(fake::FakeWorkspaceServer&, Pairing&)> lose;
};

// ASSERT_ macros only return from the function they are in, so it must be void, and a failure here
// doesn't stop the calling test.
void expectConexionPerdida(const std::shared_ptr<testing::Outcome<void>>& linked) {
  ASSERT_TRUE(pumpUntil([&] { return linked->done; }));
  auto error = errorAs<ApiException>(linked->error);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message, "Conexión perdida");
  EXPECT_EQ(error->statusCode, std::nullopt);
}

TEST_F(PairingTest, ASocketCutByTheNetworkIsLost) {
  Pairing pairing = start();
  auto waiter = waitFor(pairing);
  auto linked = watch(waiter->future());
  server_.sockets().dropAll();
  expectConexionPerdida(linked);
  EXPECT_FALSE(session_.isLoggedIn());
}

class LostSocketTest : public PairingTest, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostSocketTest, ARefusedSocketIsLost) {
  Pairing pairing = start();
  GetParam().lose(server_, pairing);
  // waitFor() is no use here: it expects an open socket, and this one is refused.
  auto waiter = auth_.waitForPairing(pairing);
  expectConexionPerdida(watch(waiter->future()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LostSocketTest,
    ::testing::Values(
        LostCase{"RefusedForAWrongSecret", [](auto&, Pairing& pairing) { pairing.waitSecret = "otro"; }},
        LostCase{"ServerUnavailable",
                 [](fake::FakeWorkspaceServer& server, Pairing&) {
                   server.addFault("GET", "/ws", Fault::failWith(503, "En mantenimiento"));
                 }}),
    [](const auto& info) { return info.param.name; });

TEST_F(PairingTest, AnOrderlyCloseLeavesTheWaitPending) {
  Pairing pairing = start();
  auto waiter = waitFor(pairing);
  auto linked = watch(waiter->future());
  // 1000 is the WebSocket code for a normal closure, so unlike a dropped connection it is not
  // reported as lost.
  server_.sockets().closeToken(pairing.pairingToken, 1000);
  ASSERT_TRUE(pumpUntil([&] { return server_.sockets().openSockets() == 0; }));
  EXPECT_TRUE(stillPending(linked));

  // The screen drops the waiter when it renews the code: the wait ends then.
  waiter.reset();
  // Destroying the waiter doesn't complete the future on the spot; the cancellation arrives when
  // the loop next runs.
  EXPECT_FALSE(linked->done);
  ASSERT_TRUE(pumpUntil([&] { return linked->done; }));
  EXPECT_TRUE(errorAs<TaskCancelled>(linked->error));
}

TEST_F(PairingTest, CancelClosesTheSocketAndALaterLinkIsNotTaken) {
  Pairing pairing = start();
  auto waiter = waitFor(pairing);
  auto linked = watch(waiter->future());
  finish(waiter->cancel());
  ASSERT_TRUE(pumpUntil([&] { return server_.sockets().openSockets() == 0; }));
  ASSERT_TRUE(pumpUntil([&] { return linked->done; }));
  EXPECT_TRUE(errorAs<TaskCancelled>(linked->error));
  // The server still accepts the confirmation, but with the socket closed the token must not reach
  // this session.
  confirmFromAnotherDevice(pairing);
  EXPECT_FALSE(pumpUntil([&] { return session_.isLoggedIn(); }, std::chrono::milliseconds(30)));
}

TEST_F(PairingTest, NoLogLineCarriesATokenOrTheSecret) {
  Pairing pairing = start();
  auto waiter = waitFor(pairing);
  auto linked = watch(waiter->future());
  server_.sockets().sendTextToPairing(pairing.pairingToken, "no es json");
  confirmFromAnotherDevice(pairing);
  ASSERT_TRUE(pumpUntil([&] { return linked->done; }));

  Pairing lost = start();
  // The server's error text carries a real token on purpose, so a log line that echoed the answer
  // would be caught below.
  server_.addFault("GET", "/ws", Fault::failWith(500, "token=" + anaToken_));
  auto lostWaiter = auth_.waitForPairing(lost);
  auto lostOutcome = watch(lostWaiter->future());
  ASSERT_TRUE(pumpUntil([&] { return lostOutcome->done; }));

  server_.addFault("POST", "/api/auth/logout", Fault::failWith(500, "Se rompió"));
  finish(auth_.logout());
  finish(auth_.activate("BIENVENIDA", "desktop", std::string("Camila"), std::string("cami")));

  // With no lines at all the search below would pass without checking anything.
  ASSERT_FALSE(logLines_.empty());
  std::vector<std::string> secrets = {pairing.waitSecret, lost.waitSecret};
  // Collected last, so the devices added by the link and by the activation are included.
  for (const fake::FakeDevice& device : server_.workspace().devices) secrets.push_back(device.token);
  for (const std::string& line : logLines_) {
    for (const std::string& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace zavilo
