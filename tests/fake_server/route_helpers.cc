/*
 * Finds chats, messages, tasks and checklist items by walking the workspace's own maps, and
 * rebuilds stored maps for one viewer. The lookups return pointers into the stored containers, so
 * a handler edits the data in place and must not keep the pointer once that container grows or
 * shrinks. The viewer functions take their map by value and return the changed copy; chatSeenBy
 * goes through messageSeenBy, so both agree on whose message it is.
 */
#include "fake_server/route_helpers.h"

#include <algorithm>

namespace zavilo::fake {

// A route without {chatId}, a chat that is not found and a caller outside `memberIds` all end in
// the same null.
Json* memberChat(FakeWorkspace& workspace, const FakeRequest& request) {
  auto id = request.params.find("chatId");
  if (id == request.params.end()) return nullptr;
  Json* chat = workspace.chat(id->second);
  return chat && isMemberOf(*chat, request.userId) ? chat : nullptr;
}

Json* messageIn(FakeWorkspace& workspace, const std::string& chatId, const std::string& messageId) {
  // find() and not [], which would add an empty list for an unknown chat.
  auto found = workspace.messages.find(chatId);
  if (found == workspace.messages.end()) return nullptr;
  for (Json& message : found->second) {
    if (json::text(message, "id") == messageId) return &message;
  }
  return nullptr;
}

Json* milestone(FakeWorkspace& workspace, const std::string& id, Json** chat) {
  for (Json& candidate : workspace.chats) {
    // Checked first because [] on a stored chat without "milestones" would insert a null there.
    if (!candidate.contains("milestones")) continue;
    for (Json& task : candidate["milestones"]) {
      if (json::text(task, "id") != id) continue;
      if (chat) *chat = &candidate;
      return &task;
    }
  }
  return nullptr;
}

Json* checklistItem(FakeWorkspace& workspace, const std::string& id, Json** task) {
  for (Json& chat : workspace.chats) {
    if (!chat.contains("milestones")) continue;
    for (Json& candidate : chat["milestones"]) {
      if (!candidate.contains("checklist")) continue;
      for (Json& item : candidate["checklist"]) {
        if (json::text(item, "id") != id) continue;
        if (task) *task = &candidate;
        return &item;
      }
    }
  }
  return nullptr;
}

// Reads `memberIds`, while isAdminOf reads `members`; a change of membership has to touch both
// lists.
bool isMemberOf(const Json& chat, const std::string& userId) {
  for (const std::string& id : json::textList(chat, "memberIds")) {
    if (id == userId) return true;
  }
  return false;
}

bool isAdminOf(const Json& chat, const std::string& userId) {
  for (const Json& member : json::list(chat, "members")) {
    if (json::text(member, "id") == userId) return json::flag(member, "isAdmin");
  }
  return false;
}

Json memberMap(const FakeWorkspace& workspace, const std::string& userId, bool admin) {
  const FakeUser* user = workspace.user(userId);
  return Json{{"id", userId}, {"name", user ? user->name : userId}, {"isAdmin", admin}};
}

FakeResponse notFound(const std::string& what) { return FakeResponse::error(404, "No existe " + what); }

namespace {

bool lists(const Json& people, const std::string& userId) {
  if (!people.is_array()) return false;
  return std::any_of(people.begin(), people.end(),
                     [&](const Json& person) { return json::text(person, "userId") == userId; });
}

// The person's own choices, read back from who chose what; left as stored
// where the lists are not kept (hidden voters).
void ownChoices(Json& message, const std::string& userId) {
  if (Json* poll = message.contains("poll") && message["poll"].is_object() ? &message["poll"] : nullptr) {
    Json mine = Json::array();
    // Tells "did not vote" from "voters not kept". With one voters list present, `myVotes` is
    // replaced, even by an empty array; with none, the stored value stays.
    bool known = false;
    for (const Json& option : json::list(*poll, "options")) {
      const Json* voters = json::find(option, "voters");
      if (!voters || !voters->is_array()) continue;
      known = true;
      if (lists(*voters, userId)) mine.push_back(option.value("id", Json()));
    }
    if (known) (*poll)["myVotes"] = mine;
  }
  if (message.contains("event") && message["event"].is_object() && message["event"].contains("attendance") &&
      message["event"]["attendance"].is_object()) {
    Json& attendance = message["event"]["attendance"];
    Json mine;
    // Someone in none of the three lists, pending people included, gets a null `mine`; in several,
    // the last one listed here wins.
    for (const auto& [list, code] : {std::pair{"going", "yes"}, {"notGoing", "no"}, {"maybe", "maybe"}}) {
      if (lists(attendance.value(list, Json()), userId)) mine = code;
    }
    attendance["mine"] = mine;
  }
  const Json& groups = json::list(message, "reactions");
  // all_of is true for an empty list, so without the first test a message with no reactions would
  // gain a null `myReaction`. One group lacking `userIds` leaves the stored value alone.
  if (!groups.empty() && std::all_of(groups.begin(), groups.end(), [](const Json& g) { return g.contains("userIds"); })) {
    Json mine;
    for (const Json& group : groups) {
      if (std::ranges::count(json::textList(group, "userIds"), userId)) mine = group.value("emoji", Json());
    }
    message["myReaction"] = mine;
  }
}

}  // namespace

Json messageSeenBy(Json message, const std::string& userId) {
  const bool mine = json::text(message, "senderId") == userId;
  message["isMe"] = mine;
  if (!mine) message.erase("status");
  ownChoices(message, userId);
  return message;
}

Json chatSeenBy(Json chat, const std::vector<Json>& messages, const std::string& userId) {
  const std::string lastId = json::text(chat, "lastMessageId");
  auto last = std::find_if(messages.rbegin(), messages.rend(),
                           [&](const Json& message) { return json::text(message, "id") == lastId; });
  // Without a last id, or when no stored message has it, the chat goes back unchanged.
  if (lastId.empty() || last == messages.rend()) return chat;
  const Json seen = messageSeenBy(*last, userId);
  chat["lastMessageIsMine"] = seen["isMe"];
  if (json::flag(seen, "isMe")) chat["lastMessageStatus"] = seen.value("status", Json());
  else chat.erase("lastMessageStatus");
  return chat;
}

}  // namespace zavilo::fake
