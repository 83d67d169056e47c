/*
 * Registers the areas of the fake server one after another, then the realtime frames; where two
 * areas add the same method and pattern, the later one answers.
 */
#include "fake_server/routes.h"

#include <initializer_list>

#include "fake_server/realtime_events.h"

namespace zavilo::fake {

void registerAllRoutes(FakeWorkspaceServer& server) {
  registerAuthRoutes(server);
  for (auto area : {registerChatRoutes, registerTaskRoutes, registerGroupBoardRoutes, registerProfileRoutes,
                    registerOverviewRoutes, registerBoardRoutes, registerAgentRoutes, registerUploadRoutes,
                    registerMediaRoutes, registerTileRoutes})
    area(server);
  registerRealtimeFrames(server);
}

}  // namespace zavilo::fake
