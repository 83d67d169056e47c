// Invitations, activation, device pairing, the device's time zone and logout.

#include "fake_server/fake_workspace_server.h"
#include "fake_server/routes.h"

namespace zavilo::fake {
namespace {

// A pairing request lapses this long after it was started.
constexpr std::int64_t kPairingLifetimeMs = 5 * 60 * 1000;

// Both invite answers describe a person through this map, so the check and the claim agree in
// shape. Phone and time zone stay out of it.
Json userMap(const FakeUser& user) {
  return Json{{"id", user.id}, {"username", user.username}, {"displayName", user.name}};
}

// Looks at the invite without using it up, so it can be asked again before the claim. A used
// invite is still a 200 here, with "valid" false; the claim answers 410 for the same one.
FakeResponse checkInvite(FakeWorkspace& workspace, const FakeRequest& request) {
  const FakeInvite* invite = workspace.invite(request.params.at("code"));
  if (!invite) return FakeResponse::error(404, "La invitación no existe");
  if (invite->used) return FakeResponse::ok(Json{{"valid", false}, {"reaccess", false}});
  Json user{{"displayName", invite->displayName}, {"username", invite->username}};
  // The account's current names win over those written on the invite. If that account is gone, the
  // invite's names stay in the answer with "reaccess" true, and it is the claim that answers 404.
  if (invite->reaccessFor) {
    if (const FakeUser* existing = workspace.user(*invite->reaccessFor)) user = userMap(*existing);
  }
  return FakeResponse::ok(Json{{"valid", true}, {"reaccess", invite->reaccessFor.has_value()}, {"user", user}});
}

// New people join the team's main group, so their workspace is not empty.
void joinMainGroup(FakeWorkspace& workspace, const FakeUser& user) {
  Json* group = workspace.chat("c-producto");
  // A workspace without this chat is allowed, and the person then joins nothing. Otherwise
  // "members" and "memberIds" must both grow, since they describe the same people twice.
  if (!group) return;
  (*group)["members"].push_back(Json{{"id", user.id}, {"name", user.name}, {"isAdmin", false}});
  (*group)["memberIds"].push_back(user.id);
}

// Each check returns before anything is written, so a refused claim leaves the invite as it was
// and can be sent again with better data.
FakeResponse claimInvite(FakeWorkspace& workspace, const FakeRequest& request) {
  FakeInvite* invite = workspace.invite(request.params.at("code"));
  if (!invite) return FakeResponse::error(404, "La invitación no existe");
  if (invite->used) return FakeResponse::error(410, "Esta invitación ya se usó");
  const std::string kind = json::text(request.json, "kind");
  if (kind.empty()) return FakeResponse::error(422, "Falta el tipo de dispositivo");
  const std::string timezone = json::text(request.json, "timezone");

  // Somebody who already has an account gets a token for that same id. No person is added, and the
  // name, username and time zone of the body are not read into the account.
  if (invite->reaccessFor) {
    const FakeUser* user = workspace.user(*invite->reaccessFor);
    if (!user) return FakeResponse::error(404, "La persona de esta invitación ya no existe");
    return FakeResponse::ok(Json{{"token", workspace.issueToken(user->id, kind)}, {"user", userMap(*user)}});
  }

  // The body may rename the person. When it carries no name or username, those of the invite
  // serve, and the 422s below are for when the text still ends up empty.
  std::string name = json::text(request.json, "displayName", invite->displayName);
  std::string username = json::text(request.json, "username", invite->username);
  if (name.empty()) return FakeResponse::error(422, "Falta el nombre");
  if (username.empty()) return FakeResponse::error(422, "Falta el nombre de usuario");
  // Must come before addUser, because nothing later in the claim looks for a duplicate username.
  if (workspace.userByUsername(username)) return FakeResponse::error(409, "Ese nombre de usuario ya está en uso");
  FakeUser& user = workspace.addUser(
      {workspace.newId("u-"), name, username, json::text(request.json, "phone"), timezone});
  invite->used = true;
  joinMainGroup(workspace, user);
  return FakeResponse::ok(Json{{"token", workspace.issueToken(user.id, kind)}, {"user", userMap(user)}});
}

// The device asking has no session yet, so no user is stored here. The person becomes known in
// confirmPairing, which issues the token with the kind kept now.
FakeResponse startPairing(FakeWorkspace& workspace, const FakeRequest& request) {
  const std::string kind = json::text(request.json, "kind");
  if (kind.empty()) return FakeResponse::error(422, "Falta el tipo de dispositivo");
  // Started at 1,000,000 ms, the pairing expires at 1,300,000.
  FakePairing& pairing = workspace.addPairing(kind, workspace.clock().nowMs() + kPairingLifetimeMs);
  return FakeResponse::ok(Json{
      {"pairingToken", pairing.pairingToken}, {"waitSecret", pairing.waitSecret}, {"expiresAt", pairing.expiresAt}});
}

FakeResponse confirmPairing(FakeWorkspaceServer& server, const FakeRequest& request) {
  FakeWorkspace& workspace = server.workspace();
  FakePairing* pairing = workspace.pairing(json::text(request.json, "pairingToken"));
  if (!pairing) return FakeResponse::error(404, "El código de vinculación no existe");
  // Tested before the expiry, so a code that was already used answers 409 even after its time has
  // passed.
  if (pairing->confirmed) return FakeResponse::error(409, "Ese dispositivo ya se vinculó");
  // The expiry instant itself counts as lapsed: with expiresAt 1,300,000, a confirmation at
  // 1,299,999 passes and one at 1,300,000 gets 410.
  if (pairing->expiresAt <= workspace.clock().nowMs()) return FakeResponse::error(410, "El código de vinculación venció");
  pairing->confirmed = true;
  std::string token = workspace.issueToken(request.userId, pairing->kind);
  // The new token travels over the waiting device's socket. The person confirming gets a bare ok
  // and never sees it.
  server.sockets().sendToPairing(pairing->pairingToken,
                                 Json{{"type", "device.linked"}, {"payload", {{"token", token}, {"userId", request.userId}}}});
  return FakeResponse::ok();
}

// The device's time zone, posted at every start with a session; it is the
// person's, as the claim's "timezone" is.
FakeResponse reportTimezone(FakeWorkspace& workspace, const FakeRequest& request) {
  const Json* timezone = json::find(request.json, "timezone");
  // The type is tested before the text is read, since get_ref throws on a value that is not a
  // string.
  if (!timezone || !timezone->is_string() || timezone->get_ref<const std::string&>().empty())
    return FakeResponse::error(422, "Falta la zona horaria");
  for (FakeUser& user : workspace.users) {
    if (user.id == request.userId) user.timezone = timezone->get<std::string>();
  }
  return FakeResponse::ok();
}

// Ends the session of this one token. The bearer is dereferenced unchecked, so the route has to
// stay one that demands a session.
FakeResponse logout(FakeWorkspaceServer& server, const FakeRequest& request) {
  server.workspace().revokeToken(*request.bearer);
  server.sockets().closeToken(*request.bearer, 4401);
  return FakeResponse::ok();
}

}  // namespace

// The handlers hold references to the server and its workspace, so both must outlive the route
// table. Routes that read the user id or the bearer are registered for members; the open ones
// serve devices that have no token yet.
void registerAuthRoutes(FakeWorkspaceServer& server) {
  FakeWorkspace& workspace = server.workspace();
  RouteTable& routes = server.routes();
  routes.add("GET", "/api/invite/{code}", Access::open,
             [&workspace](FakeRequest& request) { return checkInvite(workspace, request); });
  routes.add("POST", "/api/invite/{code}/claim", Access::open,
             [&workspace](FakeRequest& request) { return claimInvite(workspace, request); });
  routes.add("POST", "/api/devices/link/start", Access::open,
             [&workspace](FakeRequest& request) { return startPairing(workspace, request); });
  routes.add("POST", "/api/devices/link/confirm", Access::member,
             [&server](FakeRequest& request) { return confirmPairing(server, request); });
  routes.add("POST", "/api/devices/timezone", Access::member,
             [&workspace](FakeRequest& request) { return reportTimezone(workspace, request); });
  routes.add("POST", "/api/auth/logout", Access::member,
             [&server](FakeRequest& request) { return logout(server, request); });
}

}  // namespace zavilo::fake
