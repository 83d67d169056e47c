#pragma once
// The fake server's in-memory workspace: people, their devices and tokens,
// invitations, pairing requests, and the chats with their messages and tasks
// in the very map shapes the client reads. Routes read and change it; tests
// reach into it to arrange a case or to check what a request did.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/clock.h"
#include "core/utils/json.h"

namespace zavilo::fake {

class KeptState;

struct FakeUser {
  std::string id;
  std::string name;
  std::string username;
  std::string phone;
  std::string timezone;
};

// One activated or linked device.
struct FakeDevice {
  std::string token;
  std::string userId;
  std::string kind;
  bool revoked = false;
};

struct FakeInvite {
  std::string code;
  std::string displayName;                // what the invitation proposes
  std::string username;
  std::optional<std::string> reaccessFor;  // the user a re-access code brings back
  bool used = false;
};

struct FakePairing {
  std::string pairingToken;
  std::string waitSecret;
  std::string kind;
  std::int64_t expiresAt = 0;
  bool confirmed = false;
};

// One file received at "/api/upload", as the server parsed the form.
struct FakeUpload {
  std::string url;                            // the media path it answered
  std::vector<std::string> parts;             // the form's part names, in order
  std::map<std::string, std::string> fields;  // the text parts
  std::string fileName;
  std::string contentType;                    // of the file part
  std::string bytes;                          // the file itself
};

class FakeWorkspace {
 public:
  // The user whose point of view the seeded chats take.
  static constexpr const char* kMainUserId = "u-ana";

  explicit FakeWorkspace(Clock& clock);

  Clock& clock() const { return clock_; }

  // A new device of the user and its live token.
  std::string issueToken(const std::string& userId, const std::string& kind = "desktop");
  // The user of a live (known and not revoked) token.
  std::optional<std::string> userForToken(const std::string& token) const;
  void revokeToken(const std::string& token);

  const FakeUser* user(const std::string& id) const;
  const FakeUser* userByUsername(const std::string& username) const;
  FakeUser& addUser(FakeUser user);

  FakeInvite* invite(const std::string& code);
  FakePairing* pairing(const std::string& pairingToken);
  FakePairing& addPairing(std::string kind, std::int64_t expiresAt);

  // The chat map with that id in `chats`, or null.
  Json* chat(const std::string& id);

  // A fresh id with a readable prefix ("u-", "m-", ...).
  std::string newId(const std::string& prefix);

  // Registers everything below, and the id counter, as the part "espacio".
  void keepIn(KeptState& state);

  std::deque<FakeUser> users;
  std::deque<FakeDevice> devices;
  std::deque<FakeInvite> invites;
  std::deque<FakePairing> pairings;
  // Chat maps (without "messages"), as the main user sees them.
  Json chats = Json::array();
  // The messages of each chat, oldest first.
  std::map<std::string, std::vector<Json>> messages;
  // Files uploaded, in order.
  std::vector<FakeUpload> uploads;

 private:
  Clock& clock_;
  std::uint64_t nextId_ = 1;
};

// Fills a workspace with a realistic team: people, direct and group chats,
// a broadcast list and the user's own notes, messages of every kind, tasks
// on boards, a single-use invitation "BIENVENIDA" for a new person and a
// re-access code "ANA-VUELVE" for the main user.
void seedWorkspace(FakeWorkspace& workspace);

}  // namespace zavilo::fake
