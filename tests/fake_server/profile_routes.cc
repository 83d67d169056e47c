// The user's profile and account, blocking, the contact directory and its
// search, the agents list, chat filters and their order, external access
// links and stickers.

#include <glib.h>

#include <algorithm>
#include <memory>

#include "fake_server/fake_workspace_server.h"
#include "fake_server/route_helpers.h"
#include "fake_server/routes.h"

namespace zavilo::fake {
namespace {

// What the profile routes keep beyond the people of the workspace.
class ProfileRoutes {
 public:
  // Avatars are kept by user id and links carry an "ownerId", but blocks, filters, their order,
  // claims and stickers are single lists shared by whoever asks. A test that signs in as two users
  // therefore sees the same filters for both. Claims start with the one given at the member's
  // declaration, while avatars, blocks and the filter order start empty.
  explicit ProfileRoutes(FakeWorkspaceServer& server)
      : server_(server), workspace_(server.workspace()), sockets_(server.sockets()), clock_(server.clock()) {
    filters_ = Json::array({{{"id", "f-producto"}, {"name", "Producto"}, {"memberIds", {"u-lucia", "u-martin"}}},
                            {{"id", "f-clientes"}, {"name", "Clientes"}, {"memberIds", {"u-diego"}}}});
    // The user's links in each state, another member's bot and a member's
    // personal assistant in "Producto", and a link whose chat is gone.
    const std::int64_t now = clock_.nowMs();
    // The times count back from one reading of the clock: "lk-soporte" was seen a minute ago,
    // "lk-reportes" two hours ago (7'200'000 ms). "c-borrado" is the id of the missing chat that
    // makes shown() mark "lk-guardia" as "huerfano".
    links_ = Json::array({
        {{"id", "lk-soporte"}, {"chatId", "c-producto"}, {"label", "Asistente del tablero"}, {"ownerId", "u-ana"},
         {"status", "active"}, {"online", true}, {"lastSeenAt", now - 60'000}, {"credential", "cred-soporte-1"}},
        {{"id", "lk-reportes"}, {"chatId", "c-producto"}, {"label", "Bot de reportes"}, {"ownerId", "u-martin"},
         {"status", "active"}, {"online", false}, {"lastSeenAt", now - 2 * 3'600'000}, {"credential", "cred-rep"}},
        {{"id", "lk-claude-lucia"}, {"chatId", "c-producto"}, {"label", "Claude de Lucía"}, {"ownerId", "u-lucia"},
         {"tipo", "asistente"}, {"status", "active"}, {"online", true}, {"credential", "cred-lucia"}},
        {{"id", "lk-viejo"}, {"chatId", "c-producto"}, {"label", "Script viejo"}, {"ownerId", "u-ana"},
         {"status", "closed"}, {"closedReason", "revoked"}, {"online", false}, {"credential", "cred-viejo"}},
        {{"id", "lk-guardia"}, {"chatId", "c-borrado"}, {"label", "Bot de guardia nocturna"}, {"ownerId", "u-ana"},
         {"status", "active"}, {"online", false}, {"movimientos", 1}, {"credential", "cred-guardia"}}});
    stickers_ = Json::array({{{"mediaUrl", "/media/stickers/pulgar-arriba.png"}, {"favorite", true}},
                             {{"mediaUrl", "/media/stickers/fiesta.png"}, {"favorite", false}}});
    // These are the seven members that handlers change, passed on once the seeds are in place.
    server.kept().keep("perfil", {KeptState::field("avatares", avatars_), KeptState::field("bloqueados", blocked_),
                                  KeptState::field("filtros", filters_), KeptState::field("ordenDeFiltros", order_),
                                  KeptState::field("enlaces", links_), KeptState::field("accesos", claims_),
                                  KeptState::field("stickers", stickers_)});
  }

  // The limits are in milliseconds: 48 hours give 172'800'000 and 15 minutes give 900'000.
  // "columnasPorEstado" follows the server's setting at each request, as 1 or 0 instead of a
  // boolean, so a test can switch it between two calls.
  FakeResponse me(const FakeRequest& request) {
    return FakeResponse::ok(Json{{"user", userMap(request.userId)},
                                 {"policies",
                                  {{"deleteForEveryoneMs", 48 * 3'600'000},
                                   {"editMessageMs", 15 * 60'000},
                                   {"maxUploadBytes", kFakeMaxUploadBytes}}},
                                 {"capacidades",
                                  {{"columnasPorEstado", server_.columnasPorEstado() ? 1 : 0}, {"registrarTrabajo", 1}}}});
  }

  // Changes only the fields the request contains, so leaving out a field differs from sending it
  // empty. The name is the one field that can be refused and is checked first, so a refusal leaves
  // phone and picture as they were.
  FakeResponse patchMe(const FakeRequest& request) {
    FakeUser* user = mutableUser(request.userId);
    if (!user) return notFound("esa persona");
    if (request.json.contains("name")) {
      const std::string name = json::text(request.json, "name");
      if (name.empty()) return FakeResponse::error(422, "El nombre no puede quedar vacío");
      user->name = name;
    }
    if (request.json.contains("phone")) user->phone = json::text(request.json, "phone");
    // Stores the value as sent, null included. A null therefore takes the picture away, and
    // userMap then answers the same as for someone who never set one.
    if (request.json.contains("avatarUrl")) avatars_[user->id] = request.json["avatarUrl"];
    return FakeResponse::ok(Json{{"user", userMap(user->id)}});
  }

  // Every device of the account loses its token, and its open sockets are
  // told so at once.
  FakeResponse deleteAccount(const FakeRequest& request) {
    // Only the devices change. The person stays in workspace_.users, so contacts and chats still
    // show them to the others.
    for (FakeDevice& device : workspace_.devices) {
      if (device.userId != request.userId) continue;
      device.revoked = true;
      sockets_.closeToken(device.token, 4401);
    }
    return FakeResponse::ok();
  }

  FakeResponse blocks(const FakeRequest&) { return FakeResponse::ok(blocked_); }

  FakeResponse block(const FakeRequest& request) {
    const std::string userId = request.params.at("userId");
    const FakeUser* user = workspace_.user(userId);
    // Blocking oneself gets the same answer as blocking someone unknown.
    if (!user || userId == request.userId) return notFound("esa persona");
    // Removing an earlier entry first keeps at most one per person. Blocking someone again moves
    // them to the end with a new "blockedAt".
    unblockId(userId);
    blocked_.push_back(Json{{"id", userId}, {"userId", userId}, {"name", user->name}, {"blockedAt", clock_.nowMs()}});
    return FakeResponse::ok();
  }

  // Unblocking someone who is not blocked changes nothing and is no error.
  FakeResponse unblock(const FakeRequest& request) {
    const std::string userId = request.params.at("userId");
    // The person still has to exist: only a known person who is not blocked gets the quiet
    // success.
    if (!workspace_.user(userId)) return notFound("esa persona");
    unblockId(userId);
    return FakeResponse::ok();
  }

  FakeResponse contacts(const FakeRequest& request) {
    Json list = Json::array();
    for (const FakeUser& user : workspace_.users) {
      if (user.id != request.userId) list.push_back(contactMap(user));
    }
    return FakeResponse::ok(list);
  }

  // Looks for the typed text anywhere in the name or username, ignoring case but not accents:
  // "LUC" finds a user named Lucía, while "lucia" does not match that name, though it can match
  // the username. Unlike contacts(), it can also return the person who asks.
  FakeResponse search(const FakeRequest& request) {
    auto q = request.query.find("q");
    // g_strstrip trims in place and returns the pointer it was given, so freeing `trimmed`
    // releases the copy made by g_strdup. The copy is needed because the query's own string must
    // not be changed.
    gchar* trimmed = g_strstrip(g_strdup(q == request.query.end() ? "" : q->second.c_str()));
    gchar* needle = g_utf8_casefold(trimmed, -1);
    g_free(trimmed);
    Json found = Json::array();
    // Counts characters, not bytes, so a single "ñ" (two bytes in UTF-8) is still too short. A
    // missing or shorter query gives an empty list and no error.
    if (g_utf8_strlen(needle, -1) >= 2) {
      for (const FakeUser& user : workspace_.users) {
        // Folded the same way as the needle, or the two could not be compared. The space keeps the
        // end of the name and the start of the username from forming a match together.
        gchar* haystack = g_utf8_casefold((user.name + " " + user.username).c_str(), -1);
        if (std::string_view(haystack).find(needle) != std::string_view::npos) found.push_back(contactMap(user));
        g_free(haystack);
      }
    }
    g_free(needle);
    return FakeResponse::ok(found);
  }

  FakeResponse agents(const FakeRequest&) {
    return FakeResponse::ok(Json::array(
        {{{"id", "ag-resumen"}, {"name", "Resumidor"}, {"description", "Resume las conversaciones largas"}},
         {{"id", "ag-tareas"}, {"name", "Armador de tareas"}, {"description", "Propone tareas a partir del chat"}}}));
  }

  FakeResponse filters(const FakeRequest&) { return FakeResponse::ok(filters_); }

  FakeResponse filterOrder(const FakeRequest&) {
    // Tells "never ordered" from "ordered with nothing": the first gives an empty object, while a
    // saved empty array gives an "orden" that is empty.
    return FakeResponse::ok(order_.is_null() ? Json::object() : Json{{"orden", order_}});
  }

  // Replaces the whole order and takes the array as it comes, without comparing its ids with
  // filters_.
  FakeResponse saveFilterOrder(const FakeRequest& request) {
    const Json* orden = json::find(request.json, "orden");
    if (!orden || !orden->is_array()) return FakeResponse::error(422, "Falta el orden");
    order_ = *orden;
    return FakeResponse::ok();
  }

  FakeResponse createFilter(const FakeRequest& request) {
    Json filter{{"id", workspace_.newId("f-")}};
    // Filled before it is added, so a refused filter never enters the list; the id it was given is
    // simply not used.
    if (auto invalid = fillFilter(filter, request)) return *invalid;
    filters_.push_back(filter);
    return FakeResponse::ok(filter);
  }

  FakeResponse updateFilter(const FakeRequest& request) {
    Json* filter = findById(filters_, request.params.at("filterId"));
    if (!filter) return notFound("ese filtro");
    // Works on the stored filter directly, which holds up because fillFilter writes nothing when
    // it refuses.
    if (auto invalid = fillFilter(*filter, request)) return *invalid;
    return FakeResponse::ok(*filter);
  }

  FakeResponse deleteFilter(const FakeRequest& request) {
    return eraseById(filters_, request.params.at("filterId")) ? FakeResponse::ok() : notFound("ese filtro");
  }

  // Lists closed links too, with their "status" and "closedReason"; shown() adapts each one to the
  // person asking.
  FakeResponse chatLinks(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    if (!chat) return notFound("ese chat");
    Json list = Json::array();
    for (const Json& link : links_) {
      if (json::text(link, "chatId") == json::text(*chat, "id")) list.push_back(shown(link, request.userId));
    }
    return FakeResponse::ok(list);
  }

  // Leaves two records behind, the link in links_ and a claim in claims_, tied by the id: for a
  // link "lk-7" the claim's token is "tk-lk-7". That token is what cancelClaim looks for, and
  // cancelling removes the claim but not the link.
  FakeResponse createChatLink(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    if (!chat) return notFound("ese chat");
    const std::string label = json::text(request.json, "label");
    Json link = newLink(json::text(*chat, "id"), label, request.userId);
    // The claim waits until a program redeems it.
    claims_.push_back({{"token", "tk-" + json::text(link, "id")},
                       {"label", label},
                       {"chatName", json::text(*chat, "name")}});
    return FakeResponse::ok(Json{{"id", link["id"]},
                                 {"label", label},
                                 {"claimUrl", "https://zavilo.test/claim/" + json::text(link, "id")}});
  }

  // The chat's administrators expel a link; its owner sees it closed.
  FakeResponse revokeChatLink(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    Json* link = findById(links_, request.params.at("linkId"));
    // The link must belong to the chat in the path. Without the last test, a member of one chat
    // could close a link of another by putting its id after their own chat's.
    if (!chat || !link || json::text(*link, "chatId") != json::text(*chat, "id")) return notFound("ese acceso");
    // The reason depends on who closes it. In "c-producto", u-ana closing her own "lk-soporte"
    // leaves "revoked", while closing u-martin's "lk-reportes" leaves "expelled".
    close(*link, json::text(*link, "ownerId") == request.userId ? "revoked" : "expelled");
    return FakeResponse::ok();
  }

  // Creates a chat and its link in one step. The asking user is the chat's sole member and its
  // owner, and no claim is made, unlike in createChatLink.
  FakeResponse createSoloLink(const FakeRequest& request) {
    const std::string chatName = json::text(request.json, "chatName");
    if (chatName.empty()) return FakeResponse::error(422, "Falta el nombre del chat");
    Json chat{{"id", workspace_.newId("c-")},
              {"name", chatName},
              {"isGroup", true},
              {"isBroadcast", false},
              {"isSelf", false},
              {"members", Json::array({memberMap(workspace_, request.userId, true)})},
              {"memberIds", Json::array({request.userId})},
              {"ownerId", request.userId},
              {"unreadCount", 0},
              {"isMuted", false}};
    // The chat has to be in the workspace before shown() runs below, which looks it up by id;
    // otherwise the new link would come back marked "huerfano" and without "chatName".
    workspace_.chats.push_back(chat);
    Json link = newLink(json::text(chat, "id"), json::text(request.json, "label"), request.userId);
    return FakeResponse::ok(Json{{"link", shown(link, request.userId)}, {"chat", chat}});
  }

  // Includes closed links and those whose chat is gone, as ownership is the only test.
  // "pendientes" is the whole list of claims.
  FakeResponse myLinks(const FakeRequest& request) {
    Json mine = Json::array();
    for (const Json& link : links_) {
      if (json::text(link, "ownerId") == request.userId) mine.push_back(shown(link, request.userId));
    }
    return FakeResponse::ok(Json{{"links", mine}, {"pendientes", claims_}});
  }

  FakeResponse revokeLink(const FakeRequest& request) {
    Json* link = findById(links_, request.params.at("linkId"));
    // Someone else's link gets the same answer as one that does not exist, so the reply does not
    // tell that the id is in use.
    if (!link || json::text(*link, "ownerId") != request.userId) return notFound("ese acceso");
    close(*link, "revoked");
    return FakeResponse::ok();
  }

  // Counts the move in "movimientos": "lk-guardia" starts at 1 and goes to 2. Nothing has to clear
  // its "huerfano" mark, since shown() works that out from the chat at each request.
  FakeResponse reassignLink(const FakeRequest& request) {
    Json* link = findById(links_, request.params.at("linkId"));
    if (!link) return notFound("ese acceso");
    const std::string chatId = json::text(request.json, "chatId");
    if (!workspace_.chat(chatId)) return notFound("ese chat");
    (*link)["chatId"] = chatId;
    (*link)["movimientos"] = json::integer(*link, "movimientos") + 1;
    return FakeResponse::ok();
  }

  // The one answer of these routes that contains a credential, because shown() takes it out
  // elsewhere. The old value is overwritten and cannot be read back.
  FakeResponse rotateLink(const FakeRequest& request) {
    Json* link = findById(links_, request.params.at("linkId"));
    if (!link) return notFound("ese acceso");
    (*link)["credential"] = "cred-" + workspace_.newId("r");
    return FakeResponse::ok(Json{{"credential", (*link)["credential"]}});
  }

  FakeResponse cancelClaim(const FakeRequest& request) {
    // The path parameter is compared with the claim's "token", so the seeded claim is cancelled as
    // "cl-1".
    const std::string token = request.params.at("claimId");
    const auto before = claims_.size();
    claims_.erase(std::remove_if(claims_.begin(), claims_.end(),
                                 [&](const Json& c) { return json::text(c, "token") == token; }),
                  claims_.end());
    // A smaller list means that a claim was removed; an unchanged size means the token was
    // unknown.
    return claims_.size() != before ? FakeResponse::ok() : notFound("ese acceso");
  }

  FakeResponse stickers(const FakeRequest&) { return FakeResponse::ok(stickers_); }

  FakeResponse addSticker(const FakeRequest& request) {
    const std::string mediaUrl = json::text(request.json, "mediaUrl");
    // Only the prefix is tested; whether a file is served at that path is not looked up.
    if (!mediaUrl.starts_with("/media/")) return FakeResponse::error(422, "El sticker no se subió");
    // The URL identifies a sticker, so adding one again replaces it. Posting
    // "/media/stickers/pulgar-arriba.png" without a favourite mark moves it behind "fiesta.png"
    // and clears its mark.
    removeSticker(mediaUrl);
    stickers_.push_back(Json{{"mediaUrl", mediaUrl}, {"favorite", json::flag(request.json, "favorite")}});
    return FakeResponse::ok();
  }

  FakeResponse deleteSticker(const FakeRequest& request) {
    return removeSticker(json::text(request.json, "mediaUrl")) ? FakeResponse::ok() : notFound("ese sticker");
  }

 private:
  Json userMap(const std::string& id) const {
    const FakeUser* user = workspace_.user(id);
    // An unknown id still gives a map, with nothing but the id, so me() answers with an object in
    // any case.
    if (!user) return Json{{"id", id}};
    auto avatar = avatars_.find(id);
    // Takes the first character, not the first byte: "Álvaro" gives "Á", where one byte alone
    // would be invalid UTF-8. GLib allocates the string and the map copies it, so it is freed only
    // after the map is built.
    gchar* initial = g_utf8_substring(user->name.c_str(), 0, 1);
    Json map{{"id", user->id},
             {"name", user->name},
             {"username", user->username},
             {"phone", user->phone},
             {"avatarUrl", avatar == avatars_.end() ? Json() : avatar->second},
             {"avatarChar", initial}};
    g_free(initial);
    return map;
  }

  // Every contact carries a null (no picture) and a number (last seen), as
  // the real directory does.
  Json contactMap(const FakeUser& user) const {
    // "blocked" comes from the shared list at each call, so it follows block and unblock with
    // nothing to update in the person. "lastSeenAt" is computed too and always lies five minutes
    // (300'000 ms) before the current clock.
    auto blocked = std::find_if(blocked_.begin(), blocked_.end(),
                                [&](const Json& b) { return json::text(b, "userId") == user.id; });
    return Json{{"id", user.id},
                {"name", user.name},
                {"username", user.username},
                {"phone", user.phone},
                {"avatarUrl", nullptr},
                {"lastSeenAt", clock_.nowMs() - 5 * 60'000},
                {"blocked", blocked != blocked_.end()}};
  }

  // Walks the workspace's own list so that patchMe writes into the stored person, and the new name
  // or phone shows wherever the workspace is read.
  FakeUser* mutableUser(const std::string& id) {
    for (FakeUser& user : workspace_.users) {
      if (user.id == id) return &user;
    }
    return nullptr;
  }

  // Returns the error answer, or nothing once the filter is written. Both fields are required even
  // for an edit, and both are checked before the first write. An empty array of people is
  // accepted, and the ids in it are not looked up.
  std::optional<FakeResponse> fillFilter(Json& filter, const FakeRequest& request) {
    const std::string name = json::text(request.json, "name");
    const Json* members = json::find(request.json, "memberIds");
    if (name.empty() || !members || !members->is_array())
      return FakeResponse::error(422, "Faltan el nombre o las personas");
    filter["name"] = name;
    filter["memberIds"] = *members;
    return std::nullopt;
  }

  // Stores the link and returns a copy, so later changes to the result do not reach links_. The
  // append may move the array's items, so a pointer from findById must not be held across this
  // call. The link starts active but offline and never seen.
  Json newLink(const std::string& chatId, const std::string& label, const std::string& ownerId) {
    Json link{{"id", workspace_.newId("lk-")},
              {"chatId", chatId},
              {"label", label},
              {"ownerId", ownerId},
              {"status", "active"},
              {"online", false},
              {"lastSeenAt", nullptr},
              {"credential", "cred-" + workspace_.newId("n")}};
    links_.push_back(link);
    return link;
  }

  // Closing keeps the record in links_, so its owner can still list it and read why it closed.
  // "online" is cleared as well, or a closed link could go on looking connected.
  static void close(Json& link, const std::string& reason) {
    link["status"] = "closed";
    link["closedReason"] = reason;
    link["online"] = false;
  }

  // A link as the asking user sees it: never its credential, with whose it
  // is, whether they may take it out, and its chat's name.
  Json shown(const Json& link, const std::string& userId) {
    // Works on a copy, as erasing the credential from the stored link would lose it for good.
    Json out = link;
    out.erase("credential");
    const std::string owner = json::text(link, "ownerId");
    out["mine"] = owner == userId;
    if (const FakeUser* person = workspace_.user(owner)) out["owner"] = {{"name", person->name}};
    const Json* chat = workspace_.chat(json::text(link, "chatId"));
    // Only an active link can be taken out, by its owner or by the owner of its chat. For u-ana,
    // "lk-viejo" gives false because it is closed. "lk-guardia" gives true through ownership
    // alone, and the test of `chat` keeps its missing chat from being read for other people.
    out["puedoSacar"] = json::text(link, "status") == "active" &&
                        (owner == userId || (chat && json::text(*chat, "ownerId") == userId));
    if (chat) {
      out["chatName"] = json::text(*chat, "name");
    } else {
      out["huerfano"] = true;
    }
    return out;
  }

  // Does nothing when the person is not in the list, which block and unblock both count on.
  void unblockId(const std::string& userId) {
    blocked_.erase(std::remove_if(blocked_.begin(), blocked_.end(),
                                  [&](const Json& b) { return json::text(b, "userId") == userId; }),
                   blocked_.end());
  }

  // The result says whether something was there: deleteSticker turns it into success or not found,
  // while addSticker ignores it.
  bool removeSticker(const std::string& mediaUrl) {
    const auto before = stickers_.size();
    stickers_.erase(std::remove_if(stickers_.begin(), stickers_.end(),
                                   [&](const Json& s) { return json::text(s, "mediaUrl") == mediaUrl; }),
                    stickers_.end());
    return stickers_.size() != before;
  }

  // The pointer leads into the given list, so callers edit the stored item through it. It stays
  // valid only until that list grows or shrinks.
  static Json* findById(Json& list, const std::string& id) {
    for (Json& item : list) {
      if (json::text(item, "id") == id) return &item;
    }
    return nullptr;
  }

  static bool eraseById(Json& list, const std::string& id) {
    const auto before = list.size();
    // With no match remove_if returns end(), and erasing that empty range changes nothing, so the
    // size comparison below gives false.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Json& item) { return json::text(item, "id") == id; }),
               list.end());
    return list.size() != before;
  }

  FakeWorkspaceServer& server_;
  FakeWorkspace& workspace_;
  SocketHub& sockets_;
  Clock& clock_;
  // User id to the last "avatarUrl" sent, which may be null; no entry means it was never set.
  std::map<std::string, Json> avatars_;
  Json blocked_ = Json::array();
  Json filters_;
  Json order_;  // null until the user orders the filters
  // Holds the full links with their credentials. Pass an item through shown() before putting it in
  // an answer.
  Json links_;
  Json claims_ = Json::array({{{"token", "cl-1"}, {"label", "Bot de guardia"}, {"chatName", "Producto"}}});
  Json stickers_;
};

}  // namespace

void registerProfileRoutes(FakeWorkspaceServer& server) {
  // The state lives in this one object, shared by the handlers and kept alive through the routes
  // after the function returns. It refers to the server, its sockets and its clock, so the server
  // has to outlive it.
  auto profile = std::make_shared<ProfileRoutes>(server);
  auto add = routesOf(server.routes(), profile);
  add("GET", "/api/me", &ProfileRoutes::me);
  add("PATCH", "/api/me", &ProfileRoutes::patchMe);
  add("DELETE", "/api/me", &ProfileRoutes::deleteAccount);
  add("GET", "/api/me/blocks", &ProfileRoutes::blocks);
  add("POST", "/api/users/{userId}/block", &ProfileRoutes::block);
  add("DELETE", "/api/users/{userId}/block", &ProfileRoutes::unblock);
  add("GET", "/api/contacts", &ProfileRoutes::contacts);
  add("GET", "/api/contacts/search", &ProfileRoutes::search);
  add("GET", "/api/agents", &ProfileRoutes::agents);
  add("GET", "/api/me/chat-filters", &ProfileRoutes::filters);
  add("POST", "/api/me/chat-filters", &ProfileRoutes::createFilter);
  // Has as many segments as the "{filterId}" paths below. They do not collide because the order
  // uses GET and PUT, while a single filter uses PATCH and DELETE; a new method on either needs a
  // look at the other.
  add("GET", "/api/me/chat-filters/orden", &ProfileRoutes::filterOrder);
  add("PUT", "/api/me/chat-filters/orden", &ProfileRoutes::saveFilterOrder);
  add("PATCH", "/api/me/chat-filters/{filterId}", &ProfileRoutes::updateFilter);
  add("DELETE", "/api/me/chat-filters/{filterId}", &ProfileRoutes::deleteFilter);
  add("GET", "/api/chats/{chatId}/links", &ProfileRoutes::chatLinks);
  add("POST", "/api/chats/{chatId}/links", &ProfileRoutes::createChatLink);
  add("DELETE", "/api/chats/{chatId}/links/{linkId}", &ProfileRoutes::revokeChatLink);
  add("POST", "/api/links", &ProfileRoutes::createSoloLink);
  add("GET", "/api/links/mine", &ProfileRoutes::myLinks);
  add("DELETE", "/api/links/{linkId}", &ProfileRoutes::revokeLink);
  add("POST", "/api/links/{linkId}/reasignar", &ProfileRoutes::reassignLink);
  add("POST", "/api/links/{linkId}/rotate", &ProfileRoutes::rotateLink);
  // One segment longer than the DELETE of "/api/links/{linkId}", so "claims" is not taken for a
  // link id here.
  add("DELETE", "/api/links/claims/{claimId}", &ProfileRoutes::cancelClaim);
  add("GET", "/api/stickers", &ProfileRoutes::stickers);
  add("POST", "/api/stickers", &ProfileRoutes::addSticker);
  add("DELETE", "/api/stickers", &ProfileRoutes::deleteSticker);
}

}  // namespace zavilo::fake
