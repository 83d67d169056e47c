// The start-up end to end: the real repository over loopback to the fake
// server and the SQLite cache in a temp file. A first start fills the empty
// cache from the server; a second start on the same cache, with the server
// gone, shows the same chats and the same messages of the active chat.

#include <gtest/gtest.h>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "core/runtime/debug_log.h"
#include "fake_server/fake_workspace_server.h"
#include "features/workspace/data/local/sqlite_local_store.h"
#include "features/workspace/data/workspace_repository.h"
#include "support/main_loop_pump.h"
#include "support/manual_clock.h"
#include "support/memory_token_storage.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"
#include "unit/controller/sockets_de_prueba.h"

namespace zavilo::testing {
namespace {

struct LoQueSeVe {
  std::vector<std::string> chats;
  std::string activo;
  std::vector<std::string> mensajes;
};

class ArranqueTest : public ::testing::Test {
 protected:
  ArranqueTest() : baseOriginal_(ApiConfig::baseUrl()) {
    server_->start();
    ApiConfig::useBaseUrlForTesting(server_->baseUrl());
    setDebugLogSink([](std::string_view) {});
    std::string token = server_->workspace().issueToken(fake::FakeWorkspace::kMainUserId);
    auto guardar = watch(session_.save(token, fake::FakeWorkspace::kMainUserId));
    EXPECT_TRUE(pumpUntil([&] { return guardar->done; }));
  }
  ~ArranqueTest() override {
    setDebugLogSink(nullptr);
    ApiConfig::useBaseUrlForTesting(baseOriginal_);
  }

  // Starts a controller on the cache file and waits until the active chat's
  // messages are in memory; answers what the screens would show.
  LoQueSeVe arrancar(std::size_t mensajesEsperados = 1) {
    auto store = std::make_shared<SqliteLocalStore>(dir_ / "zavilo_local.db");
    std::weak_ptr<SqliteLocalStore> storeQueQueda = store;
    WorkspaceController::Opciones opciones;
    opciones.repository = repository_;
    opciones.deviceToken = *session_.token();
    opciones.localStore = store;
    opciones.clock = &clock_;
    SocketsDePrueba sockets(clock_);
    opciones.crearCliente = sockets.fabrica();
    auto controller = std::make_unique<WorkspaceController>(std::move(opciones));

    auto carga = watch(controller->loadFromBackend());
    EXPECT_TRUE(pumpUntil([&] {
      return carga->done && json::list(controller->activeChat(), "messages").size() >= mensajesEsperados;
    }));
    EXPECT_EQ(controller->loadError, std::nullopt);
    EXPECT_TRUE(sockets.abierto());

    LoQueSeVe visto;
    for (const Json* chat : controller->chatsEnOrden()) visto.chats.push_back((*chat)["id"]);
    visto.activo = controller->activeChatId;
    for (const Json& message : json::list(controller->activeChat(), "messages")) visto.mensajes.push_back(message["id"]);

    // The cache runs its operations in order: once this read is back, every
    // write this start-up made is on disk.
    auto leidos = watch(store->loadChats());
    EXPECT_TRUE(pumpUntil([&] { return leidos->done; }));
    controller.reset();
    store.reset();
    EXPECT_TRUE(pumpUntil([&] { return storeQueQueda.expired(); }));
    return visto;
  }

  TempDir dir_;
  std::string baseOriginal_;
  ManualClock clock_;
  std::unique_ptr<fake::FakeWorkspaceServer> server_ = std::make_unique<fake::FakeWorkspaceServer>(clock_);
  SessionStore session_{std::make_unique<MemoryTokenStorage>()};
  ApiClient api_{session_, clock_};
  std::shared_ptr<WorkspaceRepository> repository_ = std::make_shared<WorkspaceRepository>(api_, clock_);
};

TEST_F(ArranqueTest, ASecondStartWithTheServerGoneShowsWhatTheFirstLoaded) {
  LoQueSeVe primero = arrancar();
  ASSERT_FALSE(primero.chats.empty());
  ASSERT_FALSE(primero.mensajes.empty());

  server_.reset();
  LoQueSeVe segundo = arrancar(primero.mensajes.size());
  EXPECT_EQ(segundo.chats, primero.chats);
  EXPECT_EQ(segundo.activo, primero.activo);
  EXPECT_EQ(segundo.mensajes, primero.mensajes);
}

}  // namespace
}  // namespace zavilo::testing
