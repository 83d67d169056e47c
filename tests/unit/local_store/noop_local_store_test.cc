/*
 * Checks the store that keeps nothing, and the choice between it and the SQLite store. The first
 * test issues writes and then reads, expecting finished tasks and empty answers. The second drives
 * buildLocalStore with a preparation step that throws and then with the default one, watching the
 * debug log.
 */
#include "features/workspace/data/local/noop_local_store.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/task_outcome.h"
#include "core/runtime/debug_log.h"
#include "features/workspace/data/local/sqlite_local_store.h"

namespace zavilo {
namespace {

using testing::await;

TEST(NoopLocalStore, KeepsNothingAndNeverFails) {
  NoopLocalStore store;
  // Every write finishes at once, before the main loop turns.
  std::vector<Task<>> writes;
  writes.push_back(store.init());
  writes.push_back(store.upsertChat({{"id", "c"}}));
  writes.push_back(store.upsertChats({{{"id", "c"}}}));
  writes.push_back(store.upsertContacts({{{"id", "k"}}}));
  writes.push_back(store.upsertMessage("c", {{"id", "m"}, {"createdAtMs", 5}}));
  writes.push_back(store.upsertMessages("c", {{{"id", "m"}, {"createdAtMs", 5}}}));
  writes.push_back(store.deleteMessage("c", "m"));
  writes.push_back(store.removeChat("c"));
  writes.push_back(store.setWallpaper("*", Json{{"color", "azul"}}));
  writes.push_back(store.markHistorySynced("c"));
  writes.push_back(store.avanzarCursorDeSync("c", 10));
  writes.push_back(store.retrocederCursorDeSync("c", 10));
  writes.push_back(store.bajarInicioContiguo("c", 10));
  // isDone is read without pumping the loop, so a write that merely queued its work would fail
  // here.
  for (const auto& write : writes) EXPECT_TRUE(write.isDone());

  EXPECT_TRUE(await(store.loadChats()).empty());
  EXPECT_TRUE(await(store.loadContacts()).empty());
  EXPECT_TRUE(await(store.loadMessages("c", 100)).empty());
  EXPECT_TRUE(await(store.loadMessagesBefore("c", 100, 100)).empty());
  EXPECT_TRUE(await(store.loadAllWallpapers()).empty());
  EXPECT_FALSE(await(store.isHistorySynced("c")));
  EXPECT_EQ(await(store.cursorDeSync("c")), std::nullopt);
  // The start is 0 here, not absent as in a SQLite store without a mark.
  EXPECT_EQ(await(store.inicioContiguo("c")), 0);
}

TEST(BuildLocalStore, FallsBackToTheDoNothingStoreOnlyWhenSqliteCannotBePrepared) {
  std::vector<std::string> lines;
  setDebugLogSink([&](std::string_view line) { lines.emplace_back(line); });
  auto unavailable = buildLocalStore([] { throw std::runtime_error("sin libsqlite3"); });
  auto available = buildLocalStore();
  // The sink holds a reference to lines, so it is removed before that vector goes out of scope.
  setDebugLogSink(nullptr);

  EXPECT_NE(dynamic_cast<NoopLocalStore*>(unavailable.get()), nullptr);
  EXPECT_NE(dynamic_cast<SqliteLocalStore*>(available.get()), nullptr);
  // Comparing the whole vector also shows that the successful build logged nothing. The text after
  // the colon is the message of the exception thrown by the preparation step.
  EXPECT_EQ(lines, std::vector<std::string>{"LocalStore no disponible, sin caché local: sin libsqlite3"});
}

}  // namespace
}  // namespace zavilo
