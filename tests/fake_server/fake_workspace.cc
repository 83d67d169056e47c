/*
 * Converts the workspace's records to JSON and back so they can be kept between runs, and answers
 * lookups by walking the containers in order, where the first match wins. A lookup without a match
 * gives null or an empty optional. The finders for invitations, pairings and chats return pointers
 * into the containers, so a caller changes the stored record itself.
 */
#include "fake_server/fake_workspace.h"

#include <glib.h>

#include "fake_server/kept_state.h"

namespace zavilo::fake {

// How the records are kept (fake_server/kept_state.h). An upload's bytes are
// kept beside the state, not in it.
void to_json(Json& out, const FakeUser& user) {
  out = Json{{"id", user.id}, {"name", user.name}, {"username", user.username}, {"phone", user.phone},
             {"timezone", user.timezone}};
}
void from_json(const Json& in, FakeUser& user) {
  // The braces fill the struct by position, so this order must follow the field order in the
  // header. `at` throws when a key is missing.
  user = {in.at("id"), in.at("name"), in.at("username"), in.at("phone"), in.at("timezone")};
}

void to_json(Json& out, const FakeDevice& device) {
  // The revoked flag is kept too, so a token revoked in one run is still refused once the state is
  // brought back.
  out = Json{{"token", device.token}, {"userId", device.userId}, {"kind", device.kind}, {"revoked", device.revoked}};
}
void from_json(const Json& in, FakeDevice& device) {
  device = {in.at("token"), in.at("userId"), in.at("kind"), in.at("revoked")};
}

void to_json(Json& out, const FakeInvite& invite) {
  // A missing `reaccessFor` is written as null, not left out, because the reader below looks the
  // key up with `at`.
  out = Json{{"code", invite.code},
             {"displayName", invite.displayName},
             {"username", invite.username},
             {"reaccessFor", invite.reaccessFor ? Json(*invite.reaccessFor) : Json()},
             {"used", invite.used}};
}
void from_json(const Json& in, FakeInvite& invite) {
  invite = {in.at("code"), in.at("displayName"), in.at("username"), std::nullopt, in.at("used")};
  if (!in.at("reaccessFor").is_null()) invite.reaccessFor = in.at("reaccessFor").get<std::string>();
}

void to_json(Json& out, const FakePairing& pairing) {
  out = Json{{"pairingToken", pairing.pairingToken},
             {"waitSecret", pairing.waitSecret},
             {"kind", pairing.kind},
             {"expiresAt", pairing.expiresAt},
             {"confirmed", pairing.confirmed}};
}
void from_json(const Json& in, FakePairing& pairing) {
  pairing = {in.at("pairingToken"), in.at("waitSecret"), in.at("kind"), in.at("expiresAt"), in.at("confirmed")};
}

void to_json(Json& out, const FakeUpload& upload) {
  out = Json{{"url", upload.url},
             {"parts", upload.parts},
             {"fields", upload.fields},
             {"fileName", upload.fileName},
             {"contentType", upload.contentType}};
}
void from_json(const Json& in, FakeUpload& upload) {
  // The last value is `bytes`, which to_json does not write; an upload read back here has none
  // until other code fills them in.
  upload = {in.at("url"), in.at("parts"), in.at("fields"), in.at("fileName"), in.at("contentType"), ""};
}

FakeWorkspace::FakeWorkspace(Clock& clock) : clock_(clock) {}

// One counter serves every prefix: from 1, newId("m-") gives "m-1" and a following newId("u-")
// gives "u-2".
std::string FakeWorkspace::newId(const std::string& prefix) { return prefix + std::to_string(nextId_++); }

void FakeWorkspace::keepIn(KeptState& state) {
  // The counter must be kept along with the records: starting again at 1 beside restored ones, it
  // would hand out ids they already use.
  state.keep("espacio", {KeptState::field("personas", users), KeptState::field("dispositivos", devices),
                         KeptState::field("invitaciones", invites), KeptState::field("vinculaciones", pairings),
                         KeptState::field("chats", chats), KeptState::field("mensajes", messages),
                         KeptState::field("subidas", uploads), KeptState::field("siguienteId", nextId_)});
}

std::string FakeWorkspace::issueToken(const std::string& userId, const std::string& kind) {
  gchar* random = g_uuid_string_random();
  std::string token = "dev-" + std::string(random);
  // GLib allocated the text and the caller must free it; `token` already holds its own copy.
  g_free(random);
  devices.push_back({token, userId, kind, false});
  return token;
}

std::optional<std::string> FakeWorkspace::userForToken(const std::string& token) const {
  for (const FakeDevice& device : devices) {
    // A revoked device stays in the list and is passed over here, so its token reads the same as
    // an unknown one.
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
    // Case is ignored for ASCII letters alone: "ANA" finds "ana", but "É" and "é" stay different.
    if (g_ascii_strcasecmp(candidate.username.c_str(), username.c_str()) == 0) return &candidate;
  }
  return nullptr;
}

FakeUser& FakeWorkspace::addUser(FakeUser user) {
  users.push_back(std::move(user));
  // The reference outlives later additions, since push_back on a deque does not move its elements.
  // Nothing checks for a repeated id or username; the lookups would keep finding the earlier user.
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
  // Both texts are copied into the record before they are freed below. `expiresAt` is compared
  // with the clock's `nowMs`, so it is a moment in milliseconds, not a duration.
  pairings.push_back({std::string("pair-") + token, secret, std::move(kind), expiresAt, false});
  g_free(token);
  g_free(secret);
  return pairings.back();
}

Json* FakeWorkspace::chat(const std::string& id) {
  for (Json& candidate : chats) {
    // The pointer leads into a JSON array, which may move its elements when it grows, unlike the
    // deques. Look the chat up again after adding one.
    if (json::text(candidate, "id") == id) return &candidate;
  }
  return nullptr;
}

}  // namespace zavilo::fake
