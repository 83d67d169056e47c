#pragma once
// The exchanges that create or end the session of this device: checking and
// claiming an invitation, linking to an account that is active on another
// device (and confirming such a link from the active one), and logging out.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/network/web_socket_channel.h"
#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "features/auth/data/pairing_waiter.h"

namespace zavilo {

class ApiClient;
class SessionStore;

// What an invitation code offers.
struct InviteInfo {
  bool valid = false;
  std::optional<std::string> displayName;  // the name the invitation proposes
  std::optional<std::string> username;
  bool reaccess = false;                   // brings an existing user back: no name is asked
  std::optional<std::string> error;        // set only when the check itself failed
};

// An open pairing request of a new device.
struct Pairing {
  std::string pairingToken;  // what the QR code carries
  std::string waitSecret;    // lets only this device listen for the result
  std::int64_t expiresAt = 0;
};

// The device's time-zone name, or none when unknown; never fails.
using TimezoneReader = std::function<Task<std::optional<std::string>>()>;

class AuthRepository {
 public:
  AuthRepository(ApiClient& api, SessionStore& session, TimezoneReader timezone, Clock& clock = Clock::system(),
                 ChannelConnector connector = soupChannelConnector());

  // Never throws for a failed request: the failure's message goes to `error`.
  // A code that cannot be one path segment (empty, "." or "..", or with a
  // control character) is not valid, and nothing is asked.
  Task<InviteInfo> checkInvite(std::string code);
  // Claims the invitation and saves the session. The body carries "username"
  // and "displayName" when given, "phone" when given and not empty, "kind",
  // and "timezone" when known, in that order. A code that cannot be one path
  // segment fails with the invalid-invitation `ApiException` before any request.
  Task<> activate(std::string code, std::string kind, std::optional<std::string> displayName = std::nullopt,
                  std::optional<std::string> username = std::nullopt, std::optional<std::string> phone = std::nullopt);
  // A pairing without an expiry from the server lapses 2 minutes from now.
  Task<Pairing> startPairing(std::string kind);
  // Starts listening at once on the pairing socket.
  std::unique_ptr<PairingWaiter> waitForPairing(const Pairing& pairing);
  // From the already active device that scanned the code.
  Task<> confirmPairing(std::string pairingToken);
  // Tells the server, waiting at most 3 s (a failure is only logged), then
  // always clears the session.
  Task<> logout();

 private:
  ApiClient& api_;
  SessionStore& session_;
  TimezoneReader timezone_;
  Clock& clock_;
  ChannelConnector connector_;
};

}  // namespace zavilo
