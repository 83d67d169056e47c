#pragma once
// A workspace on the fake server, as the tests of the controller's users see
// it: the server on loopback (its seed, routes and fault knobs), a session on
// it, the REST client and repository, all timed by one manual clock, and the
// API base URL pointed at the server for the fixture's life.

#include <memory>
#include <string>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "fake_server/fake_workspace_server.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "support/main_loop_pump.h"
#include "support/manual_clock.h"
#include "support/memory_token_storage.h"
#include "support/task_outcome.h"

namespace zavilo::testing {

// The workspace on the server, a base of the fixtures that need one.
class EspacioEnServidor {
 public:
  EspacioEnServidor() {
    server.start();
    ApiConfig::useBaseUrlForTesting(server.baseUrl());
    token = server.workspace().issueToken(fake::FakeWorkspace::kMainUserId);
    auto guardar = watch(session.save(token, fake::FakeWorkspace::kMainUserId));
    pumpUntil([&] { return guardar->done; });
  }
  ~EspacioEnServidor() { ApiConfig::useBaseUrlForTesting(baseOriginal_); }
  EspacioEnServidor(const EspacioEnServidor&) = delete;
  EspacioEnServidor& operator=(const EspacioEnServidor&) = delete;

  // What a controller on this server is built with: the repository, the
  // device token and the manual clock; the caller adds the rest.
  WorkspaceController::Opciones opcionesDeController() {
    WorkspaceController::Opciones opciones;
    opciones.repository = repository;
    opciones.deviceToken = token;
    opciones.clock = &clock;
    return opciones;
  }

  ManualClock clock;
  fake::FakeWorkspaceServer server{clock};
  std::string token;
  SessionStore session{std::make_unique<MemoryTokenStorage>()};
  ApiClient api{session, clock};
  std::shared_ptr<WorkspaceRepository> repository = std::make_shared<WorkspaceRepository>(api, clock);

 private:
  std::string baseOriginal_ = ApiConfig::baseUrl();
};

}  // namespace zavilo::testing
