#include "features/workspace/data/local/local_schema.h"

namespace zavilo {
namespace {

constexpr const char* kCreateChats =
    "CREATE TABLE chats (id TEXT PRIMARY KEY, is_group INTEGER NOT NULL DEFAULT 0, "
    "last_message_at INTEGER NOT NULL DEFAULT 0, data TEXT NOT NULL);"
    "CREATE INDEX idx_chats_order ON chats(last_message_at DESC);"
    "CREATE TABLE contacts (id TEXT PRIMARY KEY, data TEXT NOT NULL);";

constexpr const char* kCreateMessages =
    "CREATE TABLE messages (id TEXT PRIMARY KEY, chat_id TEXT NOT NULL, "
    "created_at INTEGER NOT NULL DEFAULT 0, data TEXT NOT NULL);"
    "CREATE INDEX idx_msg_chat_time ON messages(chat_id, created_at);";

constexpr const char* kCreateChatPrefs =
    "CREATE TABLE chat_prefs (chat_id TEXT PRIMARY KEY, wallpaper TEXT, "
    "history_synced INTEGER NOT NULL DEFAULT 0, sync_cursor INTEGER, sync_desde INTEGER);";

void create(SqliteDatabase& db) {
  db.execute(kCreateChats);
  db.execute(kCreateMessages);
  db.execute(kCreateChatPrefs);
}

// Each step names the layout it brings a file of version `from` up to.
void upgrade(SqliteDatabase& db, int from) {
  if (from < 2) db.execute(kCreateMessages);
  if (from < 3) db.execute(kCreateChatPrefs);
  if (from == 3) {
    db.execute("ALTER TABLE chat_prefs ADD COLUMN history_synced INTEGER NOT NULL DEFAULT 0");
  }
  if (from >= 3 && from < 5) db.execute("ALTER TABLE chat_prefs ADD COLUMN sync_cursor INTEGER");
  if (from >= 3 && from < 6) db.execute("ALTER TABLE chat_prefs ADD COLUMN sync_desde INTEGER");
}

}  // namespace

void prepareLocalSchema(SqliteDatabase& db) {
  SqliteTransaction transaction(db);
  const int version = db.userVersion();
  // A file written by a newer release keeps its number: marking it older
  // would make that release run its upgrade steps a second time.
  if (version >= kLocalSchemaVersion) return;
  if (version == 0) {
    create(db);
  } else {
    upgrade(db, version);
  }
  db.setUserVersion(kLocalSchemaVersion);
  transaction.commit();
}

}  // namespace zavilo
