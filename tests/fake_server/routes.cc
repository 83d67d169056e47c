#include "fake_server/routes.h"

namespace zavilo::fake {

void registerAllRoutes(FakeWorkspaceServer& server) { registerAuthRoutes(server); }

}  // namespace zavilo::fake
