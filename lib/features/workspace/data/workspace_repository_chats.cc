// Chats, messages, receipts, members, stars, pins, polls and events.

#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/utils/utf16.h"
#include "features/workspace/data/answer_reading.h"
#include "features/workspace/data/rest_calls.h"
#include "features/workspace/data/rest_path.h"
#include "features/workspace/data/workspace_repository.h"

namespace zavilo {
namespace {

// A message map as the caller may keep it.
Json serverMessage(Json message) {
  // The message arrives by value and is stripped in place, so the caller's own map stays as it was
  // unless it was moved in.
  answer::dropClientOnlyKeys(message);
  return message;
}

// Order matters here: expectMap settles transport failures and the shape of the answer first, so
// the keys are only dropped from a real map. A failed request throws out of the inner co_await and
// never reaches serverMessage. The poll and event calls below answer through this helper.
Task<Json> expectMessage(Task<Json> request) { co_return serverMessage(co_await expectMap(std::move(request))); }

// The value is written even when false, so one endpoint can serve both directions: muteChat with
// false sends {"muted": false}, not an empty body.
Json boolBody(const char* key, bool value) {
  Json body = Json::object();
  body[key] = value;
  return body;
}

}  // namespace

// Both arguments are kept as references, so the client and the clock must outlive the repository.
// The coroutines below reach the client through `this`, so the repository must also still exist
// when their bodies read it.
WorkspaceRepository::WorkspaceRepository(ApiClient& api, Clock& clock) : api_(api), clock_(clock) {}

// The new repository is handed the client alone and has no tie to this object.
MobileWorkspaceRepository WorkspaceRepository::mobile() const { return MobileWorkspaceRepository(api_); }

MiTableroRepository WorkspaceRepository::miTablero() const { return MiTableroRepository(api_); }

HttpAgentesRepository WorkspaceRepository::agentes() const { return HttpAgentesRepository(api_); }

// Chats.

Task<std::vector<Json>> WorkspaceRepository::fetchChats() { co_return co_await expectMapList(api_.get("/api/chats")); }

Task<Json> WorkspaceRepository::createChat(bool isGroup, std::vector<std::string> memberIds,
                                           std::optional<std::string> name, bool reusarDirecto) {
  Json body = Json::object();
  // Assigned in both cases, so the key is present even without a name: a direct chat with "u1" and
  // no name sends "name": null, "isGroup": false and "memberIds": ["u1"].
  body["name"] = name ? Json(*name) : Json();
  body["isGroup"] = isGroup;
  body["memberIds"] = memberIds;
  if (reusarDirecto) body["reusarDirecto"] = true;
  co_return co_await expectMap(api_.post("/api/chats", std::move(body)));
}

Task<Json> WorkspaceRepository::openSelfChat() {
  // Its callers treat every failure alike, so the client's error passes as
  // it came; only the shape of the answer is checked.
  co_return answer::requireMap(co_await api_.post("/api/chats/self"));
}

Task<Json> WorkspaceRepository::patchChat(std::string chatId, Json changes) {
  // restPath runs while the arguments are being built, so an empty chat id throws before the
  // client is called. The throw happens inside the coroutine and reaches the caller through the
  // task. The change map is not inspected here; an empty one is still sent.
  co_return co_await expectMap(api_.patch(restPath("/api/chats/{}", chatId), std::move(changes)));
}

Task<> WorkspaceRepository::deleteChat(std::string chatId) {
  co_await expectSuccess(api_.delete_(restPath("/api/chats/{}", chatId)));
}

Task<> WorkspaceRepository::hideChat(std::string chatId) {
  co_await expectSuccess(api_.post(restPath("/api/chats/{}/hide", chatId)));
}

Task<> WorkspaceRepository::mostrarChat(std::string chatId) {
  co_await expectSuccess(api_.post(restPath("/api/chats/{}/mostrar", chatId)));
}

Task<> WorkspaceRepository::muteChat(std::string chatId, bool muted) {
  co_await expectSuccess(api_.post(restPath("/api/chats/{}/mute", chatId), boolBody("muted", muted)));
}

Task<std::optional<std::int64_t>> WorkspaceRepository::pinChat(std::string chatId, bool pinned) {
  // expectAny accepts an answer of any shape, which leaves it to the reading below to turn an
  // unexpected one into none. With expectMap the same answer would fail the whole operation.
  Json answer = co_await expectAny(api_.post(restPath("/api/chats/{}/pin", chatId), boolBody("pinned", pinned)));
  // The local variable `answer` does not hide the namespace of the same name, because the lookup
  // of a name before `::` skips variables. An answer of {"pinnedAt": 1000} gives 1000, an empty
  // map gives none.
  co_return answer::optionalTime(answer, "pinnedAt");
}

Task<std::optional<std::int64_t>> WorkspaceRepository::archiveChat(std::string chatId, bool archived) {
  Json answer =
      co_await expectAny(api_.post(restPath("/api/chats/{}/archive", chatId), boolBody("archived", archived)));
  co_return answer::optionalTime(answer, "archivedAt");
}

Task<> WorkspaceRepository::markChatUnread(std::string chatId) {
  // The flag is fixed to true, so this call can only mark a chat as unread.
  co_await expectSuccess(api_.post(restPath("/api/chats/{}/unread", chatId), boolBody("unread", true)));
}

Task<> WorkspaceRepository::markRead(std::string chatId) {
  // An explicit empty object goes along as the body, whereas hideChat and mostrarChat pass no body
  // argument at all.
  co_await expectSuccess(api_.post(restPath("/api/chats/{}/read", chatId), Json::object()));
}

Task<> WorkspaceRepository::permitirAsistentes(std::string chatId, bool permitidos) {
  co_await expectSuccess(api_.patch(restPath("/api/chats/{}/agentes", chatId), boolBody("permitidos", permitidos)));
}

// Messages, receipts and members.

Task<std::vector<Json>> WorkspaceRepository::fetchMessages(std::string chatId, int limit,
                                                           std::optional<std::int64_t> before,
                                                           std::optional<std::int64_t> after) {
  // The limit is always present and the bounds follow it: a limit of 50 with before = 1000 gives
  // limit=50 and before=1000. Nothing here stops both bounds from being given together. A bound of
  // 0 is still sent, since the tests ask whether a value exists, not whether it is nonzero.
  QueryParameters query{{"limit", std::to_string(limit)}};
  if (before) query.emplace_back("before", std::to_string(*before));
  if (after) query.emplace_back("after", std::to_string(*after));
  std::vector<Json> messages =
      co_await expectMapList(api_.get(restPath("/api/chats/{}/messages", chatId), std::move(query)));
  // The loop needs the reference: with a copy the keys would be dropped from a temporary and the
  // returned list would keep them.
  for (Json& message : messages) answer::dropClientOnlyKeys(message);
  co_return messages;
}

Task<> WorkspaceRepository::editMessage(std::string chatId, std::string messageId, std::string text) {
  Json body{{"text", std::move(text)}};
  co_await expectSuccess(api_.patch(restPath("/api/chats/{}/messages/{}", chatId, messageId), std::move(body)));
}

Task<> WorkspaceRepository::deleteMessage(std::string chatId, std::string messageId, bool forEveryone) {
  // The scope is written into the path itself, as the second argument of delete_ is a request body
  // (see removeSticker) and not a query as with get.
  std::string path =
      withQuery(restPath("/api/chats/{}/messages/{}", chatId, messageId), "scope", forEveryone ? "all" : "me");
  co_await expectSuccess(api_.delete_(std::move(path)));
}

Task<> WorkspaceRepository::reportMessage(std::string messageId, std::string reason,
                                          std::optional<std::string> details) {
  Json body{{"reason", std::move(reason)}};
  if (details) {
    // The view points into `details`, which lives in the coroutine's frame, and is copied into a
    // string of its own for the body. "  spam " is sent as "spam", while "   " trims to nothing
    // and leaves the key out.
    std::string_view trimmed = trim(*details);
    if (!trimmed.empty()) body["details"] = std::string(trimmed);
  }
  co_await expectSuccess(api_.post(restPath("/api/messages/{}/report", messageId), std::move(body)));
}

Task<> WorkspaceRepository::reactToMessage(std::string chatId, std::string messageId, std::string emoji) {
  // Only the emoji is moved away; both ids are still needed for the path on the next line.
  Json body{{"emoji", std::move(emoji)}};
  co_await expectSuccess(api_.post(restPath("/api/chats/{}/messages/{}/react", chatId, messageId), std::move(body)));
}

Task<Json> WorkspaceRepository::fetchMessageReceipts(std::string chatId, std::string messageId) {
  // Receipts are not a message map, so this goes through expectMap and nothing is stripped from
  // the answer.
  co_return co_await expectMap(api_.get(restPath("/api/chats/{}/messages/{}/receipts", chatId, messageId)));
}

Task<Json> WorkspaceRepository::addMember(std::string chatId, std::string userId) {
  // The user id travels in the body here, while removeMember and setMemberAdmin put it in the
  // path. After this move `userId` must not be read again.
  Json body{{"userId", std::move(userId)}};
  co_return co_await expectMap(api_.post(restPath("/api/chats/{}/members", chatId), std::move(body)));
}

Task<> WorkspaceRepository::removeMember(std::string chatId, std::string userId) {
  co_await expectSuccess(api_.delete_(restPath("/api/chats/{}/members/{}", chatId, userId)));
}

Task<Json> WorkspaceRepository::setMemberAdmin(std::string chatId, std::string userId, bool isAdmin) {
  co_return co_await expectMap(
      api_.patch(restPath("/api/chats/{}/members/{}", chatId, userId), boolBody("isAdmin", isAdmin)));
}

// Stars, pins, polls and events.

Task<std::optional<std::int64_t>> WorkspaceRepository::destacarMensaje(std::string chatId, std::string messageId) {
  Json answer = co_await expectAny(api_.post(restPath("/api/chats/{}/messages/{}/star", chatId, messageId)));
  co_return answer::optionalTime(answer, "starredAt");
}

Task<> WorkspaceRepository::quitarDestacado(std::string chatId, std::string messageId) {
  co_await expectSuccess(api_.delete_(restPath("/api/chats/{}/messages/{}/star", chatId, messageId)));
}

Task<std::vector<Json>> WorkspaceRepository::misDestacados() {
  Json answer = co_await expectAny(api_.get("/api/me/destacados"));
  // Elements that are not maps are skipped instead of failing the read: a list of one map and the
  // number 3 gives one entry.
  std::vector<Json> destacados = answer::mapElements(json::list(answer, "destacados"));
  for (Json& destacado : destacados) {
    // The presence test comes first because indexing a mutable map with a missing key would add
    // that key with a null value. Only the nested message is stripped; the entry's own keys stay.
    if (destacado.contains("message")) answer::dropClientOnlyKeys(destacado["message"]);
  }
  co_return destacados;
}

Task<std::optional<Json>> WorkspaceRepository::fijarMensaje(std::string chatId, std::string messageId,
                                                            PlazoDeFijado duration) {
  // `messageId` is moved into the body, which is fine only because the path below is built from
  // the chat id alone.
  Json body{{"messageId", std::move(messageId)}, {"duration", std::string(wireCode(duration))}};
  Json answer = co_await expectAny(api_.post(restPath("/api/chats/{}/pinned-message", chatId), std::move(body)));
  // The pointer refers to memory inside `answer`, so the map is copied out by the final co_return
  // while `answer` is still alive. A missing key, a null and any other value that is not a map all
  // give none.
  const Json* pinned = json::find(answer, "pinnedMessage");
  if (!pinned || !pinned->is_object()) co_return std::nullopt;
  co_return *pinned;
}

Task<> WorkspaceRepository::desfijarMensaje(std::string chatId) {
  co_await expectSuccess(api_.delete_(restPath("/api/chats/{}/pinned-message", chatId)));
}

Task<Json> WorkspaceRepository::votarEncuesta(std::string chatId, std::string messageId,
                                              std::vector<std::string> optionIds) {
  // The list replaces the user's earlier choice as a whole, so an empty one is sent as an empty
  // array and the key is never left out.
  Json body{{"optionIds", std::move(optionIds)}};
  co_return co_await expectMessage(
      api_.post(restPath("/api/chats/{}/messages/{}/poll/vote", chatId, messageId), std::move(body)));
}

Task<Json> WorkspaceRepository::responderEvento(std::string chatId, std::string messageId,
                                                std::optional<RespuestaDeAsistencia> response) {
  Json body = Json::object();
  // Withdrawing needs the key with a null value, so it is assigned in both cases and not only when
  // a response exists.
  body["response"] = response ? Json(std::string(wireCode(*response))) : Json();
  co_return co_await expectMessage(
      api_.post(restPath("/api/chats/{}/messages/{}/event/rsvp", chatId, messageId), std::move(body)));
}

Task<Json> WorkspaceRepository::cambiarEvento(std::string chatId, std::string messageId, bool cancel,
                                              std::optional<Evento> event) {
  Json body = Json::object();
  // Cancelling wins over the event: if both are given, the event is ignored and {"cancelled":
  // true} is the whole body. Without cancelling and without an event the body is {"event": null}.
  if (cancel) {
    body["cancelled"] = true;
  } else {
    body["event"] = event ? event->aPayload() : Json();
  }
  co_return co_await expectMessage(
      api_.patch(restPath("/api/chats/{}/messages/{}/event", chatId, messageId), std::move(body)));
}

}  // namespace zavilo
