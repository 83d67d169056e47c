#include "fake_server/fake_workspace.h"

#include <glib.h>

namespace zavilo::fake {

FakeWorkspace::FakeWorkspace(Clock& clock) : clock_(clock) {}

std::string FakeWorkspace::newId(const std::string& prefix) { return prefix + std::to_string(nextId_++); }

std::string FakeWorkspace::issueToken(const std::string& userId, const std::string& kind) {
  gchar* random = g_uuid_string_random();
  std::string token = "dev-" + std::string(random);
  g_free(random);
  devices.push_back({token, userId, kind, false});
  return token;
}

std::optional<std::string> FakeWorkspace::userForToken(const std::string& token) const {
  for (const FakeDevice& device : devices) {
    if (device.token == token && !device.revoked) return device.userId;
  }
  return std::nullopt;
}

void FakeWorkspace::revokeToken(const std::string& token) {
  for (FakeDevice& device : devices) {
    if (device.token == token) device.revoked = true;
  }
}

const FakeUser* FakeWorkspace::user(const std::string& id) const {
  for (const FakeUser& candidate : users) {
    if (candidate.id == id) return &candidate;
  }
  return nullptr;
}

const FakeUser* FakeWorkspace::userByUsername(const std::string& username) const {
  for (const FakeUser& candidate : users) {
    if (g_ascii_strcasecmp(candidate.username.c_str(), username.c_str()) == 0) return &candidate;
  }
  return nullptr;
}

FakeUser& FakeWorkspace::addUser(FakeUser user) {
  users.push_back(std::move(user));
  return users.back();
}

FakeInvite* FakeWorkspace::invite(const std::string& code) {
  for (FakeInvite& candidate : invites) {
    if (candidate.code == code) return &candidate;
  }
  return nullptr;
}

FakePairing* FakeWorkspace::pairing(const std::string& pairingToken) {
  for (FakePairing& candidate : pairings) {
    if (candidate.pairingToken == pairingToken) return &candidate;
  }
  return nullptr;
}

FakePairing& FakeWorkspace::addPairing(std::string kind, std::int64_t expiresAt) {
  gchar* token = g_uuid_string_random();
  gchar* secret = g_uuid_string_random();
  pairings.push_back({std::string("pair-") + token, secret, std::move(kind), expiresAt, false});
  g_free(token);
  g_free(secret);
  return pairings.back();
}

Json* FakeWorkspace::chat(const std::string& id) {
  for (Json& candidate : chats) {
    if (json::text(candidate, "id") == id) return &candidate;
  }
  return nullptr;
}

}  // namespace zavilo::fake
