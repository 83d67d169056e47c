// Sending 1,000 texts to one chat with the server answering at once. Timed
// is what the client does per text on the main loop: the pending copy in
// the chat, the cache write handed to the store's worker, the place in the
// chat's send queue, the envelope encoded and written to the socket, and
// the confirmation timer armed. The server's side (reading each frame and
// echoing it, which confirms the copy) runs between the timed batches.
//
// Target: under 50 µs per text.

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>
#include <glib.h>
#include <unistd.h>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "core/network/web_socket_channel.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/main_loop.h"
#include "features/workspace/data/local/sqlite_local_store.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {
namespace {

constexpr int kTexts = 1000;
constexpr const char* kChatId = "chat-obra";

class NoTokenStorage : public TokenStorage {
 public:
  Task<std::optional<std::string>> read(std::string) override { co_return std::nullopt; }
  Task<> write(std::string, std::string) override { co_return; }
  Task<> deleteAll() override { co_return; }
};

void waitFor(Task<> task) {
  while (!task.isDone()) g_main_context_iteration(nullptr, TRUE);
}

// The server's end of the realtime socket: it accepts at once, keeps what
// the client writes, and echoes each send as its confirmation when asked.
class ServidorInmediato {
 public:
  ChannelConnector conector() {
    return [this](const std::string&) { return std::make_unique<Canal>(*this); };
  }

  // Answers every send written so far.
  void responder() {
    while (!escritos_.empty()) {
      auto sobre = json::parse(escritos_.front());
      escritos_.pop_front();
      if (!sobre || json::text(*sobre, "type") != "message.send") continue;
      Json mensaje = json::map(*sobre, "payload");
      mensaje["id"] = "s-" + std::to_string(++servidos_);
      mensaje["isMe"] = true;
      mensaje["status"] = "sent";
      mensaje["createdAtMs"] = 1'700'000'000'000 + servidos_;
      const Json eco{{"type", "message.new"},
                     {"chatId", (*sobre)["chatId"]},
                     {"clientTempId", (*sobre)["clientTempId"]},
                     {"payload", std::move(mensaje)}};
      if (eventos_.text) eventos_.text(json::dump(eco));
    }
  }

 private:
  class Canal : public WebSocketChannel {
   public:
    explicit Canal(ServidorInmediato& servidor) : servidor_(servidor) {}
    void open(Events events) override {
      servidor_.eventos_ = std::move(events);
      postToMainLoop([accepted = servidor_.eventos_.accepted] { accepted(); });
    }
    void sendText(std::string_view text) override { servidor_.escritos_.emplace_back(text); }
    void close(int) override { servidor_.eventos_ = {}; }

   private:
    ServidorInmediato& servidor_;
  };

  WebSocketChannel::Events eventos_;
  std::deque<std::string> escritos_;
  std::int64_t servidos_ = 0;
};

// A cache that holds the one chat, already opened.
std::shared_ptr<SqliteLocalStore> cacheConUnChat(const std::filesystem::path& file) {
  std::filesystem::remove(file);
  auto store = std::make_shared<SqliteLocalStore>(file);
  waitFor(store->init());
  waitFor(store->upsertChat(Json{{"id", kChatId},
                                {"name", "Equipo de obra"},
                                {"isGroup", true},
                                {"lastMessage", "Mañana paso por la obra"},
                                {"lastMessageAtMs", 1'700'000'000'000},
                                {"milestones", Json::array()},
                                {"labels", Json::array()}}));
  return store;
}

void BM_SendTextsToOneChat(benchmark::State& state) {
  // The REST server is unreachable: the cached chat is all there is.
  setDebugLogSink([](std::string_view) {});
  const auto file =
      std::filesystem::temp_directory_path() / ("zavilo_bench_send_" + std::to_string(getpid()) + ".db");
  ApiConfig::useBaseUrlForTesting("http://127.0.0.1:9");
  SessionStore session(std::make_unique<NoTokenStorage>());
  ApiClient api(session);
  auto repository = std::make_shared<WorkspaceRepository>(api);
  ServidorInmediato servidor;

  WorkspaceController::Opciones opciones;
  opciones.repository = repository;
  opciones.deviceToken = "token";
  auto store = cacheConUnChat(file);
  const std::weak_ptr<SqliteLocalStore> storeLeft = store;
  opciones.localStore = std::move(store);
  opciones.crearCliente = [&servidor](const std::string& uri) {
    WebSocketClient::Options options;
    options.connector = servidor.conector();
    return std::make_unique<WebSocketClient>(uri, std::move(options));
  };
  auto controller = std::make_unique<WorkspaceController>(std::move(opciones));
  waitFor(controller->loadFromBackend());
  while (!controller->isConnected) g_main_context_iteration(nullptr, TRUE);
  controller->openChat(kChatId);

  const std::string texto = "Mañana paso por la obra a revisar el encofrado del segundo piso";
  for (auto _ : state) {
    for (int i = 0; i < kTexts; ++i) controller->envio().sendMessage(texto);
    state.PauseTiming();
    servidor.responder();
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
  state.counters["us_per_text"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kTexts),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  controller->dispose();
  controller.reset();
  // The benchmark runs this function more than once: the cache's last
  // writes end and its file closes before the next run opens it again.
  while (!storeLeft.expired()) g_main_context_iteration(nullptr, TRUE);
  setDebugLogSink(nullptr);
  std::filesystem::remove(file);
}
BENCHMARK(BM_SendTextsToOneChat)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zavilo
