/*
 * Runs AuthRepository against a fake server on a manual clock and covers invitation lookup,
 * activation, pairing start and logout. A test first edits the fake workspace or queues a fault,
 * then runs the task to its end with the fixture's finish() and looks at what is left: the
 * requests the server recorded, the session, the token file, the preferences and the error. The
 * logout table watches its task instead, because it has to move the clock while the task is still
 * pending. Most behaviour is set out in tables of cases, so a new case is usually one more row.
 */
#include "features/auth/data/auth_repository.h"

#include <gtest/gtest.h>

#include "auth_fixture.h"
#include "core/network/api_exception.h"
#include "fake_server/silent_address.h"

namespace zavilo {
namespace {

using fake::Fault;
using fake::FakeResponse;
using testing::AuthFixture;
using testing::errorAs;
using testing::pumpUntil;
using testing::watch;

class AuthRepositoryTest : public AuthFixture {
 protected:
  // A failed lookup is reported here and then becomes a default InviteInfo, so the calling test
  // can go on comparing fields without touching an empty optional.
  InviteInfo check(const std::string& code) {
    auto outcome = finish(auth_.checkInvite(code));
    EXPECT_FALSE(outcome->error);
    return outcome->value.value_or(InviteInfo{});
  }
};

// One invitation and the InviteInfo it must give. `error` is the text inside that answer, not an
// exception: the lookup task itself must succeed in every row.
struct InviteCase {
  const char* name;
  const char* code;
  std::function<void(fake::FakeWorkspaceServer&)> arrange;
  bool valid;
  bool reaccess;
  std::optional<std::string> displayName;
  std::optional<std::string> error;
};

class CheckInviteTest : public AuthRepositoryTest, public ::testing::WithParamInterface<InviteCase> {};

TEST_P(CheckInviteTest, ReportsTheCodeWithoutThrowing) {
  // Rows that pass nullptr hold an empty std::function, and calling one throws
  // std::bad_function_call.
  if (GetParam().arrange) GetParam().arrange(server_);
  InviteInfo info = check(GetParam().code);
  EXPECT_EQ(info.valid, GetParam().valid);
  EXPECT_EQ(info.reaccess, GetParam().reaccess);
  EXPECT_EQ(info.displayName, GetParam().displayName);
  EXPECT_EQ(info.error, GetParam().error);
}

// Three different failures share valid == false and differ only in the text: a used code has none,
// an unknown code carries one message, and a cut connection carries another. The last lambda turns
// each row's name into part of the test's name, so names must be unique and free of spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckInviteTest,
    ::testing::Values(
        InviteCase{"NewPerson", "BIENVENIDA", nullptr, true, false, "Camila Ortiz", std::nullopt},
        InviteCase{"Reaccess", "ANA-VUELVE", nullptr, true, true, "Ana Torres", std::nullopt},
        InviteCase{"UsedCode", "BIENVENIDA", [](auto& server) { server.workspace().invite("BIENVENIDA")->used = true; },
                   false, false, std::nullopt, std::nullopt},
        InviteCase{"UnknownCode", "NO-EXISTE", nullptr, false, false, std::nullopt,
                   std::string("La invitación no existe")},
        InviteCase{"NetworkFailure", "BIENVENIDA",
                   [](auto& server) { server.addFault("GET", "/api/invite/BIENVENIDA", Fault::cut()); }, false, false,
                   std::nullopt, std::string("No se pudo conectar con el servidor")}),
    [](const auto& info) { return info.param.name; });

class InviteCodeEncodingTest : public AuthRepositoryTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(InviteCodeEncodingTest, TheCodeTravelsAsOneSegment) {
  // The invitation is stored under the raw code, so it is found only if the code arrives whole.
  // Sent unescaped, "a?b=c" would end the path at "a" and turn "b=c" into a query.
  server_.workspace().invites.push_back({GetParam(), "Nadia", "nadia", std::nullopt, false});
  EXPECT_TRUE(check(GetParam()).valid);
}

// Each code holds something a URL path can't carry as it is: a query or fragment mark, a lone
// percent sign that would start a broken escape, a space or a non-ASCII letter. None could serve
// as a test name, so gtest numbers the cases.
INSTANTIATE_TEST_SUITE_P(Codes, InviteCodeEncodingTest,
                         ::testing::Values("a?b=c", "a#b", "a&b", "100%", "año nuevo"));

// Joined raw to /api/invite/, this code would resolve to /api/auth/logout: the first ".." cancels
// "x" and the second cancels "invite". Both methods are looked up because the lookup itself is a
// GET, while logout is a POST.
TEST_F(AuthRepositoryTest, ACodeCannotWalkToAnotherPath) {
  InviteInfo info = check("x/../../auth/logout");
  EXPECT_FALSE(info.valid);
  EXPECT_EQ(server_.lastRequest("POST", "/api/auth/logout"), nullptr);
  EXPECT_EQ(server_.lastRequest("GET", "/api/auth/logout"), nullptr);
}

class CodeWithoutPathTest : public AuthRepositoryTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CodeWithoutPathTest, IsAnInvalidInvitationWithoutAnyRequest) {
  // Counted before both calls, so the one comparison at the end covers the lookup and the
  // activation together.
  const std::size_t before = server_.requests().size();
  InviteInfo info = check(GetParam());
  EXPECT_FALSE(info.valid);
  EXPECT_FALSE(info.reaccess);
  EXPECT_EQ(info.error, std::nullopt);

  auto outcome = finish(auth_.activate(GetParam(), "desktop", std::string("Camila"), std::string("cami")));
  auto error = errorAs<ApiException>(outcome->error);
  ASSERT_TRUE(error);
  // No status, because no server answered: the refusal is made on the client. A refusal by the
  // server carries its code, as the 410 further down does.
  EXPECT_EQ(error->statusCode, std::nullopt);
  EXPECT_EQ(error->message, "Esta invitación no existe o ya caducó.");
  EXPECT_EQ(server_.requests().size(), before);
  EXPECT_FALSE(session_.isLoggedIn());
}

// The explicit length 11 keeps the NUL after the ten letters; without it the string would stop
// there and be the good code BIENVENIDA. The parameter is a std::string for the same reason, since
// a const char* would lose that tail.
INSTANTIATE_TEST_SUITE_P(Codes, CodeWithoutPathTest,
                         ::testing::Values(std::string(), ".", "..", std::string("BIENVENIDA\0", 11), "BIEN\nVENIDA"),
                         [](const auto& info) { return "Code" + std::to_string(info.index); });

// `body` is compared as exact text, so the order of the keys counts as much as their values.
struct ActivationCase {
  const char* name;
  const char* code;
  std::optional<std::string> displayName;
  std::optional<std::string> username;
  std::optional<std::string> phone;
  std::optional<std::string> timezone;
  const char* body;
};

class ActivateTest : public AuthRepositoryTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivateTest, SendsTheBodyInOrderAndSavesTheSession) {
  const ActivationCase& c = GetParam();
  // The fixture's reader returns this member when its task runs, so it must be set before the
  // activation starts.
  timezone_ = c.timezone;
  auto outcome = finish(auth_.activate(c.code, "desktop", c.displayName, c.username, c.phone));
  ASSERT_FALSE(outcome->error);
  EXPECT_EQ(server_.lastRequest("POST", std::string("/api/invite/") + c.code + "/claim")->body, c.body);

  // The claim adds its device at the end of the list. The token in memory, the one in the file and
  // the stored user must all match that device.
  const fake::FakeDevice& device = server_.workspace().devices.back();
  EXPECT_EQ(session_.token(), device.token);
  EXPECT_EQ(tokenFile(), device.token);
  EXPECT_EQ(Preferences::instance().getString("zavilo_user_id"), device.userId);
  EXPECT_EQ(Preferences::instance().getString("zavilo_username"), server_.workspace().user(device.userId)->username);
}

// Keys keep the order username, displayName, phone, kind, timezone, and a value that is missing
// drops its key instead of sending null. An empty phone counts as missing: "" gives the same body
// as no phone at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActivateTest,
    ::testing::Values(
        ActivationCase{"Everything", "BIENVENIDA", "Camila", "cami", "+54 11 5555-0000", "America/Montevideo",
                       R"({"username":"cami","displayName":"Camila","phone":"+54 11 5555-0000","kind":"desktop","timezone":"America/Montevideo"})"},
        ActivationCase{"EmptyPhoneIsLeftOut", "BIENVENIDA", "Camila", "cami", "", "America/Montevideo",
                       R"({"username":"cami","displayName":"Camila","kind":"desktop","timezone":"America/Montevideo"})"},
        ActivationCase{"UnknownTimezoneIsLeftOut", "BIENVENIDA", "Camila", "cami", std::nullopt, std::nullopt,
                       R"({"username":"cami","displayName":"Camila","kind":"desktop"})"},
        ActivationCase{"ReaccessSendsNoNames", "ANA-VUELVE", std::nullopt, std::nullopt, std::nullopt,
                       "America/Argentina/Buenos_Aires",
                       R"({"kind":"desktop","timezone":"America/Argentina/Buenos_Aires"})"}),
    [](const auto& info) { return info.param.name; });

TEST_F(AuthRepositoryTest, RefusedActivationIsAnApiExceptionAndSavesNothing) {
  server_.workspace().invite("BIENVENIDA")->used = true;
  auto outcome = finish(auth_.activate("BIENVENIDA", "desktop", std::string("Camila")));
  auto error = errorAs<ApiException>(outcome->error);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->statusCode, 410);
  EXPECT_EQ(error->message, "Esta invitación ya se usó");
  EXPECT_FALSE(session_.isLoggedIn());
  EXPECT_EQ(tokenFile(), std::nullopt);
}

TEST_F(AuthRepositoryTest, AnAnswerWithoutTokenIsNotANetworkFailure) {
  // A successful answer with a user but no token: the exchange worked, yet there is nothing to
  // save. The error must therefore be of a type other than ApiException, and the session must stay
  // closed.
  server_.addFault("POST", "/api/invite/ANA-VUELVE/claim",
                   Fault::answerWith(FakeResponse::ok(Json{{"user", {{"id", "u-ana"}}}})));
  auto outcome = finish(auth_.activate("ANA-VUELVE", "desktop"));
  EXPECT_TRUE(outcome->error);
  EXPECT_FALSE(errorAs<ApiException>(outcome->error));
  EXPECT_FALSE(session_.isLoggedIn());
}

struct PairingCase {
  const char* name;
  Json answer;
  std::int64_t expiresAfterNow;  // from the manual clock's now, or -1: the server's value
};

class StartPairingTest : public AuthRepositoryTest, public ::testing::WithParamInterface<PairingCase> {};

TEST_P(StartPairingTest, TakesTheServersExpiryOrTwoMinutes) {
  server_.addFault("POST", "/api/devices/link/start", Fault::answerWith(FakeResponse::ok(GetParam().answer)));
  auto outcome = finish(auth_.startPairing("desktop"));
  ASSERT_FALSE(outcome->error);
  EXPECT_EQ(outcome->value->pairingToken, "p-1");
  EXPECT_EQ(outcome->value->waitSecret, "s-1");
  // expiresAt is an absolute time in milliseconds, and the clock stands still during the test, so
  // now plus the row's offset is exact.
  EXPECT_EQ(outcome->value->expiresAt, clock_.nowMs() + GetParam().expiresAfterNow);
  EXPECT_EQ(server_.lastRequest("POST", "/api/devices/link/start")->body, R"({"kind":"desktop"})");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartPairingTest,
    ::testing::Values(
        PairingCase{"NoExpiryLapsesInTwoMinutes", {{"pairingToken", "p-1"}, {"waitSecret", "s-1"}}, 120'000},
        PairingCase{"ServerExpiryIsTruncated",
                    {{"pairingToken", "p-1"}, {"waitSecret", "s-1"}, {"expiresAt", 1'700'000'060'000.9}}, 60'000},
        PairingCase{"ExpiryOfAnotherKindIsIgnored",
                    {{"pairingToken", "p-1"}, {"waitSecret", "s-1"}, {"expiresAt", "mañana"}}, 120'000}),
    [](const auto& info) { return info.param.name; });

struct LogoutCase {
  const char* name;
  // Makes the server unreachable or slow in its own way; true when the
  // answer never comes, so only the 3 s limit ends the wait.
  std::function<bool(fake::FakeWorkspaceServer&, fake::SilentAddress&)> arrange;
};

class LogoutTest : public AuthRepositoryTest, public ::testing::WithParamInterface<LogoutCase> {};

TEST_P(LogoutTest, EndsWithinThreeSecondsAndAlwaysClears) {
  finish(session_.save(server_.workspace().issueToken("u-ana"), "u-ana"));
  // A preference that has nothing to do with the session, set to show that logout empties the
  // preferences and not just the session's own keys.
  Preferences::instance().setString("zavilo_theme_mode", "oscuro");
  fake::SilentAddress silent;
  const bool waitsForTheLimit = GetParam().arrange(server_, silent);

  auto outcome = watch(auth_.logout());
  if (waitsForTheLimit) {
    // These 100 ms are real time, to let the request start before the manual clock moves. Then
    // 2'999 ms must leave logout pending, and one more, 3'000 in all, must end it.
    EXPECT_FALSE(pumpUntil([&] { return outcome->done; }, std::chrono::milliseconds(100)));
    clock_.advance(Millis(2'999));
    EXPECT_FALSE(pumpUntil([&] { return outcome->done; }, std::chrono::milliseconds(20)));
    clock_.advance(Millis(1));
  }
  ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
  // Holds for the 500 and for the time limit too: failing to tell the server is not an error of
  // logout.
  EXPECT_FALSE(outcome->error);
  EXPECT_FALSE(session_.isLoggedIn());
  EXPECT_EQ(tokenFile(), std::nullopt);
  EXPECT_EQ(Preferences::instance().getString("zavilo_theme_mode"), std::nullopt);
  EXPECT_EQ(Preferences::instance().getString("zavilo_user_id"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogoutTest,
    ::testing::Values(
        LogoutCase{"ServerAnswers", [](auto&, auto&) { return false; }},
        LogoutCase{"ServerDown",
                   [](auto&, fake::SilentAddress& silent) {
                     // The fixture's destructor puts the original base URL back, so this address
                     // doesn't reach later tests.
                     ApiConfig::useBaseUrlForTesting(silent.baseUrl());
                     return true;
                   }},
        LogoutCase{"ServerNeverAnswers",
                   [](fake::FakeWorkspaceServer& server, auto&) {
                     server.addFault("POST", "/api/auth/logout", Fault::silent());
                     return true;
                   }},
        LogoutCase{"ServerFails",
                   [](fake::FakeWorkspaceServer& server, auto&) {
                     // A 500 is still an answer, so logout ends without the clock being moved.
                     server.addFault("POST", "/api/auth/logout", Fault::failWith(500, "Se rompió"));
                     return false;
                   }}),
    [](const auto& info) { return info.param.name; });

TEST_F(AuthRepositoryTest, LogoutRevokesTheTokenOnTheServer) {
  const std::string token = server_.workspace().issueToken("u-ana");
  finish(session_.save(token, "u-ana"));
  finish(auth_.logout());
  EXPECT_EQ(server_.workspace().userForToken(token), std::nullopt);
}

TEST_F(AuthRepositoryTest, AFailedLogoutNoticeIsLogged) {
  finish(session_.save(server_.workspace().issueToken("u-ana"), "u-ana"));
  server_.addFault("POST", "/api/auth/logout", Fault::failWith(503, "En mantenimiento"));
  finish(auth_.logout());
  // The whole line is compared, so the prefix, the status and the server's own text must all be
  // there.
  EXPECT_NE(std::find(logLines_.begin(), logLines_.end(),
                      "[auth] no se pudo avisar el cierre de sesión: ApiException(503): En mantenimiento"),
            logLines_.end());
}

}  // namespace
}  // namespace zavilo
