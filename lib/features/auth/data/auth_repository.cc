/*
 * Turns invitation, pairing and logout steps into HTTP requests and writes their outcome to the
 * session store. Activation saves a session directly from the server's answer; pairing instead
 * starts with a token and a secret, which waitForPairing turns into a socket that listens for the
 * result. Codes that cannot form a path segment are stopped before a request is made. Most
 * failures reach the caller as exceptions, while checkInvite reports a failed request in its
 * result and logout only logs it.
 */
#include "features/auth/data/auth_repository.h"

#include <stdexcept>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/network/uri_encoding.h"
#include "core/runtime/debug_log.h"
#include "core/utils/json.h"

namespace zavilo {
namespace {

constexpr std::string_view kTag = "[auth] ";
constexpr std::int64_t kPairingLifetimeMs = 120'000;
constexpr Millis kLogoutLimit{3'000};

// What the activation screen tells of a code that names no invitation.
constexpr const char* kInvalidInvite = "Esta invitación no existe o ya caducó.";

std::string inviteUrl(const std::string& code) { return "/api/invite/" + encodePathSegment(code); }

// A code that cannot stand as one path segment names no invitation, and
// sent as it is it would leave the invitation's path: "" asks "GET
// /api/invite/" and ".." claims at "POST /api/claim".
bool namesNoInvitation(const std::string& code) { return !isUsablePathSegment(code); }

// A key the answer cannot do without; its absence is not a network failure
// and reaches the caller as it is.
std::string requiredText(const Json& map, std::string_view key) {
  // A missing key and a value that is not text end the same way, in the exception below.
  const Json* value = json::find(map, key);
  auto text = value ? json::asString(*value) : std::nullopt;
  if (!text) throw std::runtime_error("La respuesta del servidor no trae \"" + std::string(key) + "\"");
  return *text;
}

std::string describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiException& e) {
    return e.toString();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "error desconocido";
  }
}

// Passes the end of a request on to `done`, which may already have ended.
Task<> relay(Task<Json> call, Completion<> done) {
  // Failure and success both leave through done, so a failed request does not escape from this
  // detached task.
  try {
    co_await call;
  } catch (...) {
    done.reject(std::current_exception());
    co_return;
  }
  done.resolve();
}

}  // namespace

AuthRepository::AuthRepository(ApiClient& api, SessionStore& session, TimezoneReader timezone, Clock& clock,
                               ChannelConnector connector)
    : api_(api), session_(session), timezone_(std::move(timezone)), clock_(clock), connector_(std::move(connector)) {}

Task<InviteInfo> AuthRepository::checkInvite(std::string code) {
  // The result has valid false and no error, which lets the caller tell a bad code from a check
  // that could not be made.
  if (namesNoInvitation(code)) co_return InviteInfo{};
  Json answer;
  try {
    answer = co_await api_.get(inviteUrl(code));
  } catch (const HttpError& error) {
    InviteInfo failed;
    failed.error = ApiException::from(error).message;
    co_return failed;
  }
  InviteInfo info;
  info.valid = json::flag(answer, "valid");
  info.reaccess = json::flag(answer, "reaccess");
  // A user that is missing or not an object leaves both names unset without making the answer a
  // failure.
  if (const Json* user = json::find(answer, "user"); user && user->is_object()) {
    info.displayName = json::optionalText(*user, "displayName");
    info.username = json::optionalText(*user, "username");
  }
  co_return info;
}

Task<> AuthRepository::activate(std::string code, std::string kind, std::optional<std::string> displayName,
                                std::optional<std::string> username, std::optional<std::string> phone) {
  if (namesNoInvitation(code)) throw ApiException(std::nullopt, kInvalidInvite);
  std::optional<std::string> timezone = co_await timezone_();
  Json body = Json::object();
  if (username) body["username"] = *username;
  if (displayName) body["displayName"] = *displayName;
  // An empty phone is left out, whereas an empty username or displayName is still sent when given.
  if (phone && !phone->empty()) body["phone"] = *phone;
  body["kind"] = kind;
  if (timezone) body["timezone"] = *timezone;

  Json answer = co_await asApiCall(api_.post(inviteUrl(code) + "/claim", body));
  // Token and id are both read before saving, so an incomplete answer throws with the stored
  // session untouched.
  std::string token = requiredText(answer, "token");
  const Json* user = json::find(answer, "user");
  std::string userId = requiredText(user ? *user : Json(), "id");
  // Dereferencing user relies on the line above: without a user, requiredText looks for the id in
  // a null Json and throws.
  co_await session_.save(std::move(token), std::move(userId), json::optionalText(*user, "username"));
}

Task<Pairing> AuthRepository::startPairing(std::string kind) {
  Json answer = co_await asApiCall(api_.post("/api/devices/link/start", Json{{"kind", kind}}));
  Pairing pairing;
  pairing.pairingToken = requiredText(answer, "pairingToken");
  pairing.waitSecret = requiredText(answer, "waitSecret");
  auto expiresAt = json::optionalInteger(answer, "expiresAt");
  // The expiry is an absolute time in milliseconds. With the clock at 1,000,000 and no expiry in
  // the answer, it becomes 1,120,000.
  pairing.expiresAt = expiresAt ? *expiresAt : clock_.nowMs() + kPairingLifetimeMs;
  co_return pairing;
}

std::unique_ptr<PairingWaiter> AuthRepository::waitForPairing(const Pairing& pairing) {
  // Each call builds a new waiter owned by the caller. Token and secret must come from the same
  // startPairing answer, since both go into the socket's address.
  return std::make_unique<PairingWaiter>(connector_, ApiConfig::wsPairingUrl(pairing.pairingToken, pairing.waitSecret),
                                         session_);
}

Task<> AuthRepository::confirmPairing(std::string pairingToken) {
  Json body{{"pairingToken", pairingToken}};
  co_await asApiCall(api_.post("/api/devices/link/confirm", std::move(body)));
}

Task<> AuthRepository::logout() {
  // The request and the timer race to end this completion, and whichever comes first decides. Both
  // hold copies of it, so the request may still finish after logout has returned.
  Completion<> told;
  spawn(relay(asApiCall(api_.post("/api/auth/logout")), told), std::string(kTag));
  Timer limit = clock_.startTimer(kLogoutLimit, [told] {
    told.reject(std::make_exception_ptr(std::runtime_error("el servidor no respondió en 3 s")));
  });
  std::exception_ptr failure;
  try {
    co_await told.task();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) debugLog(kTag, "no se pudo avisar el cierre de sesión: " + describe(failure));
  // This stands outside the try block and nothing is rethrown above, so the session is cleared
  // whether the server answered, failed or ran out of time.
  co_await session_.clear();
}

}  // namespace zavilo
