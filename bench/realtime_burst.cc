// A burst of realtime frames applied by a connected workspace without
// screens: each frame is parsed and applied by the controller, as it arrives
// from the socket.
//
// Targets: 1,000 "message.new" frames across 50 chats under 15 ms in all
// (15 µs per frame); 1,000 receipt frames under 5 ms. Each chat holds 100
// messages, half of them mine; the socket is a stand-in, the store keeps
// nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glib.h>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "features/workspace/data/local/noop_local_store.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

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

// A connected controller holding 50 chats of 100 messages each, with the
// frames of the burst prepared.
class Workspace {
 public:
  Workspace() : session_(std::make_unique<NoStorage>()), api_(session_), repository_(std::make_shared<WorkspaceRepository>(api_)) {
    ApiConfig::useBaseUrlForTesting("http://127.0.0.1:9");
    WorkspaceController::Opciones opciones;
    opciones.repository = repository_;
    opciones.localStore = std::make_shared<NoopLocalStore>();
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
  }

  void deliver(const std::string& text) { channel_->events.text(text); }
  WorkspaceController& controller() { return *controller_; }

 private:
  SessionStore session_;
  ApiClient api_;
  std::shared_ptr<WorkspaceRepository> repository_;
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

void BM_MessageNewBurst(benchmark::State& state) {
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Workspace workspace;
    const std::vector<std::string> frames = newMessageFrames(round++);
    state.ResumeTiming();
    for (const std::string& text : frames) workspace.deliver(text);
  }
  state.counters["per_frame"] =
      benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MessageNewBurst)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ReceiptBurst(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Workspace workspace;
    const std::vector<std::string> frames = receiptFrames();
    state.ResumeTiming();
    for (const std::string& text : frames) workspace.deliver(text);
  }
  state.counters["per_frame"] =
      benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReceiptBurst)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace zavilo
