#pragma once
// Small lookups shared by the route files of the workspace areas: chats,
// messages and tasks by id, in the seeded workspace's own maps.

#include <string>
#include <vector>

#include "fake_server/fake_workspace.h"
#include "fake_server/route_table.h"

namespace zavilo::fake {

// The upload limit the server's policies announce and "/api/upload" keeps.
inline constexpr std::int64_t kFakeMaxUploadBytes = 100LL * 1024 * 1024;

// The chat of the path's {chatId} when the caller is one of its members.
Json* memberChat(FakeWorkspace& workspace, const FakeRequest& request);
// The message with that id in the chat, or null.
Json* messageIn(FakeWorkspace& workspace, const std::string& chatId, const std::string& messageId);
// The task with that id in any chat, with the chat it is in, or null.
Json* milestone(FakeWorkspace& workspace, const std::string& id, Json** chat = nullptr);
// The checklist item with that id in any task, with its task, or null.
Json* checklistItem(FakeWorkspace& workspace, const std::string& id, Json** task = nullptr);

bool isMemberOf(const Json& chat, const std::string& userId);
bool isAdminOf(const Json& chat, const std::string& userId);
// {"id", "name", "isAdmin"} of a known user.
Json memberMap(const FakeWorkspace& workspace, const std::string& userId, bool admin);

// A message as `userId` sees it: "isMe", their own vote, answer and reaction
// are theirs to know, and only the sender sees its delivery status. The
// stored maps are the main user's view.
Json messageSeenBy(Json message, const std::string& userId);
// A chat map as `userId` sees it: whether the last message is theirs (and its
// status only then), from the chat's stored messages.
Json chatSeenBy(Json chat, const std::vector<Json>& messages, const std::string& userId);

// "No existe ..." with 404.
FakeResponse notFound(const std::string& what);

}  // namespace zavilo::fake
