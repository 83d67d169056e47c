#pragma once
// Registration of the fake server's routes, one function per area, each in
// its own file. `registerAllRoutes` calls them all.

namespace zavilo::fake {

class FakeWorkspaceServer;

// Invitations, activation, device pairing and logout.
void registerAuthRoutes(FakeWorkspaceServer& server);

void registerAllRoutes(FakeWorkspaceServer& server);

}  // namespace zavilo::fake
