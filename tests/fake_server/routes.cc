#include "fake_server/routes.h"

#include <initializer_list>

namespace zavilo::fake {

void registerAllRoutes(FakeWorkspaceServer& server) {
  registerAuthRoutes(server);
  for (auto area : {registerChatRoutes, registerTaskRoutes, registerProfileRoutes, registerOverviewRoutes,
                    registerBoardRoutes, registerAgentRoutes, registerUploadRoutes})
    area(server);
}

}  // namespace zavilo::fake
