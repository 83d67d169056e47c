// A burst of realtime frames applied by a connected workspace without
// screens: each frame is parsed and applied by the controller, as it arrives
// from the socket, and the local store (SQLite in a temp file) has written
// what the frames changed. Beside it, its floor: the same frames parsed with
// the JSON library and their rows written in one SQLite transaction.
//
// Targets: 1,000 "message.new" frames across 50 chats, and 1,000 receipt
// frames, each burst at most 2 times its floor ("veces_el_suelo"). Each chat
// holds 100 messages, half of them mine; the socket is a stand-in.

#include <cstdint>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
#include "support/suelo.h"

namespace zavilo {
namespace {

constexpr int kChats = 50;
constexpr int kFrames = 1000;
constexpr int kHeldPerChat = 100;
constexpr std::int64_t kStartMs = 1'700'000'000'000;

// A session that keeps nothing: the burst never reaches the server.
class NoStorage : public TokenStorage {
 public:
  Task<std::optional<std::string>> read(std::string) override { co_return std::nullopt; }
  Task<> write(std::string, std::string) override { co_return; }
  Task<> deleteAll() override { co_return; }
};

// The socket: accepted at once, frames handed in by the benchmark.
struct BurstChannel : WebSocketChannel {
  Events events;
  void open(Events e) override { events = std::move(e); }
  void sendText(std::string_view) override {}
  void close(int) override {}
};

std::string chatId(int i) { return "c" + std::to_string(i); }

Json message(const std::string& id, std::int64_t at, bool mine) {
  return Json{{"id", id},
              {"sender", mine ? "Ana Torres" : "Lucía Fernández"},
              {"senderId", mine ? "u-ana" : "u-lucia"},
              {"text", "Te paso el informe del cliente antes de la reunión de mañana"},
              {"type", "user"},
              {"time", "10:42"},
              {"createdAtMs", at},
              {"isMe", mine},
              {"status", mine ? "sent" : "read"}};
}

std::string frame(const char* type, const std::string& chat, Json payload) {
  return json::dump(Json{{"type", type}, {"chatId", chat}, {"payload", std::move(payload)}});
}

void waitFor(Task<> task) {
  while (!task.isDone()) g_main_context_iteration(nullptr, TRUE);
}

// A connected controller holding 50 chats of 100 messages each, over a
// fresh local store.
class Workspace {
 public:
  Workspace()
      : session_(std::make_unique<NoStorage>()),
        api_(session_),
        repository_(std::make_shared<WorkspaceRepository>(api_)),
        file_(std::filesystem::temp_directory_path() / ("zavilo_bench_burst_" + std::to_string(getpid()) + ".db")),
        store_(std::make_shared<SqliteLocalStore>(file_)) {
    ApiConfig::useBaseUrlForTesting("http://127.0.0.1:9");
    // The unreachable server's failures are expected here.
    setDebugLogSink([](std::string_view) {});
    WorkspaceController::Opciones opciones;
    opciones.repository = repository_;
    opciones.localStore = store_;
    opciones.crearCliente = [this](const std::string& uri) {
      WebSocketClient::Options options;
      options.connector = [this](const std::string&) {
        auto channel = std::make_unique<BurstChannel>();
        channel_ = channel.get();
        return channel;
      };
      return std::make_unique<WebSocketClient>(uri, std::move(options));
    };
    controller_ = std::make_unique<WorkspaceController>(std::move(opciones));
    removeFile();
    waitFor(store_->init());
    bool loaded = false;
    auto load = [&]() -> Task<> {
      co_await controller_->loadFromBackend();
      loaded = true;
    };
    spawn(load(), "[bench] ");
    while (!loaded) g_main_context_iteration(nullptr, TRUE);
    channel_->events.accepted();
    for (int c = 0; c < kChats; ++c) {
      deliver(frame("chat.updated", chatId(c),
                    Json{{"id", chatId(c)}, {"name", "Chat " + std::to_string(c)}, {"isGroup", c % 3 == 0},
                         {"unreadCount", 0}, {"lastMessageAtMs", kStartMs}, {"memberIds", {"u-ana", "u-lucia"}}}));
      for (int m = 0; m < kHeldPerChat; ++m) {
        deliver(frame("message.new", chatId(c),
                      message("h" + std::to_string(c) + "-" + std::to_string(m), kStartMs + m, m % 2 == 0)));
      }
    }
    written();
  }
  ~Workspace() {
    controller_->dispose();
    controller_.reset();
    store_.reset();
    removeFile();
    setDebugLogSink(nullptr);
  }

  void deliver(const std::string& text) { channel_->events.text(text); }
  // Once the turn the frames came in is over (the work the workspace puts
  // off to the turn's end is started) and the store has written everything
  // started before: its operations run in the order they were started.
  void written() {
    g_main_context_iteration(nullptr, FALSE);
    waitFor([](std::shared_ptr<SqliteLocalStore> store) -> Task<> { co_await store->isHistorySynced("-"); }(store_));
  }
  WorkspaceController& controller() { return *controller_; }

 private:
  void removeFile() {
    for (const char* tail : {"", "-wal", "-shm"}) std::filesystem::remove(file_.string() + tail);
  }

  SessionStore session_;
  ApiClient api_;
  std::shared_ptr<WorkspaceRepository> repository_;
  std::filesystem::path file_;
  std::shared_ptr<SqliteLocalStore> store_;
  BurstChannel* channel_ = nullptr;
  std::unique_ptr<WorkspaceController> controller_;
};

std::vector<std::string> newMessageFrames(int round) {
  std::vector<std::string> frames;
  for (int i = 0; i < kFrames; ++i) {
    const int chat = i % kChats;
    const std::string id = "n" + std::to_string(round) + "-" + std::to_string(i);
    frames.push_back(frame("message.new", chatId(chat), message(id, kStartMs + 10'000 + round * kFrames + i, false)));
  }
  return frames;
}

// Receipts of the chats' recent messages of mine, as the members read them:
// round r names three of my messages r messages back, alternately
// delivered and read, so every frame raises at least one status.
std::vector<std::string> receiptFrames() {
  std::vector<std::string> frames;
  for (int i = 0; i < kFrames; ++i) {
    const int chat = i % kChats;
    const int round = i / kChats;
    const int newest = kHeldPerChat - 2 - 2 * round;  // my messages have even numbers
    Json ids = Json::array();
    for (int m = newest; m > newest - 6; m -= 2) ids.push_back("h" + std::to_string(chat) + "-" + std::to_string(m));
    frames.push_back(frame(round % 2 ? "message.read" : "message.delivered", chatId(chat), Json{{"messageIds", ids}}));
  }
  return frames;
}

// Each round: a fresh workspace, the burst applied and written (the time
// reported), then the floor of the same frames.
void burst(benchmark::State& state, const std::function<std::vector<std::string>(int round)>& frames) {
  bench::ComparacionConSuelo comparacion;
  int round = 0;
  for (auto _ : state) {
    Workspace workspace;
    const std::vector<std::string> texts = frames(round++);
    const double ms = bench::msDe([&] {
      for (const std::string& text : texts) workspace.deliver(text);
      workspace.written();
    });
    state.SetIterationTime(ms / 1000);
    comparacion.medido(ms);
    comparacion.suelo(bench::sueloDeRafaga(texts));
  }
  state.counters["per_frame"] =
      benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  comparacion.informar(state);
}

void BM_MessageNewBurst(benchmark::State& state) { burst(state, newMessageFrames); }
BENCHMARK(BM_MessageNewBurst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReceiptBurst(benchmark::State& state) {
  burst(state, [](int) { return receiptFrames(); });
}
BENCHMARK(BM_ReceiptBurst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace zavilo
