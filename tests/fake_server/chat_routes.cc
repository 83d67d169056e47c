// Chats, messages, receipts, members, stars, pins, polls and events.

#include <algorithm>
#include <memory>
#include <set>

#include "fake_server/fake_workspace_server.h"
#include "fake_server/realtime_events.h"
#include "fake_server/route_helpers.h"
#include "fake_server/routes.h"
#include "features/workspace/domain/models/asistencia_de_evento.h"
#include "features/workspace/domain/models/encuesta.h"

namespace zavilo::fake {
namespace {

constexpr std::int64_t kHourMs = 60 * 60 * 1000;

// What the chat routes keep beyond the chat and message maps.
struct ChatState {
  std::set<std::string> hidden;  // chats the user hid from the list
  Json stars = Json::array();    // {"chatId", "messageId", "starredAt"}
};

// Takes `userId` out of a reaction group: its id, its entry and one count.
void leaveGroup(Json& group, const std::string& userId) {
  // A group may come without "userIds", or with something that is not a list. Then there is no id
  // to take out, but the count below still drops.
  if (Json* ids = group.contains("userIds") ? &group["userIds"] : nullptr; ids && ids->is_array()) {
    auto first = std::find(ids->begin(), ids->end(), Json(userId));
    if (first != ids->end()) ids->erase(first);
  }
  if (Json* users = group.contains("users") ? &group["users"] : nullptr; users && users->is_array()) {
    users->erase(std::remove_if(users->begin(), users->end(),
                                [&](const Json& user) { return json::text(user, "userId") == userId; }),
                 users->end());
  }
  // Drops by one even when the id was not listed, as happens when the reaction was known from
  // "myReaction" alone. A count of 0 stays at 0.
  group["count"] = std::max<std::int64_t>(0, json::integer(group, "count") - 1);
}

// The reaction groups of a message after `user` tapped `emoji`, as the
// server keeps them: one reaction per person, the own emoji tapped again
// takes it away, another one moves it, and a group left empty goes. The
// message maps are the main user's view, so only that user's tap changes
// "myReaction".
void toggleReaction(Json& message, const FakeUser& user, const std::string& emoji, std::int64_t nowMs) {
  const bool mainUser = user.id == FakeWorkspace::kMainUserId;
  // Works on a copy, leaving out entries that are not objects, so the message changes only at the
  // end.
  Json groups = Json::array();
  for (const Json& group : json::list(message, "reactions")) {
    if (group.is_object()) groups.push_back(group);
  }
  std::optional<std::string> previous;
  for (const Json& group : groups) {
    if (std::ranges::count(json::textList(group, "userIds"), user.id)) previous = json::text(group, "emoji");
  }
  // Some groups carry a count without ids. For the main user "myReaction" then tells which one to
  // leave; for anybody else the tap counts as a first reaction.
  if (!previous && mainUser && !json::text(message, "myReaction").empty()) previous = json::text(message, "myReaction");
  // With no previous reaction this is false, since an empty optional never equals a text.
  const bool takingAway = previous == emoji;

  Json kept = Json::array();
  bool joined = false;
  // With A at 2 and B at 1, a person moving from A to B leaves A at 1 and B at 2. Tapping A again
  // instead only lowers A to 1. No group is both left and joined in one tap, since joining
  // requires an emoji different from the previous one.
  for (Json& group : groups) {
    if (previous && json::text(group, "emoji") == *previous) leaveGroup(group, user.id);
    if (!takingAway && json::text(group, "emoji") == emoji) {
      // A group that had only a count gets its id list here, so the next tap by this person finds
      // the reaction by id.
      if (!group.contains("userIds") || !group["userIds"].is_array()) group["userIds"] = Json::array();
      group["userIds"].push_back(user.id);
      // The detailed list grows only where the group already has one; it would be incomplete if
      // started now.
      if (group.contains("users") && group["users"].is_array())
        group["users"].push_back(Json{{"userId", user.id}, {"name", user.name}, {"atMs", nowMs}});
      group["count"] = json::integer(group, "count") + 1;
      joined = true;
    }
    // Runs after both leaving and joining, so the test sees the final count. A group going from 1
    // to 0 is dropped, and the others keep their order.
    if (json::integer(group, "count") > 0) kept.push_back(std::move(group));
  }
  // Nobody had used this emoji, so it gets a group of its own at the end, with the tap as its
  // first time.
  if (!takingAway && !joined) {
    kept.push_back(Json{{"emoji", emoji},
                        {"count", 1},
                        {"userIds", {user.id}},
                        {"users", {{{"userId", user.id}, {"name", user.name}, {"atMs", nowMs}}}},
                        {"firstAtMs", nowMs}});
  }
  // No reactions means no key, not an empty list.
  if (kept.empty()) {
    message.erase("reactions");
  } else {
    message["reactions"] = std::move(kept);
  }
  if (mainUser) message["myReaction"] = takingAway ? Json() : Json(emoji);
}

// Handlers find their chat with memberChat, or their message with chatMessage, and turn a null
// into a 404. They then write on the workspace's stored maps directly, or go through events_ when
// the members should hear of it. Answers that differ by reader pass through chatSeenBy or
// messageSeenBy, so the stored map is not what gets sent there.
class ChatRoutes {
 public:
  // Ana's first answer in Lucía's chat starts starred.
  explicit ChatRoutes(FakeWorkspaceServer& server)
      : workspace_(server.workspace()), clock_(server.clock()), server_(server), events_(server) {
    state_.stars.push_back(
        Json{{"chatId", "c-lucia"}, {"messageId", "m-lucia-2"}, {"starredAt", clock_.nowMs() - 24 * kHourMs}});
    server.kept().keep("chats", {KeptState::field("ocultos", state_.hidden), KeptState::field("destacados", state_.stars)});
  }

  FakeResponse list(const FakeRequest& request) {
    Json chats = Json::array();
    for (const Json& chat : workspace_.chats) {
      // Hiding affects this list alone: a hidden chat can still be opened by its id. Each chat is
      // answered as this user sees it, worked out from its messages.
      if (isMemberOf(chat, request.userId) && !state_.hidden.contains(json::text(chat, "id")))
        chats.push_back(chatSeenBy(chat, workspace_.messages[json::text(chat, "id")], request.userId));
    }
    return FakeResponse::ok(chats);
  }

  FakeResponse create(const FakeRequest& request) {
    const Json* memberIds = json::find(request.json, "memberIds");
    if (!memberIds || !memberIds->is_array()) return FakeResponse::error(422, "Faltan los miembros");
    const bool isGroup = json::flag(request.json, "isGroup");
    // The requester goes first and repeated ids are dropped, so ids[1], when present, is always
    // somebody else.
    std::vector<std::string> ids{request.userId};
    for (const std::string& id : json::textList(request.json, "memberIds")) {
      if (!workspace_.user(id)) return notFound("la persona " + id);
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    // Two people counting the requester. Naming only oneself leaves one id and is refused, as are
    // two other people.
    if (!isGroup && ids.size() != 2) return FakeResponse::error(422, "Un chat directo es con una sola persona");
    // Reuse happens on request; without the flag a second direct chat with the same person is
    // created. The existing chat is returned as it stands, with no event.
    if (!isGroup && json::flag(request.json, "reusarDirecto")) {
      for (const Json& chat : workspace_.chats) {
        if (!json::flag(chat, "isGroup") && json::text(chat, "peerUserId") == ids[1] &&
            isMemberOf(chat, request.userId))
          return FakeResponse::ok(chat);
      }
    }
    // A group may hold just the requester, and then 1 % 1 picks index 0 instead of reading past
    // the end. With two or more ids the index is 1. The peer's name is used only as the default
    // name of a direct chat.
    const FakeUser* peer = workspace_.user(ids[1 % ids.size()]);
    Json chat{{"id", workspace_.newId("c-")},
              {"name", json::text(request.json, "name", isGroup ? "Grupo nuevo" : (peer ? peer->name : ""))},
              {"isGroup", isGroup},
              {"isBroadcast", false},
              {"isSelf", false},
              {"members", Json::array()},
              {"memberIds", ids},
              {"ownerId", request.userId},
              {"unreadCount", 0},
              {"isMuted", false},
              {"milestones", Json::array()},
              {"labels", Json::array()}};
    if (!isGroup) chat["peerUserId"] = ids[1];
    // The last argument is true for the creator alone; people added later get false.
    for (const std::string& id : ids) chat["members"].push_back(memberMap(workspace_, id, id == request.userId));
    events_.agregarChat(chat);
    return FakeResponse::ok(chat);
  }

  // Asking twice gives the same chat: the first call creates it and later ones find it by "isSelf"
  // and membership.
  FakeResponse self(const FakeRequest& request) {
    for (const Json& chat : workspace_.chats) {
      if (json::flag(chat, "isSelf") && isMemberOf(chat, request.userId)) return FakeResponse::ok(chat);
    }
    const FakeUser* user = workspace_.user(request.userId);
    Json chat{{"id", workspace_.newId("c-")},
              {"name", (user ? user->name : request.userId) + " (vos)"},
              {"isGroup", false},
              {"isBroadcast", false},
              {"isSelf", true},
              {"peerUserId", request.userId},
              {"members", Json::array({memberMap(workspace_, request.userId, false)})},
              {"memberIds", Json::array({request.userId})},
              {"unreadCount", 0},
              {"isMuted", false}};
    // Put straight into the list, with no event, whereas create goes through agregarChat.
    workspace_.chats.push_back(chat);
    return FakeResponse::ok(chat);
  }

  FakeResponse patch(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    if (!chat) return notFound("ese chat");
    // Judged by the stored flag, before the body is applied, so a request cannot lift the
    // restriction and benefit from it at once.
    if (json::flag(*chat, "adminsOnlyManage") && !isAdminOf(*chat, request.userId))
      return FakeResponse::error(403, "Solo los administradores pueden cambiar el grupo");
    Json changes = Json::object();
    // Other keys of the body are ignored, which keeps members, owner and counters out of reach of
    // this route.
    for (const char* key : {"name", "avatarUrl", "adminsOnlyManage"}) {
      if (request.json.contains(key)) changes[key] = request.json[key];
    }
    events_.actualizarChat(json::text(*chat, "id"), changes);
    return FakeResponse::ok(*chat);
  }

  FakeResponse remove(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    if (!chat) return notFound("ese chat");
    // A direct chat has no such limit: either of its people can remove it.
    if (json::flag(*chat, "isGroup") && json::text(*chat, "ownerId") != request.userId)
      return FakeResponse::error(403, "Solo quien creó el grupo puede borrarlo");
    events_.quitarChat(json::text(*chat, "id"));
    return FakeResponse::ok();
  }

  // A boolean of the body kept on the chat map, as it came or as the time
  // it was set (then also answered under the same key).
  FakeResponse mark(const FakeRequest& request, const char* bodyKey, const char* chatKey, bool asTime) {
    Json* chat = memberChat(workspace_, request);
    if (!chat) return notFound("ese chat");
    const Json* value = json::find(request.json, bodyKey);
    // The value must be a real boolean. A missing key, a null or a 1 gets 422, and the chat is
    // left as it was.
    if (!value || !value->is_boolean()) return FakeResponse::error(422, std::string("Falta \"") + bodyKey + "\"");
    // Flags such as "isMuted" are stored as sent and answered with a bare ok.
    if (!asTime) {
      (*chat)[chatKey] = *value;
      return FakeResponse::ok();
    }
    (*chat)[chatKey] = value->get<bool>() ? Json(clock_.nowMs()) : Json();
    // Pinning at 5,000 ms stores and answers "pinnedAt": 5000; unpinning stores and answers null.
    return FakeResponse::ok(Json{{chatKey, (*chat)[chatKey]}});
  }

  // Whether a group accepts assistants is part of the group, told to all
  // its members.
  FakeResponse permitirAgentes(const FakeRequest& request) {
    FakeResponse response = mark(request, "permitidos", "agentesPermitidos", false);
    // The flag is already on the chat, so the event goes out with no further changes, and not at
    // all if mark refused the request.
    if (response.status == 200) events_.actualizarChat(request.params.at("chatId"), Json::object());
    return response;
  }

  FakeResponse setHidden(const FakeRequest& request, bool hidden) {
    Json* chat = memberChat(workspace_, request);
    if (!chat) return notFound("ese chat");
    // Works on a set, so hiding twice or showing a visible chat changes nothing and still answers
    // ok.
    if (hidden) {
      state_.hidden.insert(json::text(*chat, "id"));
    } else {
      state_.hidden.erase(json::text(*chat, "id"));
    }
    return FakeResponse::ok();
  }

  FakeResponse read(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    if (!chat) return notFound("ese chat");
    (*chat)["unreadCount"] = 0;
    (*chat)["markedUnread"] = false;
    return FakeResponse::ok();
  }

  FakeResponse messages(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    if (!chat) return notFound("ese chat");
    // A missing parameter is told apart from a zero. Text that is not a number reads as 0, so a
    // limit of "abc" is refused just like a limit of 0.
    auto number = [&](const char* key) -> std::optional<std::int64_t> {
      auto found = request.query.find(key);
      if (found == request.query.end()) return std::nullopt;
      return std::atoll(found->second.c_str());
    };
    const auto limit = number("limit");
    if (!limit || *limit <= 0) return FakeResponse::error(400, "Falta \"limit\"");
    const auto before = number("before");
    const auto after = number("after");
    std::vector<Json> page;
    // The paging below cuts from the ends, so it relies on the messages being stored from oldest
    // to newest.
    for (const Json& message : workspace_.messages[json::text(*chat, "id")]) {
      const std::int64_t at = json::integer(message, "createdAtMs");
      // Both bounds are exclusive, so a client passing the time of the last message it holds does
      // not get that one again.
      if ((before && at >= *before) || (after && at <= *after)) continue;
      const auto hiddenFor = json::textList(message, "hiddenFor");
      // Messages the reader deleted for itself are skipped before the limit is applied, so they
      // take no room in the page.
      if (std::find(hiddenFor.begin(), hiddenFor.end(), request.userId) != hiddenFor.end()) continue;
      page.push_back(messageSeenBy(message, request.userId));
    }
    // A page after a time holds the oldest messages past it; any other page
    // the newest ones.
    if (static_cast<std::int64_t>(page.size()) > *limit) {
      // With messages at 1 to 5 and a limit of 2: after=1 gives 2 and 3, before=5 gives 3 and 4,
      // and no bound gives 4 and 5. With both bounds the newest between them are kept.
      if (after && !before) {
        page.erase(page.begin() + *limit, page.end());
      } else {
        page.erase(page.begin(), page.end() - *limit);
      }
    }
    return FakeResponse::ok(Json(page));
  }

  FakeResponse editMessage(const FakeRequest& request) {
    // Somebody else's message gets the same 404 as one that does not exist.
    Json* message = ownMessage(request);
    if (!message) return notFound("ese mensaje tuyo");
    events_.actualizarMensaje(request.params.at("chatId"), request.params.at("messageId"),
                              Json{{"text", json::text(request.json, "text")}, {"edited", true}});
    return FakeResponse::ok();
  }

  FakeResponse deleteMessage(const FakeRequest& request) {
    auto scope = request.query.find("scope");
    if (scope == request.query.end() || (scope->second != "all" && scope->second != "me"))
      return FakeResponse::error(400, "Falta el alcance del borrado");
    // Deleting for everybody takes one's own message; deleting for oneself works on any message of
    // the chat.
    Json* message = scope->second == "all" ? ownMessage(request) : chatMessage(request);
    if (!message) return notFound("ese mensaje");
    // The message stays stored with the reader's id in "hiddenFor", which messages() checks. No
    // event goes out.
    if (scope->second == "me") {
      (*message)["hiddenFor"] = Json::array({request.userId});
      return FakeResponse::ok();
    }
    // Everybody's copy becomes a tombstone, and the pin on it goes.
    events_.borrarMensaje(request.params.at("chatId"), request.params.at("messageId"));
    return FakeResponse::ok();
  }

  FakeResponse report(const FakeRequest& request) {
    static const std::set<std::string> kReasons{"spam", "acoso", "inapropiado", "otro"};
    if (!kReasons.contains(json::text(request.json, "reason"))) return FakeResponse::error(422, "Motivo inválido");
    // The route carries no chat id, so the message is sought in each chat the requester belongs
    // to. One found elsewhere answers 404 like a missing one. Nothing is recorded: the report is
    // only validated.
    for (auto& [chatId, list] : workspace_.messages) {
      Json* chat = workspace_.chat(chatId);
      if (!chat || !isMemberOf(*chat, request.userId)) continue;
      for (const Json& message : list) {
        if (json::text(message, "id") == request.params.at("messageId")) return FakeResponse::ok();
      }
    }
    return notFound("ese mensaje");
  }

  FakeResponse react(const FakeRequest& request) {
    Json* message = chatMessage(request);
    if (!message) return notFound("ese mensaje");
    const std::string emoji = json::text(request.json, "emoji");
    if (emoji.empty()) return FakeResponse::error(422, "Falta el emoji");
    // The whole person is needed, not just the id, because the reaction keeps the name.
    const FakeUser* user = workspace_.user(request.userId);
    if (!user) return notFound("esa persona");
    toggleReaction(*message, *user, emoji, clock_.nowMs());
    return FakeResponse::ok();
  }

  FakeResponse receipts(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    Json* message = chatMessage(request);
    if (!chat || !message) return notFound("ese mensaje");
    const std::int64_t sentAt = json::integer(*message, "createdAtMs");
    Json recipients = Json::array();
    // Receipts are made up by position, not tracked. For members A (the sender), B, C and D, the
    // answer has B read, C delivered and D read. The index moves only for recipients, so the
    // sender's place does not shift the pattern, and repeated calls agree while the members stay
    // the same.
    int index = 0;
    for (const std::string& id : json::textList(*chat, "memberIds")) {
      if (id == json::text(*message, "senderId")) continue;
      const FakeUser* user = workspace_.user(id);
      Json entry{{"userId", id}, {"name", user ? user->name : id}, {"avatarUrl", nullptr}};
      if (index++ % 2 == 0) {
        entry["status"] = "read";
        entry["deliveredAt"] = sentAt + 1000;
        entry["readAt"] = sentAt + 60'000;
      } else {
        entry["status"] = "delivered";
        entry["deliveredAt"] = sentAt + 2000;
      }
      recipients.push_back(std::move(entry));
    }
    return FakeResponse::ok(Json{{"sentAt", sentAt}, {"recipients", std::move(recipients)}});
  }

  FakeResponse addMember(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    if (!chat || !json::flag(*chat, "isGroup")) return notFound("ese grupo");
    const std::string userId = json::text(request.json, "userId");
    if (!workspace_.user(userId)) return notFound("la persona " + userId);
    // Adding somebody already inside leaves the lists alone and sends no event, but still answers
    // the chat. Otherwise "memberIds" and "members" grow together, before the others are told.
    if (!isMemberOf(*chat, userId)) {
      (*chat)["memberIds"].push_back(userId);
      (*chat)["members"].push_back(memberMap(workspace_, userId, false));
      events_.actualizarChat(json::text(*chat, "id"), Json::object());
    }
    return FakeResponse::ok(*chat);
  }

  FakeResponse removeMember(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    const std::string userId = request.params.at("userId");
    // The person named must be a member as well as the requester; the id may be the requester's
    // own.
    if (!chat || !isMemberOf(*chat, userId)) return notFound("ese miembro");
    events_.quitarMiembro(json::text(*chat, "id"), userId);
    return FakeResponse::ok();
  }

  FakeResponse setAdmin(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    if (!chat) return notFound("ese grupo");
    // Taken by reference, so the flag is written on the stored member and the event needs no
    // changes of its own.
    for (Json& member : (*chat)["members"]) {
      if (json::text(member, "id") != request.params.at("userId")) continue;
      // A body without "isAdmin" reads as false and takes the role away.
      member["isAdmin"] = json::flag(request.json, "isAdmin");
      events_.actualizarChat(json::text(*chat, "id"), Json::object());
      return FakeResponse::ok(*chat);
    }
    return notFound("ese miembro");
  }

  FakeResponse star(const FakeRequest& request) {
    if (!chatMessage(request)) return notFound("ese mensaje");
    // Any earlier star on the message goes first, so starring twice leaves one entry, at the end
    // and with the new time.
    quitarDestacado(request);
    const std::int64_t at = clock_.nowMs();
    state_.stars.push_back(Json{
        {"chatId", request.params.at("chatId")}, {"messageId", request.params.at("messageId")}, {"starredAt", at}});
    // The same instant goes to the stored star, the event and the answer, so the devices agree on
    // the order.
    avisarDestacado(request, true, at);
    return FakeResponse::ok(Json{{"starredAt", at}});
  }

  // Works on a message that had no star too: nothing is removed, yet the event is sent and the
  // answer is ok. The time in that event is when the star was taken off.
  FakeResponse unstar(const FakeRequest& request) {
    if (!chatMessage(request)) return notFound("ese mensaje");
    quitarDestacado(request);
    avisarDestacado(request, false, clock_.nowMs());
    return FakeResponse::ok();
  }

  void quitarDestacado(const FakeRequest& request) {
    auto& stars = state_.stars;
    // Both ids must match for a star to go; with no match the list stays as it is.
    stars.erase(std::remove_if(stars.begin(), stars.end(),
                               [&](const Json& s) {
                                 return json::text(s, "chatId") == request.params.at("chatId") &&
                                        json::text(s, "messageId") == request.params.at("messageId");
                               }),
                stars.end());
  }

  // Stars belong to the user: only the user's own devices hear of them.
  void avisarDestacado(const FakeRequest& request, bool starred, std::int64_t at) {
    server_.sockets().sendToUser(request.userId, Json{{"type", "message.starred"},
                                                      {"payload",
                                                       {{"chatId", request.params.at("chatId")},
                                                        {"messageId", request.params.at("messageId")},
                                                        {"starred", starred},
                                                        {"starredAt", at}}}});
  }

  FakeResponse starred(const FakeRequest&) {
    Json destacados = Json::array();
    for (const Json& star : state_.stars) {
      const std::string chatId = json::text(star, "chatId");
      const Json* chat = workspace_.chat(chatId);
      const Json* message = messageIn(workspace_, chatId, json::text(star, "messageId"));
      // A star whose chat or message is gone is left out of the answer but stays in the list.
      if (!chat || !message) continue;
      // The stored star holds just ids and a time. The chat's name and the message are read now,
      // into a copy, so a renamed chat or edited text shows as it is today.
      Json entry = star;
      entry["chatName"] = (*chat)["name"];
      entry["isGroup"] = json::flag(*chat, "isGroup");
      entry["message"] = *message;
      destacados.push_back(std::move(entry));
    }
    return FakeResponse::ok(Json{{"destacados", std::move(destacados)}});
  }

  FakeResponse pinMessage(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    if (!chat) return notFound("ese chat");
    const Json* message = messageIn(workspace_, json::text(*chat, "id"), json::text(request.json, "messageId"));
    if (!message) return notFound("ese mensaje");
    // The durations accepted, in hours. Anything else, a missing one included, gets 422.
    static const std::map<std::string, std::int64_t> kHours{{"24h", 24}, {"7d", 7 * 24}, {"30d", 30 * 24}};
    auto hours = kHours.find(json::text(request.json, "duration"));
    if (hours == kHours.end()) return FakeResponse::error(422, "Duración inválida");
    const FakeUser* by = workspace_.user(request.userId);
    // A copy of the message as it is now, which replaces any earlier pin, since the chat has room
    // for one. With "7d" it expires 168 hours later, 604,800,000 ms after the current time.
    Json pinned{{"messageId", (*message)["id"]},
                {"text", (*message)["text"]},
                {"expiresAt", clock_.nowMs() + hours->second * kHourMs},
                {"type", json::text(*message, "type", "user")},
                {"sender", (*message)["sender"]},
                {"pinnedBy", by ? by->name : request.userId},
                {"pinnedAt", clock_.nowMs()}};
    (*chat)["pinnedMessage"] = pinned;
    avisarFijado(*chat, pinned);
    return FakeResponse::ok(Json{{"pinnedMessage", pinned}});
  }

  FakeResponse unpinMessage(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    if (!chat) return notFound("ese chat");
    // Erasing a missing key does nothing, so unpinning a chat without a pin also succeeds and is
    // announced.
    chat->erase("pinnedMessage");
    avisarFijado(*chat, Json());
    return FakeResponse::ok();
  }

  // Shared by pinning and unpinning: a null in "pinnedMessage" tells the members that there is no
  // pin now.
  void avisarFijado(const Json& chat, const Json& pinned) {
    const std::string chatId = json::text(chat, "id");
    events_.enviarATodos(
        Json{{"type", "chat.pinned_message"}, {"chatId", chatId}, {"payload", {{"pinnedMessage", pinned}}}}, chatId);
  }

  FakeResponse vote(const FakeRequest& request) {
    Json* message = chatMessage(request);
    if (!message || !message->contains("poll")) return notFound("esa encuesta");
    const Json& poll = (*message)["poll"];
    const std::vector<std::string> chosen = json::textList(request.json, "optionIds");
    // Refuses two or more options where one is admitted. An empty list passes.
    if (chosen.size() > 1 && !json::flag(poll, "multiple"))
      return FakeResponse::error(422, "Esta encuesta admite una sola opción");
    // The voter's own choices are the ones the change starts from.
    std::optional<Encuesta> encuesta = Encuesta::fromMap(json::map(messageSeenBy(*message, request.userId), "poll"));
    if (!encuesta) return FakeResponse::error(422, "Encuesta ilegible");
    // Measured with the server's clock, so a test that moves it can close a poll.
    if (encuesta->cerrada(clock_)) return FakeResponse::error(409, "La encuesta está cerrada");
    const FakeUser* user = workspace_.user(request.userId);
    // The vote is worked out on a separate poll object; the stored message changes when conCambios
    // writes the result.
    const Json updated =
        encuesta->conMiSeleccion(chosen, std::nullopt, request.userId, user ? user->name : request.userId, clock_)
            .toMap();
    return conCambios(request, Json{{"poll", updated}});
  }

  // Stores the changes and tells every member, each with its own view of
  // the message; answers the requester's view.
  FakeResponse conCambios(const FakeRequest& request, const Json& changes) {
    // The view is built from the message that the update returns, so the requester sees its own
    // change included.
    return FakeResponse::ok(messageSeenBy(
        events_.actualizarMensaje(request.params.at("chatId"), request.params.at("messageId"), changes),
        request.userId));
  }

  FakeResponse rsvp(const FakeRequest& request) {
    Json* message = chatMessage(request);
    if (!message || !message->contains("event")) return notFound("ese evento");
    const Json* response = json::find(request.json, "response");
    // A missing key and a null differ: without "response" the request is refused, while a null
    // leaves the answer empty, which takes back an earlier one.
    if (!response) return FakeResponse::error(422, "Falta la respuesta");
    std::optional<RespuestaDeAsistencia> answer;
    if (!response->is_null()) {
      answer = respuestaDeAsistenciaFromString(*response);
      if (!answer) return FakeResponse::error(422, "Respuesta inválida");
    }
    const FakeUser* user = workspace_.user(request.userId);
    // Changes a copy and replaces its attendance, so the title, date and other keys of the event
    // go back as they were.
    Json event = (*message)["event"];
    event["attendance"] = AsistenciaDeEvento::fromMap(json::map(event, "attendance"))
                              .conMiRespuesta(answer, std::nullopt, request.userId,
                                              user ? user->name : request.userId, clock_)
                              .toMap();
    return conCambios(request, Json{{"event", event}});
  }

  FakeResponse changeEvent(const FakeRequest& request) {
    Json* message = chatMessage(request);
    if (!message || !message->contains("event")) return notFound("ese evento");
    Json event = (*message)["event"];
    // Cancelling sets the flag and keeps the rest; an "event" sent in the same body is not read.
    if (json::flag(request.json, "cancelled")) {
      event["cancelled"] = true;
    } else {
      const Json* nuevo = json::find(request.json, "event");
      if (!nuevo || !nuevo->is_object()) return FakeResponse::error(422, "Falta el evento");
      // The new event replaces the old one whole, except for attendance, which is put back so that
      // editing loses no answers and the body cannot set them. If there was none, it becomes null.
      Json attendance = event["attendance"];
      event = *nuevo;
      event["attendance"] = attendance;
    }
    return conCambios(request, Json{{"event", event}});
  }

 private:
  // Membership comes first, so a message in a chat the requester cannot reach comes back as null.
  // The pointer leads to the stored message, and writing through it changes the workspace.
  Json* chatMessage(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    return chat ? messageIn(workspace_, json::text(*chat, "id"), request.params.at("messageId")) : nullptr;
  }

  // Gives null both for a missing message and for somebody else's, so callers cannot tell them
  // apart.
  Json* ownMessage(const FakeRequest& request) {
    Json* message = chatMessage(request);
    return message && json::text(*message, "senderId") == request.userId ? message : nullptr;
  }

  FakeWorkspace& workspace_;
  Clock& clock_;
  FakeWorkspaceServer& server_;
  FakeEvents events_;
  ChatState state_;
};

}  // namespace

void registerChatRoutes(FakeWorkspaceServer& server) {
  // Shared by the route handlers, so hidden chats and stars persist from one request to the next.
  auto chats = std::make_shared<ChatRoutes>(server);
  auto add = routesOf(server.routes(), chats);
  // These routes need more than the request, which the add helper has no place for. The inner
  // function copies the shared pointer and the two key pointers, so the keys must be literals or
  // otherwise live as long as the routes.
  auto mark = [&](const char* method, const char* pattern, const char* bodyKey, const char* chatKey, bool asTime) {
    server.routes().add(method, pattern, Access::member, [chats, bodyKey, chatKey, asTime](FakeRequest& request) {
      return chats->mark(request, bodyKey, chatKey, asTime);
    });
  };
  auto hide = [&](const char* pattern, bool hidden) {
    server.routes().add("POST", pattern, Access::member,
                        [chats, hidden](FakeRequest& request) { return chats->setHidden(request, hidden); });
  };
  add("GET", "/api/chats", &ChatRoutes::list);
  add("POST", "/api/chats", &ChatRoutes::create);
  // "self" would also fit {chatId}, but that pattern has no POST of its own.
  add("POST", "/api/chats/self", &ChatRoutes::self);
  add("PATCH", "/api/chats/{chatId}", &ChatRoutes::patch);
  add("DELETE", "/api/chats/{chatId}", &ChatRoutes::remove);
  hide("/api/chats/{chatId}/hide", true);
  hide("/api/chats/{chatId}/mostrar", false);
  // The last argument chooses between keeping the boolean, as for mute and unread, and keeping the
  // time it was set, as for pin and archive.
  mark("POST", "/api/chats/{chatId}/mute", "muted", "isMuted", false);
  mark("POST", "/api/chats/{chatId}/pin", "pinned", "pinnedAt", true);
  mark("POST", "/api/chats/{chatId}/archive", "archived", "archivedAt", true);
  mark("POST", "/api/chats/{chatId}/unread", "unread", "markedUnread", false);
  add("PATCH", "/api/chats/{chatId}/agentes", &ChatRoutes::permitirAgentes);
  add("POST", "/api/chats/{chatId}/read", &ChatRoutes::read);
  add("GET", "/api/chats/{chatId}/messages", &ChatRoutes::messages);
  add("PATCH", "/api/chats/{chatId}/messages/{messageId}", &ChatRoutes::editMessage);
  add("DELETE", "/api/chats/{chatId}/messages/{messageId}", &ChatRoutes::deleteMessage);
  add("POST", "/api/messages/{messageId}/report", &ChatRoutes::report);
  add("POST", "/api/chats/{chatId}/messages/{messageId}/react", &ChatRoutes::react);
  add("GET", "/api/chats/{chatId}/messages/{messageId}/receipts", &ChatRoutes::receipts);
  add("POST", "/api/chats/{chatId}/members", &ChatRoutes::addMember);
  add("DELETE", "/api/chats/{chatId}/members/{userId}", &ChatRoutes::removeMember);
  add("PATCH", "/api/chats/{chatId}/members/{userId}", &ChatRoutes::setAdmin);
  add("POST", "/api/chats/{chatId}/messages/{messageId}/star", &ChatRoutes::star);
  add("DELETE", "/api/chats/{chatId}/messages/{messageId}/star", &ChatRoutes::unstar);
  add("GET", "/api/me/destacados", &ChatRoutes::starred);
  add("POST", "/api/chats/{chatId}/pinned-message", &ChatRoutes::pinMessage);
  add("DELETE", "/api/chats/{chatId}/pinned-message", &ChatRoutes::unpinMessage);
  add("POST", "/api/chats/{chatId}/messages/{messageId}/poll/vote", &ChatRoutes::vote);
  add("POST", "/api/chats/{chatId}/messages/{messageId}/event/rsvp", &ChatRoutes::rsvp);
  add("PATCH", "/api/chats/{chatId}/messages/{messageId}/event", &ChatRoutes::changeEvent);
}

}  // namespace zavilo::fake
