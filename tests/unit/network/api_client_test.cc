/*
 * Drives ApiClient over real loopback connections against fake servers and checks what reaches the
 * wire and what comes back as a value or an HttpError. The fixture starts two servers and makes
 * the first the API origin, so the second stands for a foreign one. The bearer comes from a
 * SessionStore that the tests fill and clear. Client and servers take a manual clock, so limits
 * and late answers depend on advance, while pumpUntil runs the main loop in real time. Timing
 * tests therefore wait until a request has reached its intended state before they move the clock.
 */
#include "core/network/api_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/network/api_exception.h"
#include "fake_server/fake_workspace_server.h"
#include "fake_server/silent_address.h"
#include "support/memory_token_storage.h"
#include "support/main_loop_pump.h"
#include "support/manual_clock.h"
#include "support/task_outcome.h"

namespace zavilo {
namespace {

using fake::Access;
using fake::FakeRequest;
using fake::FakeResponse;
using testing::errorAs;
using testing::ManualClock;
using testing::pumpUntil;
using testing::watch;

// A port on 127.0.0.1 where nothing listens: connecting is refused at once.
int closedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and bind lets the system choose a free one. getsockname then reads
  // back which it was, and closing the socket leaves the port without a listener.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // getsockname reads this as the size of the buffer and writes the real length back, so it has to
  // be a variable set beforehand.
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  // The port is stored in network byte order and must be converted before it is put into a URL.
  return ntohs(address.sin_port);
}

// The route is open, so it answers with or without a token and the tests can look at the header
// that actually arrived.
void addEcho(fake::FakeWorkspaceServer& server) {
  server.routes().add("GET", "/api/eco", Access::open, [](FakeRequest&) { return FakeResponse::ok(); });
}

class ApiClientTest : public ::testing::Test {
 protected:
  // The base URL is process-wide state, so the old one is saved before it is replaced and put back
  // by the destructor; otherwise later tests would keep pointing at a stopped server.
  ApiClientTest() : original_(ApiConfig::baseUrl()) {
    server_.start();
    other_.start();
    addEcho(server_);
    addEcho(other_);
    ApiConfig::useBaseUrlForTesting(server_.baseUrl());
  }
  ~ApiClientTest() override { ApiConfig::useBaseUrlForTesting(original_); }

  // Runs a task to its end on the main loop and hands back its outcome, holding either a value or
  // an error. It uses EXPECT because gtest's ASSERT macros can't be used in a function that
  // returns a value, so callers still get an outcome after a time-out.
  template <typename T>
  std::shared_ptr<testing::Outcome<T>> finish(Task<T> task) {
    auto outcome = watch(std::move(task));
    EXPECT_TRUE(pumpUntil([&] { return outcome->done; }));
    return outcome;
  }

  // Only stores the token in the session; no login request is sent.
  void logIn(const std::string& token) { finish(session_.save(token, "u-ana")); }

  // The client's failure for a request that must fail.
  HttpError failureOf(Task<Json> call) {
    auto outcome = finish(std::move(call));
    auto error = errorAs<HttpError>(outcome->error);
    EXPECT_TRUE(error.has_value());
    // With no HttpError to return, the unknown kind stands in, so the caller's own checks fail
    // instead of reading an empty optional.
    return error.value_or(HttpError(HttpErrorKind::unknown, std::nullopt));
  }

  // Keeps two cases apart: a marker text when no request arrived, and nullopt when one arrived
  // without the header. A test that expects nullopt therefore can't pass because the request was
  // never made.
  std::optional<std::string> authorizationSeenBy(fake::FakeWorkspaceServer& server) {
    const FakeRequest* request = server.lastRequest("GET", "/api/eco");
    if (!request) return "(sin solicitud)";
    auto header = request->headers.find("authorization");
    return header == request->headers.end() ? std::nullopt : std::optional<std::string>(header->second);
  }

  std::string original_;
  // Declared ahead of the servers and the client, which are built with it, so it is destroyed
  // after them. The client comes last for the same reason: it also takes the session.
  ManualClock clock_;
  fake::FakeWorkspaceServer server_{clock_};
  fake::FakeWorkspaceServer other_{clock_};
  SessionStore session_{std::make_unique<testing::MemoryTokenStorage>()};
  ApiClient client_{session_, clock_};
};

// A server answer and what ApiException must make of it. keepsBody says whether the decoded body
// should be carried along in the exception.
struct ErrorCase {
  const char* name;
  FakeResponse answer;
  int status;
  std::string message;
  bool keepsBody;
};

class ApiExceptionTest : public ApiClientTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ApiExceptionTest, TakesTheServersErrorTextOnly) {
  // Copied so the route's handler owns its answer and the same value can be compared with the body
  // kept in the exception.
  FakeResponse answer = GetParam().answer;
  server_.routes().add("GET", "/api/falla", Access::open, [answer](FakeRequest&) { return answer; });
  HttpError failure = failureOf(client_.get("/api/falla"));
  ApiException error = ApiException::from(failure);
  EXPECT_EQ(error.statusCode, GetParam().status);
  EXPECT_EQ(error.message, GetParam().message);
  EXPECT_EQ(error.type, HttpErrorKind::badResponse);
  EXPECT_EQ(error.body.has_value(), GetParam().keepsBody);
  if (GetParam().keepsBody) {
    EXPECT_EQ(*error.body, answer.body);
  }
  // For the first case this reads "ApiException(422): El título es obligatorio".
  EXPECT_EQ(error.toString(), "ApiException(" + std::to_string(GetParam().status) + "): " + GetParam().message);
}

FakeResponse withText(int status, std::string text) {
  FakeResponse response;
  response.status = status;
  response.text = std::move(text);
  return response;
}

// Passing nullptr as the body gives a JSON null, which the 204 case uses for an answer without
// content.
FakeResponse withBody(int status, Json body) {
  FakeResponse response;
  response.status = status;
  response.body = std::move(body);
  return response;
}

// Only text under "error" becomes the message; otherwise a sentence with the status is used. The
// body is kept when it is an object, even if its message was not usable, and dropped when it is
// plain text or a list.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApiExceptionTest,
    ::testing::Values(
        ErrorCase{"ErrorTextWins", withBody(422, {{"error", "El título es obligatorio"}, {"campo", "title"}}), 422,
                  "El título es obligatorio", true},
        ErrorCase{"MessageKeyIsNotRead", withBody(422, {{"message", "No se lee"}}), 422,
                  "El servidor respondió con el estado 422", true},
        ErrorCase{"ErrorThatIsNotTextIsNotRead", withBody(409, {{"error", 5}}), 409,
                  "El servidor respondió con el estado 409", true},
        ErrorCase{"TextBodyIsNotKept", withText(500, "Internal Server Error"), 500,
                  "El servidor respondió con el estado 500", false},
        ErrorCase{"ListBodyIsNotKept", withBody(400, Json::array({"error"})), 400,
                  "El servidor respondió con el estado 400", false}),
    [](const auto& info) { return info.param.name; });

TEST_F(ApiClientTest, ConnectTimeOutHasNoStatusAndItsOwnKind) {
  fake::SilentAddress silent;
  auto outcome = watch(client_.get(silent.baseUrl() + "/api/eco"));
  // Real time passes here but the manual clock stands still, so the client can start connecting
  // without using up any of its limit.
  EXPECT_FALSE(pumpUntil([&] { return outcome->done; }, std::chrono::milliseconds(200)));
  clock_.advance(Millis(14'999));
  EXPECT_FALSE(pumpUntil([&] { return outcome->done; }, std::chrono::milliseconds(50)));
  // Completes 14,999 + 1 = 15,000 ms, the connect limit. The step before shows that one
  // millisecond less does not end the request.
  clock_.advance(Millis(1));
  ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
  auto failure = errorAs<HttpError>(outcome->error);
  ASSERT_TRUE(failure);
  ApiException error = ApiException::from(*failure);
  EXPECT_EQ(error.statusCode, std::nullopt);
  EXPECT_EQ(error.type, HttpErrorKind::connectionTimeout);
  EXPECT_EQ(error.toString(), "ApiException(null): El servidor no respondió a tiempo al conectar");
}

TEST_F(ApiClientTest, ARequestWaitingForAFreeConnectionIsNotCutByTheConnectLimit) {
  ApiClient narrow{session_, clock_, ApiLimits{.connectionsPerHost = 2}};
  server_.routes().add("GET", "/api/lento", Access::open, [](FakeRequest&) { return FakeResponse::ok(); });
  // Holds both connections for 18,000 ms. That is beyond the 15,000 ms connect limit, which the
  // queued request must survive, but within the 20,000 ms receive limit, so the two held requests
  // still succeed.
  server_.addFault("GET", "/api/lento", fake::Fault::late(Millis(18'000)), 2);
  auto first = watch(narrow.get("/api/lento"));
  auto second = watch(narrow.get("/api/lento"));
  // Both connections must be taken before the third request is made, or it would get one and not
  // wait at all.
  ASSERT_TRUE(pumpUntil([&] { return server_.requests().size() == 2; }));

  auto waiting = watch(narrow.get("/api/eco"));
  EXPECT_FALSE(pumpUntil([&] { return waiting->done; }, std::chrono::milliseconds(100)));
  clock_.advance(Millis(17'999));
  EXPECT_FALSE(pumpUntil([&] { return waiting->done; }, std::chrono::milliseconds(50)));
  // Nothing has reached the server, so the request really was queued, already 17,999 ms long, and
  // not just waiting for its answer.
  EXPECT_EQ(server_.lastRequest("GET", "/api/eco"), nullptr);
  // The late answers fall due, a connection comes free and the queued request goes out on it.
  clock_.advance(Millis(1));
  ASSERT_TRUE(pumpUntil([&] { return waiting->done && first->done && second->done; }));
  EXPECT_FALSE(waiting->error);
  EXPECT_FALSE(first->error);
}

TEST_F(ApiClientTest, ManyRequestsHeldByTheServerLeaveRoomForAnother) {
  server_.routes().add("GET", "/api/lento", Access::open, [](FakeRequest&) { return FakeResponse::ok(); });
  server_.addFault("GET", "/api/lento", fake::Fault::silent(), 8);
  // Keeps the outcomes of the eight unanswered requests for the length of the test.
  std::vector<std::shared_ptr<testing::Outcome<Json>>> held;
  for (int i = 0; i < 8; ++i) held.push_back(watch(client_.get("/api/lento")));
  // Without this wait the ninth request could overtake the others and the test would prove nothing
  // about room for it.
  ASSERT_TRUE(pumpUntil([&] { return server_.requests().size() == 8; }));
  auto outcome = finish(client_.get("/api/eco"));
  EXPECT_TRUE(outcome->done);
  EXPECT_FALSE(outcome->error);
}

TEST_F(ApiClientTest, ReceiveTimeOutCountsFromTheRequestOnTheWire) {
  // An answer due at 60,000 ms is far past the limit, so the receive time-out has to end the
  // request first.
  server_.addFault("GET", "/api/eco", fake::Fault::late(Millis(60'000)));
  auto outcome = watch(client_.get("/api/eco"));
  // The limit is counted from the request on the wire, so the clock must not move before the
  // server has seen it. From there 19,999 + 1 = 20,000 ms is the exact edge.
  ASSERT_TRUE(pumpUntil([&] { return server_.lastRequest("GET", "/api/eco") != nullptr; }));
  clock_.advance(Millis(19'999));
  EXPECT_FALSE(pumpUntil([&] { return outcome->done; }, std::chrono::milliseconds(50)));
  clock_.advance(Millis(1));
  ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
  auto failure = errorAs<HttpError>(outcome->error);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, HttpErrorKind::receiveTimeout);
  EXPECT_EQ(failure->statusCode, std::nullopt);
}

TEST_F(ApiClientTest, LateAnswerWithinTheLimitArrives) {
  server_.addFault("GET", "/api/eco", fake::Fault::late(Millis(5'000)));
  auto outcome = watch(client_.get("/api/eco"));
  ASSERT_TRUE(pumpUntil([&] { return server_.lastRequest("GET", "/api/eco") != nullptr; }));
  // The server shares this clock, so advancing it releases the answer: 5,000 ms is well inside the
  // 20,000 ms limit.
  clock_.advance(Millis(5'000));
  ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
  EXPECT_FALSE(outcome->error);
  EXPECT_EQ(*outcome->value, (Json{{"ok", true}}));
}

struct TransportCase {
  const char* name;
  std::function<fake::Fault()> fault;  // on the server, or none for a port where nothing listens
  HttpErrorKind kind;
};

class TransportFailureTest : public ApiClientTest, public ::testing::WithParamInterface<TransportCase> {};

TEST_P(TransportFailureTest, HasNoStatus) {
  std::string url = server_.baseUrl() + "/api/eco";
  // An empty function, given as nullptr in the case list, selects the closed port; otherwise the
  // fault is built here and put on the server's route.
  if (GetParam().fault) {
    server_.addFault("GET", "/api/eco", GetParam().fault());
  } else {
    url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/api/eco";
  }
  HttpError failure = failureOf(client_.get(url));
  EXPECT_EQ(failure.kind, GetParam().kind);
  EXPECT_EQ(failure.statusCode, std::nullopt);
  // A refused connection and one dropped without an answer end in the same message for the user.
  EXPECT_EQ(ApiException::from(failure).message, "No se pudo conectar con el servidor");
}

INSTANTIATE_TEST_SUITE_P(Cases, TransportFailureTest,
                         ::testing::Values(TransportCase{"Refused", nullptr, HttpErrorKind::connectionError},
                                           TransportCase{"DroppedWithoutAnswer",
                                                         [] { return fake::Fault::cut(); },
                                                         HttpErrorKind::connectionError}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ApiClientTest, ClientGoneEndsItsRequestsAsCancelled) {
  server_.addFault("GET", "/api/eco", fake::Fault::silent());
  auto client = std::make_unique<ApiClient>(session_, clock_);
  auto outcome = watch(client->get("/api/eco"));
  // Makes sure the client is destroyed with its request in flight, not before it was sent.
  ASSERT_TRUE(pumpUntil([&] { return server_.lastRequest("GET", "/api/eco") != nullptr; }));
  client.reset();
  // The outcome outlives the client. A request left without an end would keep its caller suspended
  // for good, so destruction has to finish it with an error.
  ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
  auto failure = errorAs<HttpError>(outcome->error);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, HttpErrorKind::cancel);
}

TEST_F(ApiClientTest, AGoneClientAndItsClockAreNotTouchedByWhatLibsoupStillReports) {
  server_.addFault("GET", "/api/eco", fake::Fault::silent(), 3);
  // This client gets a clock of its own so that the clock can be destroyed too, while the servers
  // go on using the fixture's.
  auto clock = std::make_unique<ManualClock>();
  auto client = std::make_unique<ApiClient>(session_, *clock, ApiLimits{.connectionsPerHost = 1});
  // One request on the wire, two waiting for its connection.
  auto first = watch(client->get("/api/eco"));
  auto second = watch(client->get("/api/eco"));
  auto third = watch(client->get("/api/eco"));
  ASSERT_TRUE(pumpUntil([&] { return server_.lastRequest("GET", "/api/eco") != nullptr; }));
  // The client goes before the clock it was given. The main loop runs only after both are gone, so
  // late reports from libsoup arrive when neither exists any more.
  client.reset();
  clock.reset();
  ASSERT_TRUE(pumpUntil([&] { return first->done && second->done && third->done; }));
  // The request on the wire and the two still queued must end in the same way.
  for (const auto& outcome : {first, second, third}) {
    auto failure = errorAs<HttpError>(outcome->error);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, HttpErrorKind::cancel);
  }
}

TEST_F(ApiClientTest, BearerGoesToTheApiOriginOnly) {
  logIn("tok-1");
  finish(client_.get("/api/eco"));
  EXPECT_EQ(authorizationSeenBy(server_), "Bearer tok-1");
  finish(client_.get(other_.baseUrl() + "/api/eco"));
  // nullopt, not the marker text, so the other server did get the request, without a token.
  EXPECT_EQ(authorizationSeenBy(other_), std::nullopt);
}

TEST_F(ApiClientTest, RedirectToAnotherOriginDropsTheBearer) {
  logIn("tok-1");
  const std::string elsewhere = other_.baseUrl() + "/api/eco";
  server_.routes().add("GET", "/api/salto", Access::open,
                       [elsewhere](FakeRequest&) { return FakeResponse::redirect(elsewhere); });
  auto outcome = finish(client_.get("/api/salto"));
  // No error means the redirect was followed to its end. The first hop carried the token and the
  // second did not, so the header is decided again at each hop.
  EXPECT_FALSE(outcome->error);
  EXPECT_EQ(server_.lastRequest("GET", "/api/salto")->headers.at("authorization"), "Bearer tok-1");
  EXPECT_EQ(authorizationSeenBy(other_), std::nullopt);
}

TEST_F(ApiClientTest, RedirectWithinTheOriginKeepsTheBearer) {
  logIn("tok-1");
  server_.routes().add("GET", "/api/salto", Access::open,
                       [](FakeRequest&) { return FakeResponse::redirect("/api/eco", 307); });
  finish(client_.get("/api/salto"));
  EXPECT_EQ(authorizationSeenBy(server_), "Bearer tok-1");
}

// The same client passes through four states: no token, tok-1, tok-2 and cleared. A token
// remembered from construction or from the first use would fail one of the later steps.
TEST_F(ApiClientTest, TokenIsReadAtEachRequest) {
  finish(client_.get("/api/eco"));
  EXPECT_EQ(authorizationSeenBy(server_), std::nullopt);
  logIn("tok-1");
  finish(client_.get("/api/eco"));
  EXPECT_EQ(authorizationSeenBy(server_), "Bearer tok-1");
  logIn("tok-2");
  finish(client_.get("/api/eco"));
  EXPECT_EQ(authorizationSeenBy(server_), "Bearer tok-2");
  finish(session_.clear());
  finish(client_.get("/api/eco"));
  EXPECT_EQ(authorizationSeenBy(server_), std::nullopt);
}

struct BodyCase {
  const char* name;
  FakeResponse answer;
  Json decoded;
};

class DecodedBodyTest : public ApiClientTest, public ::testing::WithParamInterface<BodyCase> {};

// A JSON object or list arrives as it was sent, plain text becomes a JSON string and an empty 204
// becomes a JSON null, so callers get a Json value in all four cases.
TEST_P(DecodedBodyTest, AnswersTheDecodedBody) {
  FakeResponse answer = GetParam().answer;
  server_.routes().add("GET", "/api/cuerpo", Access::open, [answer](FakeRequest&) { return answer; });
  auto outcome = finish(client_.get("/api/cuerpo"));
  ASSERT_FALSE(outcome->error);
  EXPECT_EQ(*outcome->value, GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodedBodyTest,
                         ::testing::Values(BodyCase{"Map", withBody(200, {{"a", 1}}), Json{{"a", 1}}},
                                           BodyCase{"List", withBody(200, Json::array({1, 2})), Json::array({1, 2})},
                                           BodyCase{"Text", withText(200, "hola"), Json("hola")},
                                           BodyCase{"Empty", withBody(204, nullptr), Json()}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ApiClientTest, QueryValuesArriveIntact) {
  // The values hold the characters that give a query its structure, and one key is not ASCII. Left
  // unescaped, "a&b=c d" would split into two parameters.
  finish(client_.get("/api/eco", {{"q", "a&b=c d"}, {"año", "100%"}}));
  const FakeRequest* request = server_.lastRequest("GET", "/api/eco");
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->query, (std::map<std::string, std::string>{{"q", "a&b=c d"}, {"año", "100%"}}));
}

TEST_F(ApiClientTest, AQueryValueIsEncodedOverItsWholeLength) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded NUL in the string; a plain literal would end at it. The raw
  // query is checked because it shows the encoding itself: NUL is %00, "&" is %26 and "=" is %3D.
  finish(client_.get("/api/eco", {{"q", "a\0&b=c"s}}));
  const FakeRequest* request = server_.lastRequest("GET", "/api/eco");
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->rawQuery, "q=a%00%26b%3Dc");
}

TEST_F(ApiClientTest, EveryVerbSendsItsJsonBodyInKeyOrder) {
  for (const char* method : {"POST", "PUT", "PATCH", "DELETE"})
    server_.routes().add(method, "/api/cosa", Access::open, [](FakeRequest&) { return FakeResponse::ok(); });
  const Json body{{"z", 1}, {"a", "ñ"}};
  finish(client_.post("/api/cosa", body));
  finish(client_.put("/api/cosa", body));
  finish(client_.patch("/api/cosa", body));
  finish(client_.delete_("/api/cosa", body));
  for (const char* method : {"POST", "PUT", "PATCH", "DELETE"}) {
    const FakeRequest* request = server_.lastRequest(method, "/api/cosa");
    ASSERT_NE(request, nullptr) << method;
    EXPECT_EQ(request->body, R"({"z":1,"a":"ñ"})") << method;
    EXPECT_EQ(request->headers.at("content-type"), "application/json") << method;
  }
  // Without a body argument nothing is sent, neither "null" nor "{}".
  finish(client_.post("/api/cosa"));
  EXPECT_EQ(server_.lastRequest("POST", "/api/cosa")->body, "");
}

}  // namespace
}  // namespace zavilo
