#pragma once
// Registration of the fake server's routes, one function per area, each in
// its own file. `registerAllRoutes` calls them all.

namespace zavilo::fake {

class FakeWorkspaceServer;

// Invitations, activation, device pairing and logout.
void registerAuthRoutes(FakeWorkspaceServer& server);
// The workspace's REST areas: chats and messages, tasks, the columns of a
// group's board by state, profile and directory, the overview, the personal
// board, agents, uploads.
void registerChatRoutes(FakeWorkspaceServer& server);
void registerTaskRoutes(FakeWorkspaceServer& server);
void registerGroupBoardRoutes(FakeWorkspaceServer& server);
void registerProfileRoutes(FakeWorkspaceServer& server);
void registerOverviewRoutes(FakeWorkspaceServer& server);
void registerBoardRoutes(FakeWorkspaceServer& server);
void registerAgentRoutes(FakeWorkspaceServer& server);
void registerUploadRoutes(FakeWorkspaceServer& server);
// Media files, preview pictures and link previews (media_routes.cc).
void registerMediaRoutes(FakeWorkspaceServer& server);
// Stand-in map tiles at zoom 16 (tile_routes.cc).
void registerTileRoutes(FakeWorkspaceServer& server);

void registerAllRoutes(FakeWorkspaceServer& server);

}  // namespace zavilo::fake
