// The user's profile and account, blocking, contacts and their search, the
// agents list, chat filters and their order, external access links and
// stickers.

#include "core/network/api_client.h"
#include "core/utils/utf16.h"
#include "features/workspace/data/answer_reading.h"
#include "features/workspace/data/rest_calls.h"
#include "features/workspace/data/rest_path.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/domain/models/strict_map_reader.h"

namespace zavilo {
namespace {

// A search asks the server only from this many characters (UTF-16 units of
// the trimmed query) on.
constexpr std::size_t kBusquedaMinima = 2;

// A contact as the directory shows it: every value as text, null as "".
Json contactOfTexts(const Json& contact) {
  // Every key is kept, only the values change: {"name": "Ana", "phone": null} becomes {"name":
  // "Ana", "phone": ""}, so readers of a contact meet no null. The result is a separate map, which
  // lets fetchContacts assign it back over its source.
  Json texts = Json::object();
  for (const auto& [key, value] : contact.items()) texts[key] = value.is_null() ? std::string() : textForm(value);
  return texts;
}

}  // namespace

// Profile, account and blocking.

Task<Json> WorkspaceRepository::fetchMe() {
  Json answer = answer::requireMap(co_await expectAny(api_.get("/api/me")));
  // A copy, so the keys added below do not touch `answer`, which the loop is still reading through
  // pointers. An answer without a "user" map fails here.
  Json user = answer::requireMapAt(answer, "user");
  for (const char* extra : {"policies", "capacidades"}) {
    const Json* value = json::find(answer, extra);
    // The extras sit beside "user" in the answer and are folded into it, replacing a key of the
    // same name. One that is missing or not a map is skipped, and the user map keeps whatever it
    // had.
    if (value && value->is_object()) user[extra] = *value;
  }
  co_return user;
}

Task<Json> WorkspaceRepository::patchMe(std::optional<std::string> name, std::optional<std::string> phone,
                                        std::optional<std::string> avatarUrl) {
  Json body = Json::object();
  // An empty name or phone is sent as "", since only the avatar below treats empty text specially.
  // With no argument given the request still goes out, with an empty map.
  if (name) body["name"] = *name;
  if (phone) body["phone"] = *phone;
  // Three cases: no value leaves the key out and the picture alone, "" sends null, and any other
  // text is sent as it is.
  if (avatarUrl) body["avatarUrl"] = avatarUrl->empty() ? Json() : Json(*avatarUrl);
  Json answer = co_await expectAny(api_.patch("/api/me", std::move(body)));
  // Unlike fetchMe, nothing is folded in from beside "user", so a caller that replaces its stored
  // profile with this map can lose "policies" and "capacidades".
  co_return answer::requireMapAt(answer, "user");
}

Task<> WorkspaceRepository::deleteAccount() { co_await expectSuccess(api_.delete_("/api/me")); }

Task<std::vector<Json>> WorkspaceRepository::blockedUsers() {
  co_return co_await expectMapList(api_.get("/api/me/blocks"));
}

Task<> WorkspaceRepository::blockUser(std::string userId) {
  co_await expectSuccess(api_.post(restPath("/api/users/{}/block", userId)));
}

Task<> WorkspaceRepository::unblockUser(std::string userId) {
  co_await expectSuccess(api_.delete_(restPath("/api/users/{}/block", userId)));
}

// Contacts and agents.

Task<std::vector<Json>> WorkspaceRepository::fetchContacts() {
  std::vector<Json> contacts = co_await expectMapList(api_.get("/api/contacts"));
  // Each contact is rebuilt in place, so the list keeps the server's order and length.
  for (Json& contact : contacts) contact = contactOfTexts(contact);
  co_return contacts;
}

Task<std::vector<Json>> WorkspaceRepository::searchUsers(std::string query) {
  // Trimming serves the count alone: " a " counts 1 and ends here without a request, while " ab"
  // counts 2 and is sent with its space. As UTF-16 units are counted, a single emoji outside the
  // basic plane counts 2 and is searched.
  if (utf16::length(trim(query)) < kBusquedaMinima) co_return std::vector<Json>{};
  QueryParameters parameters{{"q", std::move(query)}};
  co_return co_await expectMapList(api_.get("/api/contacts/search", std::move(parameters)));
}

Task<std::vector<Json>> WorkspaceRepository::fetchAgents() {
  co_return co_await expectMapList(api_.get("/api/agents"));
}

// Chat filters.

Task<std::vector<Json>> WorkspaceRepository::fetchChatFilters() {
  co_return answer::mapElementsOfList(co_await expectAny(api_.get("/api/me/chat-filters")));
}

Task<std::optional<std::vector<std::string>>> WorkspaceRepository::fetchChatFilterOrder() {
  Json answer = answer::requireMap(co_await expectAny(api_.get("/api/me/chat-filters/orden")));
  const Json* orden = json::find(answer, "orden");
  // No stored order and an empty one are different results: null or a missing key gives none,
  // while [] gives a list with no elements. An answer that is not a map has already failed above.
  if (!orden || !orden->is_array()) co_return std::nullopt;
  std::vector<std::string> keys;
  keys.reserve(orden->size());
  // A key that is not text is converted and not dropped, so the result has as many elements as the
  // server's array.
  for (const Json& key : *orden) keys.push_back(textForm(key));
  co_return keys;
}

Task<Json> WorkspaceRepository::createChatFilter(std::string name, std::vector<std::string> memberIds) {
  Json body{{"name", std::move(name)}, {"memberIds", std::move(memberIds)}};
  co_return co_await expectMap(api_.post("/api/me/chat-filters", std::move(body)));
}

Task<Json> WorkspaceRepository::updateChatFilter(std::string filterId, std::string name,
                                                 std::vector<std::string> memberIds) {
  // Both keys go out every time, so a caller that only renames a filter must pass its current
  // members too; an empty list is sent as an empty array.
  Json body{{"name", std::move(name)}, {"memberIds", std::move(memberIds)}};
  co_return co_await expectMap(api_.patch(restPath("/api/me/chat-filters/{}", filterId), std::move(body)));
}

Task<> WorkspaceRepository::deleteChatFilter(std::string filterId) {
  co_await expectSuccess(api_.delete_(restPath("/api/me/chat-filters/{}", filterId)));
}

Task<> WorkspaceRepository::saveChatFilterOrder(std::vector<std::string> orden) {
  // The order is sent whole under the same key and path that fetchChatFilterOrder reads.
  Json body{{"orden", std::move(orden)}};
  co_await expectSuccess(api_.put("/api/me/chat-filters/orden", std::move(body)));
}

// External access links.

Task<std::vector<Json>> WorkspaceRepository::fetchChatLinks(std::string chatId) {
  // Sent on every call, as text, and not open to the caller's choice.
  QueryParameters query{{"asistentes", "1"}};
  co_return co_await expectMapList(api_.get(restPath("/api/chats/{}/links", chatId), std::move(query)));
}

Task<Json> WorkspaceRepository::createChatLink(std::string chatId, std::string label) {
  Json body{{"label", std::move(label)}};
  co_return co_await expectMap(api_.post(restPath("/api/chats/{}/links", chatId), std::move(body)));
}

Task<> WorkspaceRepository::revokeChatLink(std::string chatId, std::string linkId) {
  co_await expectSuccess(api_.delete_(restPath("/api/chats/{}/links/{}", chatId, linkId)));
}

Task<Json> WorkspaceRepository::createSoloLink(std::string label, std::string chatName) {
  Json body{{"label", std::move(label)}, {"chatName", std::move(chatName)}};
  co_return co_await expectMap(api_.post("/api/links", std::move(body)));
}

Task<Json> WorkspaceRepository::misEnlaces() { co_return co_await expectMap(api_.get("/api/links/mine")); }

Task<> WorkspaceRepository::revocarEnlace(std::string linkId) {
  co_await expectSuccess(api_.delete_(restPath("/api/links/{}", linkId)));
}

Task<> WorkspaceRepository::reasignarEnlace(std::string linkId, std::string chatId) {
  // `chatId` is the target of the move and goes in the body; the path below needs only the link's
  // id, so the chat id can be moved away first.
  Json body{{"chatId", std::move(chatId)}};
  co_await expectSuccess(api_.post(restPath("/api/links/{}/reasignar", linkId), std::move(body)));
}

Task<std::string> WorkspaceRepository::rotarEnlace(std::string linkId) {
  Json answer = co_await expectAny(api_.post(restPath("/api/links/{}/rotate", linkId), Json::object()));
  // The credential is the only result, so an answer without it is a failure. The check runs after
  // the server has answered, so an error here does not mean that the link was left unrotated.
  co_return answer::requireText(answer, "credential");
}

Task<> WorkspaceRepository::cancelarAcceso(std::string claimId) {
  // The id is that of a claim, not of a link, and has its own path under the links.
  co_await expectSuccess(api_.delete_(restPath("/api/links/claims/{}", claimId)));
}

// Stickers.

Task<std::vector<Json>> WorkspaceRepository::stickers() {
  co_return answer::mapElementsOfList(co_await expectAny(api_.get("/api/stickers")));
}

Task<> WorkspaceRepository::addSticker(std::string mediaUrl, std::optional<bool> favorito) {
  Json body{{"mediaUrl", std::move(mediaUrl)}};
  // The test is for presence, not for truth: false is sent as "favorite": false, and only a
  // missing value leaves the key out.
  if (favorito) body["favorite"] = *favorito;
  co_await expectSuccess(api_.post("/api/stickers", std::move(body)));
}

Task<> WorkspaceRepository::removeSticker(std::string mediaUrl) {
  // A sticker is named by its media path in the body of the DELETE, so restPath and its check for
  // an empty id play no part here.
  Json body{{"mediaUrl", std::move(mediaUrl)}};
  co_await expectSuccess(api_.delete_("/api/stickers", std::move(body)));
}

}  // namespace zavilo
