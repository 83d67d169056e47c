// The start-up of the workspace from a warm cache: 500 chats, and 200
// messages in the active chat. Measured from `loadFromBackend` to the first
// notification with the cached chats in memory, as the workspace view sees
// it: the SQLite file opened, the chats read on the store's worker and
// sorted, the contacts and wallpapers read. The server is unreachable, so
// nothing of the server phase overlaps. Beside it, its floor (support/suelo.h):
// the same file opened and its chats read and parsed; "veces_el_suelo" is the
// median's ratio to it.
//
// Target: under 30 ms.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>
#include <glib.h>
#include <unistd.h>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "core/runtime/debug_log.h"
#include "features/workspace/data/local/sqlite_local_store.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "support/cache_caliente.h"
#include "support/suelo.h"

namespace zavilo {
namespace {

using bench::kChats;
using bench::waitFor;

// A session without a device token: nothing here is stored.
class NoTokenStorage : public TokenStorage {
 public:
  Task<std::optional<std::string>> read(std::string) override { co_return std::nullopt; }
  Task<> write(std::string, std::string) override { co_return; }
  Task<> deleteAll() override { co_return; }
};

std::filesystem::path warmCache() {
  auto file = std::filesystem::temp_directory_path() / ("zavilo_bench_startup_" + std::to_string(getpid()) + ".db");
  bench::seedWarmCache(file);
  return file;
}

void BM_StartupFromWarmCache(benchmark::State& state) {
  const auto file = warmCache();
  // The unreachable server's failures are expected here.
  setDebugLogSink([](std::string_view) {});
  ApiConfig::useBaseUrlForTesting("http://127.0.0.1:9");
  SessionStore session(std::make_unique<NoTokenStorage>());
  ApiClient api(session);
  auto repository = std::make_shared<WorkspaceRepository>(api);

  bench::ComparacionConSuelo comparacion;
  for (auto _ : state) {
    const auto inicio = bench::RelojDeSuelo::now();
    WorkspaceController::Opciones opciones;
    opciones.repository = repository;
    auto store = std::make_shared<SqliteLocalStore>(file);
    std::weak_ptr<SqliteLocalStore> storeLeft = store;
    opciones.localStore = std::move(store);
    auto controller = std::make_unique<WorkspaceController>(std::move(opciones));
    bool shown = false;
    ScopedConnection listening =
        controller->addListener([&] { shown = shown || controller->chatsEnOrden().size() == kChats; });
    auto loading = controller->loadFromBackend();
    while (!shown) g_main_context_iteration(nullptr, TRUE);

    state.PauseTiming();
    comparacion.medido(bench::msDesdeInicio(inicio));
    listening.disconnect();
    controller->dispose();
    controller.reset();
    // The next start-up opens the file again: the reads and requests of this
    // one end first, and the last of them closes the database.
    waitFor(std::move(loading));
    while (!storeLeft.expired()) g_main_context_iteration(nullptr, TRUE);
    comparacion.suelo(bench::sueloDeLectura(file, "SELECT data FROM chats ORDER BY last_message_at DESC"));
    state.ResumeTiming();
  }
  comparacion.informar(state);
  setDebugLogSink(nullptr);
  std::filesystem::remove(file);
}
BENCHMARK(BM_StartupFromWarmCache)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zavilo
