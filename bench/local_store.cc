// The local cache at the size of a busy workspace: 200,000 messages across
// 500 chats. Each operation goes through the store's public API, worker hop
// and main-loop return included, as the controller sees it.
//
// Targets: bulk insert under 6 µs per message, the newest page of 100 under
// 1 ms, the chat list of 500 chats under 10 ms.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glib.h>

#include "features/workspace/data/local/sqlite_local_store.h"

namespace zavilo {
namespace {

// Times three operations of the SQLite store as a main-loop caller sees them: writing one chat's
// messages in a batch, reading a chat's newest page and reading the chat list. Generated JSON maps
// feed a store in a temporary directory, and the wait helpers turn its coroutine tasks into
// blocking calls by running the GLib main loop until they end. The write benchmark fills a store
// of its own; the two reads share one that is filled on first use, before their timed loops begin.
constexpr int kChats = 500;
constexpr int kMessagesPerChat = 400;  // 200,000 in all
constexpr std::int64_t kStartMs = 1'700'000'000'000;

// The task is taken by value, so the coroutine's frame owns it while suspended. The result goes
// out through a reference, so the caller must keep `value` alive until this coroutine is done.
template <typename T>
Task<> collect(Task<T> task, std::optional<T>& value) {
  value.emplace(co_await task);
}

Task<> collect(Task<> task, bool& finished) {
  co_await task;
  finished = true;
}

// Blocks the caller but keeps the main loop turning, because the store's answers come back through
// it; a plain thread wait here would never see them. Passing TRUE lets a turn sleep until
// something is ready instead of spinning.
template <typename T>
T wait(Task<T> task) {
  std::optional<T> value;
  auto waiting = collect(std::move(task), value);
  while (!waiting.isDone()) g_main_context_iteration(nullptr, TRUE);
  return std::move(*value);
}

void wait(Task<> task) {
  bool finished = false;
  auto waiting = collect(std::move(task), finished);
  while (!waiting.isDone()) g_main_context_iteration(nullptr, TRUE);
}

std::string chatId(int chat) { return "chat-" + std::to_string(chat); }

// The chat's id prefixes the message's, so equal indexes in two chats stay distinct: index 5 of
// chat 2 is "chat-2-msg-5". Times step one minute per index, which makes the highest index the
// newest message.
Json messageMap(int chat, int index) {
  Json map = {
      {"id", chatId(chat) + "-msg-" + std::to_string(index)},
      {"sender", "Ana Lucía"},
      {"senderId", "u" + std::to_string(index % 7)},
      {"text", "Revisé el tablero y dejé comentarios en la tarea " + std::to_string(index) +
                   ", avisame si algo no cierra antes de la reunión."},
      {"type", "user"},
      {"time", "10:32"},
      {"createdAtMs", kStartMs + index * 60'000},
      {"isMe", index % 3 == 0},
      {"status", "read"},
  };
  // One message in five carries a reaction, 80 of a chat's 400, dated five seconds after the
  // message itself.
  if (index % 5 == 0) {
    map["reactions"] = Json::array({{{"emoji", "👍"},
                                     {"count", 2},
                                     {"userIds", {"u1", "u2"}},
                                     {"users", {"Ana", "Beto"}},
                                     {"firstAtMs", kStartMs + index * 60'000 + 5'000}}});
  }
  return map;
}

std::vector<Json> batchOf(int chat) {
  std::vector<Json> messages;
  messages.reserve(kMessagesPerChat);
  for (int i = 0; i < kMessagesPerChat; ++i) messages.push_back(messageMap(chat, i));
  return messages;
}

// Three chats in four are groups. The last-message times are one second apart, so no two chats tie
// when sorted by them, and chat 499 is the newest.
Json chatMap(int chat) {
  Json members = Json::array();
  Json memberIds = Json::array();
  for (int m = 0; m < 6; ++m) {
    const auto id = "u" + std::to_string(m);
    members.push_back({{"id", id}, {"name", "Persona " + id}, {"avatarUrl", "/media/avatars/" + id + ".png"}});
    memberIds.push_back(id);
  }
  Json milestones = Json::array();
  for (int t = 0; t < 3; ++t) {
    milestones.push_back({{"id", "t" + std::to_string(t)},
                          {"title", "Preparar la entrega del sprint " + std::to_string(t)},
                          {"status", "active"},
                          {"progress", 0.3},
                          {"assignees", {"Ana", "Beto"}},
                          {"checklist", Json::array({{{"text", "Revisar"}, {"done", true}},
                                                     {{"text", "Publicar"}, {"done", false}}})}});
  }
  return {{"id", chatId(chat)},
          {"name", "Equipo " + std::to_string(chat)},
          {"isGroup", chat % 4 != 0},
          {"members", members},
          {"memberIds", memberIds},
          {"ownerId", "u0"},
          {"avatarUrl", "/media/chats/" + std::to_string(chat) + ".png"},
          {"unreadCount", chat % 9},
          {"lastMessage", "Revisé el tablero y dejé comentarios"},
          {"lastMessageAtMs", kStartMs + chat * 1'000},
          {"lastMessageStatus", "read"},
          {"isMuted", false},
          {"milestones", milestones},
          {"labels", Json::array({{{"id", "l1"}, {"name", "Urgente"}, {"color", "#d33"}}})}};
}

// A store in a directory of its own, removed at the end.
struct BenchStore {
  BenchStore() {
    // GLib creates a uniquely named directory and allocates the returned name, which is freed once
    // `dir` holds its own copy.
    gchar* made = g_dir_make_tmp("zavilo-bench-XXXXXX", nullptr);
    dir = made;
    g_free(made);
    store.emplace(dir / "zavilo_local.db");
    wait(store->init());
  }
  ~BenchStore() {
    // The store goes before its directory does; members are destroyed only after this body, so
    // without the reset the files would be removed under a live store. The error code keeps the
    // removal from throwing out of a destructor.
    store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  std::filesystem::path dir;
  // Optional because the path is known only inside the constructor's body, and so that the
  // destructor can end the store early.
  std::optional<SqliteLocalStore> store;
};

void fill(SqliteLocalStore& store) {
  std::vector<Json> chats;
  for (int chat = 0; chat < kChats; ++chat) {
    chats.push_back(chatMap(chat));
    wait(store.upsertMessages(chatId(chat), batchOf(chat)));
  }
  wait(store.upsertChats(std::move(chats)));
}

// One store filled once with every chat and message, shared by the reads.
SqliteLocalStore& populatedStore() {
  static BenchStore filled;
  // The comma expression runs the fill once, as part of initializing a static; later calls skip it
  // and get the same store.
  static const bool ready = (fill(*filled.store), true);
  (void)ready;
  return *filled.store;
}

// One iteration writes one chat's 400 messages in one batch; the 500
// iterations write the whole 200,000.
void BM_BulkInsertInBatches(benchmark::State& state) {
  BenchStore bench;
  int chat = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto batch = batchOf(chat % kChats);
    state.ResumeTiming();
    wait(bench.store->upsertMessages(chatId(chat % kChats), std::move(batch)));
    ++chat;
  }
  state.SetItemsProcessed(state.iterations() * kMessagesPerChat);
  // An inverted rate gives seconds per message: 200,000 messages in one second show as 5 µs.
  state.counters["per_message"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kMessagesPerChat),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The count is fixed at one iteration per chat, so no batch rewrites an earlier one. Real time is
// used because the work happens on the store's worker, which the main thread's CPU clock does not
// count.
BENCHMARK(BM_BulkInsertInBatches)->Iterations(kChats)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NewestPageOfAChat(benchmark::State& state) {
  auto& store = populatedStore();
  int chat = 0;
  for (auto _ : state) {
    // Each iteration moves on to the next chat and wraps after 500, so the reads do not keep
    // hitting the same page.
    auto page = wait(store.loadMessages(chatId(chat++ % kChats), 100));
    benchmark::DoNotOptimize(page);
    // The feed keeps the page; freeing it is not part of loading it.
    state.PauseTiming();
    page.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NewestPageOfAChat)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ChatListAtStartUp(benchmark::State& state) {
  auto& store = populatedStore();
  for (auto _ : state) {
    auto chats = wait(store.loadChats());
    benchmark::DoNotOptimize(chats);
    state.PauseTiming();
    chats.clear();
    state.ResumeTiming();
  }
  state.counters["chats"] = kChats;
}
BENCHMARK(BM_ChatListAtStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zavilo
