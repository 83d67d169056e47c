#pragma once
// A connected controller over a repository whose answers the test decides,
// a manual clock, scripted sockets and, by default, the store that keeps
// nothing. The overview reads that do not go through the fake repository
// reach a fake server on loopback, never the real one.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "core/runtime/debug_log.h"
#include "fake_server/fake_workspace_server.h"
#include "support/main_loop_pump.h"
#include "support/fake_elector_de_imagenes.h"
#include "support/fake_fabrica_de_stickers.h"
#include "support/manual_clock.h"
#include "support/memory_token_storage.h"
#include "support/task_outcome.h"
#include "unit/controller/controller_access.h"
#include "unit/controller/fake_repository.h"
#include "unit/controller/sockets_de_prueba.h"

namespace zavilo::testing {

class ControllerFixture : public ::testing::Test {
 protected:
  using Access = WorkspaceControllerTestAccess;

  ControllerFixture() : baseOriginal_(ApiConfig::baseUrl()) {
    server_.start();
    ApiConfig::useBaseUrlForTesting(server_.baseUrl());
    setDebugLogSink([this](std::string_view line) { lineas_.emplace_back(line); });
  }
  ~ControllerFixture() override {
    controller_.reset();
    setDebugLogSink(nullptr);
    ApiConfig::useBaseUrlForTesting(baseOriginal_);
  }

  WorkspaceController& crear(std::shared_ptr<LocalStore> store = nullptr) {
    WorkspaceController::Opciones opciones;
    opciones.repository = repo_;
    opciones.deviceToken = "token-de-prueba";
    opciones.localStore = std::move(store);
    opciones.clock = &clock_;
    opciones.crearCliente = sockets_.fabrica();
    opciones.elector = elector_;
    opciones.fabricaDeStickers = fabrica_;
    controller_ = std::make_unique<WorkspaceController>(std::move(opciones));
    escucha_ = controller_->addListener([this] { ++avisos_; });
    return *controller_;
  }

  // Runs an operation of the controller to its end, turning the main loop
  // for what really goes through threads or sockets.
  template <typename T>
  std::shared_ptr<Outcome<T>> terminar(Task<T> task) {
    auto outcome = watch(std::move(task));
    EXPECT_TRUE(pumpUntil([&] { return outcome->done; }));
    return outcome;
  }

  std::vector<std::string> idsVisibles() const {
    std::vector<std::string> ids;
    for (const Json* chat : controller_->chatsEnOrden()) ids.push_back((*chat)["id"].get<std::string>());
    return ids;
  }

  std::string baseOriginal_;
  ManualClock clock_;
  fake::FakeWorkspaceServer server_{clock_};
  SessionStore session_{std::make_unique<MemoryTokenStorage>()};
  ApiClient api_{session_, clock_};
  std::shared_ptr<FakeRepository> repo_ = std::make_shared<FakeRepository>(api_);
  SocketsDePrueba sockets_{clock_};
  std::shared_ptr<FakeElectorDeImagenes> elector_ = std::make_shared<FakeElectorDeImagenes>();
  std::shared_ptr<FakeFabricaDeStickers> fabrica_ = std::make_shared<FakeFabricaDeStickers>();
  std::unique_ptr<WorkspaceController> controller_;
  ScopedConnection escucha_;
  int avisos_ = 0;
  std::vector<std::string> lineas_;
};

}  // namespace zavilo::testing
