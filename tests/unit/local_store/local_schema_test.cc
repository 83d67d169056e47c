/*
 * Builds files in the layouts of versions 1 to 5 with plain SQL, opens each through
 * SqliteLocalStore, and checks that the rows survive and the columns end up the same. The version
 * constants are deltas that writeOldFile runs in sequence, so each one leans on the tables and
 * rows of those before it. After init, a second SqliteDatabase on the same path reads the version
 * and columns from the file itself. Two further tests cover an upgrade that fails midway and a
 * file whose version is above the current one.
 */
#include "features/workspace/data/local/local_schema.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/task_outcome.h"
#include "features/workspace/data/local/sqlite_local_store.h"
#include "support/temp_dir.h"

namespace zavilo {
namespace {

using testing::await;

// What the file held at each older version, with a row in every table.
constexpr const char* kVersion1 =
    "CREATE TABLE chats (id TEXT PRIMARY KEY, is_group INTEGER NOT NULL DEFAULT 0, "
    "last_message_at INTEGER NOT NULL DEFAULT 0, data TEXT NOT NULL);"
    "CREATE INDEX idx_chats_order ON chats(last_message_at DESC);"
    "CREATE TABLE contacts (id TEXT PRIMARY KEY, data TEXT NOT NULL);"
    "INSERT INTO chats VALUES ('c', 1, 100, '{\"id\":\"c\",\"name\":\"Equipo\"}');"
    "INSERT INTO contacts VALUES ('k', '{\"id\":\"k\",\"name\":\"Ana\"}');";
// The message belongs to chat 'c', which version 1 inserted, so the orphan cleanup at init leaves
// it in place. Its time of 50 is also where the derived cursor of 49 comes from.
constexpr const char* kVersion2 =
    "CREATE TABLE messages (id TEXT PRIMARY KEY, chat_id TEXT NOT NULL, "
    "created_at INTEGER NOT NULL DEFAULT 0, data TEXT NOT NULL);"
    "CREATE INDEX idx_msg_chat_time ON messages(chat_id, created_at);"
    "INSERT INTO messages VALUES ('m', 'c', 50, '{\"id\":\"m\",\"createdAtMs\":50}');";
// The '*' row is the wallpaper for all chats and has no row in chats. The 'c' row has a NULL
// wallpaper and is there for versions 4 and 5 to update.
constexpr const char* kVersion3 =
    "CREATE TABLE chat_prefs (chat_id TEXT PRIMARY KEY, wallpaper TEXT);"
    "INSERT INTO chat_prefs (chat_id, wallpaper) VALUES ('*', '{\"color\":\"gris\"}');"
    "INSERT INTO chat_prefs (chat_id, wallpaper) VALUES ('c', NULL);";
constexpr const char* kVersion4 =
    "ALTER TABLE chat_prefs ADD COLUMN history_synced INTEGER NOT NULL DEFAULT 0;"
    "UPDATE chat_prefs SET history_synced = 1 WHERE chat_id = 'c';";
// 40 differs from the 49 that would be derived from the stored message, so the test can tell a
// kept cursor from a derived one.
constexpr const char* kVersion5 =
    "ALTER TABLE chat_prefs ADD COLUMN sync_cursor INTEGER;"
    "UPDATE chat_prefs SET sync_cursor = 40 WHERE chat_id = 'c';";

// Version 3, for example, runs the first three steps and then records 3 as the user version, which
// is where the upgrade starts. The version must not exceed the number of entries in steps.
void writeOldFile(const std::filesystem::path& file, int version) {
  SqliteDatabase db(file);
  const char* steps[] = {kVersion1, kVersion2, kVersion3, kVersion4, kVersion5};
  for (int v = 1; v <= version; ++v) db.execute(steps[v - 1]);
  db.setUserVersion(version);
}

std::vector<std::string> columnsOf(SqliteDatabase& db, const std::string& table) {
  auto statement = db.prepare("SELECT name FROM pragma_table_info(?) ORDER BY cid");
  statement.bindAll(table);
  std::vector<std::string> names;
  while (statement.step()) names.push_back(statement.text(0));
  return names;
}

class SchemaUpgrade : public ::testing::TestWithParam<int> {};

TEST_P(SchemaUpgrade, ReachesTheCurrentLayoutKeepingWhatTheOldFileHeld) {
  const int version = GetParam();
  testing::TempDir dir;
  const auto file = dir / "zavilo_local.db";
  writeOldFile(file, version);

  SqliteLocalStore store(file);
  await(store.init());
  EXPECT_EQ(json::text(await(store.loadChats()).at(0), "name"), "Equipo");
  EXPECT_EQ(json::text(await(store.loadContacts()).at(0), "name"), "Ana");
  EXPECT_EQ(await(store.loadMessages("c", 100)).size(), version >= 2 ? 1u : 0u);
  EXPECT_EQ(await(store.loadAllWallpapers()).count("*"), version >= 3 ? 1u : 0u);
  EXPECT_EQ(await(store.isHistorySynced("c")), version >= 4);
  // Without a stored cursor it is derived from the one stored message.
  EXPECT_EQ(await(store.cursorDeSync("c")),
            version >= 5 ? std::optional<std::int64_t>(40)
                         : version >= 2 ? std::optional<std::int64_t>(49) : std::nullopt);
  // No older layout had sync_desde, so the start is absent whatever the version, and lowering a
  // missing start sets it.
  EXPECT_EQ(await(store.inicioContiguo("c")), std::nullopt);
  await(store.bajarInicioContiguo("c", 30));
  EXPECT_EQ(await(store.inicioContiguo("c")), 30);

  SqliteDatabase db(file);
  EXPECT_EQ(db.userVersion(), kLocalSchemaVersion);
  EXPECT_EQ(columnsOf(db, "chat_prefs"),
            (std::vector<std::string>{"chat_id", "wallpaper", "history_synced", "sync_cursor",
                                      "sync_desde"}));
  EXPECT_EQ(columnsOf(db, "messages"),
            (std::vector<std::string>{"id", "chat_id", "created_at", "data"}));
}

// A new schema version needs its delta constant, an entry in steps and a value here.
INSTANTIATE_TEST_SUITE_P(FromVersion, SchemaUpgrade, ::testing::Values(1, 2, 3, 4, 5));

TEST(SchemaUpgradeFailure, AFailedStepLeavesTheFileAsItWas) {
  testing::TempDir dir;
  const auto file = dir / "zavilo_local.db";
  writeOldFile(file, 3);
  {
    // A version 3 file that already has the column of version 5: the third
    // step fails after the first one ran.
    SqliteDatabase db(file);
    db.execute("ALTER TABLE chat_prefs ADD COLUMN sync_cursor INTEGER");
  }
  SqliteLocalStore store(file);
  EXPECT_ANY_THROW(await(store.init()));

  // The missing history_synced column shows that the step which had already run was undone too.
  // Finding version 3 at the same path shows that the file was not replaced by a fresh one.
  SqliteDatabase db(file);
  EXPECT_EQ(db.userVersion(), 3);
  EXPECT_EQ(columnsOf(db, "chat_prefs"),
            (std::vector<std::string>{"chat_id", "wallpaper", "sync_cursor"}));
}

TEST(SchemaUpgradeNewer, AFileOfANewerReleaseIsOpenedUntouched) {
  testing::TempDir dir;
  const auto file = dir / "zavilo_local.db";
  {
    SqliteLocalStore store(file);
    await(store.init());
    await(store.upsertChat({{"id", "c"}}));
  }
  {
    SqliteDatabase db(file);
    db.setUserVersion(kLocalSchemaVersion + 1);
  }
  SqliteLocalStore store(file);
  await(store.init());
  EXPECT_EQ(await(store.loadChats()).size(), 1u);
  SqliteDatabase db(file);
  EXPECT_EQ(db.userVersion(), kLocalSchemaVersion + 1);
}

}  // namespace
}  // namespace zavilo
