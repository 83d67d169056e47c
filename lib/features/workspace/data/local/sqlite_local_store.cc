#include "features/workspace/data/local/sqlite_local_store.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include <glib.h>
#include <sqlite3.h>

#include "core/runtime/debug_log.h"
#include "features/workspace/data/local/json_rows.h"
#include "features/workspace/data/local/local_schema.h"
#include "features/workspace/data/local/sqlite_database.h"

namespace zavilo {

struct SqliteLocalStore::Connection {
  std::filesystem::path file;
  std::unique_ptr<SqliteDatabase> db;
};

// Writes waiting for the end of the main-loop turn, on the main loop; once
// handed to the worker, they are the worker's alone.
struct SqliteLocalStore::Batch {
  struct Write {
    std::function<void(SqliteDatabase&)> work;  // null once a later write replaced it
    Completion<> done;
  };
  std::vector<Write> writes;
  std::unordered_map<std::string, std::size_t> byKey;  // the waiting write of each key

  // Adds a write; one with a key replaces the write of that key waiting here.
  void join(std::function<void(SqliteDatabase&)> work, Completion<> done, std::string key) {
    if (!key.empty()) {
      auto [held, added] = byKey.try_emplace(std::move(key), writes.size());
      if (!added) {
        writes[held->second].work = nullptr;
        held->second = writes.size();
      }
    }
    writes.push_back({std::move(work), std::move(done)});
  }
};

namespace {

constexpr std::string_view kTag = "[local] ";

// Writes that share a transaction at most: enough that its commit costs
// little beside its rows.
constexpr std::size_t kWritesPerTransaction = 256;

std::unique_ptr<SqliteDatabase> openDatabase(const std::filesystem::path& file) {
  const auto folder = file.parent_path();
  if (!folder.empty() && g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    throw std::system_error(errno, std::generic_category(), "no se pudo crear " + folder.string());
  }
  auto db = std::make_unique<SqliteDatabase>(file);
  // The cache holds private conversations; SQLite gives its -wal and -shm
  // files the same permissions as the database file.
  std::error_code ignored;
  std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write,
                               ignored);
  // Rows are JSON texts of a few hundred bytes (messages) to a few KB (chats
  // with their tasks). Pages of 16 KB hold more of them: fewer B-tree splits
  // and less checkpoint work when a history page is written. Only a new file
  // takes it; an existing one keeps its page size.
  db->execute("PRAGMA page_size = 16384");
  // With a write-ahead log a commit is complete once its pages are appended to
  // the log with write(): they sit in the kernel's page cache, so a crash or a
  // kill of this process loses nothing committed. synchronous=NORMAL only
  // skips the fsync at each commit; that matters on power loss or a kernel
  // crash, where the last commits may roll back but the file stays
  // consistent, which is fine for a cache the server can refill.
  db->execute("PRAGMA journal_mode = WAL");
  db->execute("PRAGMA synchronous = NORMAL");
  prepareLocalSchema(*db);
  return db;
}

// Whether a fresh file would do where this one failed: it is there but is no
// database SQLite can read. Failures of the disk or of another process that
// holds the file are not the file's fault, and setting it aside would lose
// the cache for nothing.
bool unreadable(const std::exception& failure, const std::filesystem::path& file) {
  const auto* error = dynamic_cast<const SqliteError*>(&failure);
  if (!error) return false;
  const int code = error->code() & 0xff;
  std::error_code ignored;
  return (code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_CANTOPEN) &&
         std::filesystem::exists(file, ignored);
}

// Renames the file to a free name "<name>.ilegible-<local time>" beside it;
// that name, or none when it could not be moved. SQLite has already removed
// the write-ahead log of a file it could not read when the failed
// connection closed, so the new file never takes in the old one's pages.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& file) {
  GDateTime* now = g_date_time_new_now_local();
  gchar* stamp = g_date_time_format(now, "%Y%m%d-%H%M%S");
  const std::string base = file.string() + ".ilegible-" + stamp;
  g_free(stamp);
  g_date_time_unref(now);
  std::error_code error;
  std::filesystem::path aside = base;
  for (int n = 2; std::filesystem::exists(aside, error); ++n) aside = base + "-" + std::to_string(n);
  std::filesystem::rename(file, aside, error);
  if (error) return std::nullopt;
  return aside;
}

// Drops messages and preferences of chats that are gone. The "*" row holds
// the wallpaper of every chat and belongs to none.
void limpiarHuerfanos(SqliteDatabase& db) {
  try {
    SqliteTransaction transaction(db);
    db.execute("DELETE FROM messages WHERE chat_id NOT IN (SELECT id FROM chats)");
    db.execute("DELETE FROM chat_prefs WHERE chat_id != '*' AND chat_id NOT IN (SELECT id FROM chats)");
    transaction.commit();
  } catch (const std::exception& e) {
    debugLog(kTag, std::string("no se pudo limpiar huérfanos: ") + e.what());
  }
}

// The maps in column 0 of every row.
std::vector<Json> readMaps(SqliteStatement& statement) {
  std::vector<std::string> texts;
  while (statement.step()) texts.push_back(statement.text(0));
  return decodeRows(texts);
}

// Rows selected newest first, handed back oldest first.
std::vector<Json> readPage(SqliteStatement& statement) {
  auto maps = readMaps(statement);
  std::reverse(maps.begin(), maps.end());
  return maps;
}

// How the maps of one table are written: the statement, the key left out of
// the stored JSON, and the binding of one row (false skips the map).
struct RowKind {
  std::string_view sql;
  std::string_view omittedKey;
  bool (*bind)(SqliteStatement& statement, const Json& map, const std::string& data,
               const std::string& owner);
};

// Inserts or replaces every map in one transaction: all or none are kept.
void writeBatch(SqliteDatabase& db, const RowKind& kind, std::span<const Json> maps,
                const std::string& owner = {}) {
  const auto texts = encodeRows(maps, kind.omittedKey);
  // One statement is all or nothing on its own.
  std::optional<SqliteTransaction> transaction;
  if (maps.size() > 1) transaction.emplace(db);
  auto& statement = db.cached(kind.sql);
  for (std::size_t i = 0; i < maps.size(); ++i) {
    if (!kind.bind(statement, maps[i], texts[i], owner)) continue;
    statement.run();
    statement.reset();
  }
  if (transaction) transaction->commit();
}

// The chat's messages live in their own table; they are never kept inside it.
constexpr RowKind kChatRows = {
    "INSERT OR REPLACE INTO chats (id, is_group, last_message_at, data) VALUES (?, ?, ?, ?)",
    "messages",
    [](SqliteStatement& statement, const Json& chat, const std::string& data, const std::string&) {
      // Anything but a map would leave a row that no later read could decode.
      if (!chat.is_object()) return false;
      statement.bindAll(json::text(chat, "id"), std::int64_t{json::flag(chat, "isGroup") ? 1 : 0},
                        json::integer(chat, "lastMessageAtMs"), data);
      return true;
    }};

constexpr RowKind kContactRows = {
    "INSERT OR REPLACE INTO contacts (id, data) VALUES (?, ?)", "",
    [](SqliteStatement& statement, const Json& contact, const std::string& data, const std::string&) {
      const auto id = json::text(contact, "id");
      if (id.empty()) return false;
      statement.bindAll(id, data);
      return true;
    }};

// A photo's "bytes" are only held in memory while it is being sent.
constexpr RowKind kMessageRows = {
    "INSERT OR REPLACE INTO messages (id, chat_id, created_at, data) VALUES (?, ?, ?, ?)",
    "bytes",
    [](SqliteStatement& statement, const Json& message, const std::string& data,
       const std::string& chatId) {
      const auto id = json::text(message, "id");
      if (id.empty()) return false;
      statement.bindAll(id, chatId, json::integer(message, "createdAtMs"), data);
      return true;
    }};

// A message's row, encoded.
struct MessageRow {
  std::string id;
  std::string chatId;
  std::int64_t createdAt = 0;
  std::string data;
};

void writeMessageRow(SqliteDatabase& db, const MessageRow& row) {
  auto& statement = db.cached(kMessageRows.sql);
  statement.bindAll(row.id, row.chatId, row.createdAt, row.data);
  statement.run();
  statement.reset();
}

// The first column of the chat's preferences row as an integer, when the row
// exists and the column holds one.
std::optional<std::int64_t> readPref(SqliteDatabase& db, std::string_view sql,
                                     const std::string& chatId) {
  auto statement = db.prepare(sql);
  statement.bindAll(chatId);
  if (!statement.step()) return std::nullopt;
  return statement.optionalInteger(0);
}

}  // namespace

std::filesystem::path SqliteLocalStore::defaultFile() {
  return std::filesystem::path(g_get_user_data_dir()) / "zavilo" / "zavilo_local.db";
}

SqliteLocalStore::SqliteLocalStore(std::filesystem::path file)
    : connection_(std::make_shared<Connection>(Connection{std::move(file), nullptr})),
      worker_("sqlite-local") {}

SqliteLocalStore::~SqliteLocalStore() { postOpenBatch(); }

template <typename Work>
auto SqliteLocalStore::withDatabase(Work work) {
  // The writes started before it run before it, and the ones after it, after.
  postOpenBatch();
  return worker_.run([connection = connection_, work = std::move(work)]() mutable {
    if (!connection->db) throw std::logic_error("SqliteLocalStore.init() no fue llamado");
    return work(*connection->db);
  });
}

namespace {

using BatchWrites = std::vector<std::function<void(SqliteDatabase&)>>;

// Runs the writes in one transaction and answers each one's failure (null
// for those committed). Each write is all or nothing as it is on its own: one
// statement, or a `SqliteTransaction` that is a savepoint here. When SQLite
// drops the transaction on its own (a full disk, say), the writes it held are
// lost with it: they fail too, and the rest go on in a new one.
std::vector<std::exception_ptr> runBatch(SqliteDatabase& db, const BatchWrites& writes) {
  std::vector<std::exception_ptr> failures(writes.size());
  std::size_t from = 0;
  auto failSince = [&](std::size_t end, const std::exception_ptr& error) {
    for (std::size_t i = from; i < end; ++i)
      if (!failures[i]) failures[i] = error;
  };
  std::optional<SqliteTransaction> transaction;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    if (!writes[i]) continue;
    try {
      if (!transaction) {
        from = i;
        transaction.emplace(db);
      }
      writes[i](db);
    } catch (...) {
      failures[i] = std::current_exception();
      if (transaction && !db.inTransaction()) {
        failSince(i, failures[i]);
        transaction.reset();
      }
    }
  }
  if (transaction) {
    try {
      transaction->commit();
    } catch (...) {
      failSince(writes.size(), std::current_exception());
    }
  }
  return failures;
}

}  // namespace

Task<> SqliteLocalStore::write(std::function<void(SqliteDatabase&)> work, std::string key) {
  Completion<> done;
  Task<> task = done.task();
  if (!openBatch_) {
    openBatch_ = std::make_unique<Batch>();
    openBatch_->writes.reserve(kWritesPerTransaction);
    endOfTurn_.pedir();
  }
  openBatch_->join(std::move(work), std::move(done), std::move(key));
  // A long burst is written while it is still being applied.
  if (openBatch_->writes.size() >= kWritesPerTransaction) postOpenBatch();
  return task;
}

void SqliteLocalStore::postOpenBatch() {
  endOfTurn_.cancelar();
  if (!openBatch_) return;
  worker_.post([connection = connection_, batch = std::shared_ptr<Batch>(std::move(openBatch_))] {
    // The writes' tasks are finished, and let go, on the main loop.
    std::vector<Batch::Write> writes = std::move(batch->writes);
    std::vector<std::exception_ptr> failures(writes.size());
    if (!connection->db) {
      auto closed = std::make_exception_ptr(std::logic_error("SqliteLocalStore.init() no fue llamado"));
      std::fill(failures.begin(), failures.end(), closed);
    } else {
      BatchWrites works;
      works.reserve(writes.size());
      for (auto& write : writes) works.push_back(std::move(write.work));
      failures = runBatch(*connection->db, works);
    }
    postToMainLoop([writes = std::move(writes), failures = std::move(failures)] {
      for (std::size_t i = 0; i < writes.size(); ++i) {
        if (failures[i]) {
          writes[i].done.reject(failures[i]);
        } else {
          writes[i].done.resolve();
        }
      }
    });
  });
}

Task<> SqliteLocalStore::init() {
  postOpenBatch();
  return worker_.run([connection = connection_] {
    if (connection->db) return;
    try {
      try {
        connection->db = openDatabase(connection->file);
      } catch (const std::exception& e) {
        if (!unreadable(e, connection->file)) throw;
        const auto aside = setAside(connection->file);
        if (!aside) throw;
        connection->db = openDatabase(connection->file);
        debugLog(kTag, std::string("la base local no se podía leer (") + e.what() + "): quedó aparte como " +
                           aside->filename().string() + " y empieza una nueva");
      }
    } catch (const std::exception& e) {
      debugLog(kTag, std::string("no se pudo abrir la base local: ") + e.what());
      throw;
    }
    limpiarHuerfanos(*connection->db);
  });
}

Task<std::vector<Json>> SqliteLocalStore::loadChats() {
  return withDatabase([](SqliteDatabase& db) {
    auto statement = db.prepare("SELECT data FROM chats ORDER BY last_message_at DESC");
    return readMaps(statement);
  });
}

Task<> SqliteLocalStore::upsertChat(Json chat) {
  // The chat's newer copy replaces the one still waiting: a burst of messages
  // writes each chat's preview once per message.
  std::string key = chat.is_object() ? "chat:" + json::text(chat, "id") : std::string();
  return write([chat = std::move(chat)](SqliteDatabase& db) { writeBatch(db, kChatRows, std::span(&chat, 1)); },
               std::move(key));
}

Task<> SqliteLocalStore::upsertChats(std::vector<Json> chats) {
  return write([chats = std::move(chats)](SqliteDatabase& db) {
    writeBatch(db, kChatRows, chats);
  });
}

Task<> SqliteLocalStore::removeChat(std::string chatId) {
  return write([chatId = std::move(chatId)](SqliteDatabase& db) {
    SqliteTransaction transaction(db);
    db.run("DELETE FROM chats WHERE id = ?", chatId);
    db.run("DELETE FROM messages WHERE chat_id = ?", chatId);
    db.run("DELETE FROM chat_prefs WHERE chat_id = ?", chatId);
    transaction.commit();
  });
}

Task<std::vector<Json>> SqliteLocalStore::loadContacts() {
  return withDatabase([](SqliteDatabase& db) {
    auto statement = db.prepare("SELECT data FROM contacts");
    return readMaps(statement);
  });
}

Task<> SqliteLocalStore::upsertContacts(std::vector<Json> contacts) {
  return write([contacts = std::move(contacts)](SqliteDatabase& db) {
    writeBatch(db, kContactRows, contacts);
  });
}

Task<std::vector<Json>> SqliteLocalStore::loadMessages(std::string chatId, int limit) {
  return withDatabase([chatId = std::move(chatId), limit](SqliteDatabase& db) {
    // SQLite reads a negative LIMIT as "no limit".
    if (limit <= 0) return std::vector<Json>{};
    auto statement = db.prepare(
        "SELECT data FROM messages WHERE chat_id = ? ORDER BY created_at DESC LIMIT ?");
    statement.bindAll(chatId, std::int64_t{limit});
    return readPage(statement);
  });
}

Task<std::vector<Json>> SqliteLocalStore::loadMessagesBefore(std::string chatId,
                                                             std::int64_t beforeMs, int limit) {
  return withDatabase([chatId = std::move(chatId), beforeMs, limit](SqliteDatabase& db) {
    if (limit <= 0) return std::vector<Json>{};
    auto statement = db.prepare(
        "SELECT data FROM messages WHERE chat_id = ? AND created_at < ? AND created_at > 0 "
        "ORDER BY created_at DESC LIMIT ?");
    statement.bindAll(chatId, beforeMs, std::int64_t{limit});
    return readPage(statement);
  });
}

Task<> SqliteLocalStore::upsertMessage(std::string chatId, const Json& message) {
  // Encoded here, on the main loop: the worker only binds a text, and the
  // caller's map is neither copied nor freed on another thread (freeing
  // another thread's allocations contends with it for the allocator).
  const std::string id = json::text(message, "id");
  if (id.empty()) return write([](SqliteDatabase&) {});
  MessageRow row{id, std::move(chatId), json::integer(message, "createdAtMs"),
                 std::move(encodeRows(std::span(&message, 1), kMessageRows.omittedKey).front())};
  // The row is the message's id: its newer copy replaces the one still
  // waiting (receipts of a burst raise one message again and again).
  return write([row = std::move(row)](SqliteDatabase& db) { writeMessageRow(db, row); }, "message:" + id);
}

Task<> SqliteLocalStore::upsertMessages(std::string chatId, std::vector<Json> messages) {
  return write(
      [chatId = std::move(chatId), messages = std::move(messages)](SqliteDatabase& db) {
        writeBatch(db, kMessageRows, messages, chatId);
      });
}

Task<> SqliteLocalStore::deleteMessage(std::string chatId, std::string messageId) {
  return write(
      [chatId = std::move(chatId), messageId = std::move(messageId)](SqliteDatabase& db) {
        db.run("DELETE FROM messages WHERE id = ? AND chat_id = ?", messageId, chatId);
      });
}

Task<std::map<std::string, Json>> SqliteLocalStore::loadAllWallpapers() {
  return withDatabase([](SqliteDatabase& db) {
    auto statement = db.prepare(
        "SELECT chat_id, wallpaper FROM chat_prefs WHERE wallpaper IS NOT NULL AND wallpaper != ''");
    std::map<std::string, Json> wallpapers;
    while (statement.step()) wallpapers[statement.text(0)] = decodeRow(statement.text(1));
    return wallpapers;
  });
}

Task<> SqliteLocalStore::setWallpaper(std::string chatId, std::optional<Json> wallpaper) {
  return write(
      [chatId = std::move(chatId), wallpaper = std::move(wallpaper)](SqliteDatabase& db) {
        if (wallpaper) {
          // Only the wallpaper changes: the sync marks of the row stay.
          db.run(
              "INSERT INTO chat_prefs (chat_id, wallpaper) VALUES (?, ?) "
              "ON CONFLICT(chat_id) DO UPDATE SET wallpaper = excluded.wallpaper",
              chatId, json::dump(*wallpaper));
        } else {
          db.run("UPDATE chat_prefs SET wallpaper = NULL WHERE chat_id = ?", chatId);
        }
      });
}

Task<> SqliteLocalStore::markHistorySynced(std::string chatId) {
  return write([chatId = std::move(chatId)](SqliteDatabase& db) {
    db.run(
        "INSERT INTO chat_prefs (chat_id, history_synced) VALUES (?, 1) "
        "ON CONFLICT(chat_id) DO UPDATE SET history_synced = 1",
        chatId);
  });
}

Task<bool> SqliteLocalStore::isHistorySynced(std::string chatId) {
  return withDatabase([chatId = std::move(chatId)](SqliteDatabase& db) {
    return readPref(db, "SELECT history_synced FROM chat_prefs WHERE chat_id = ?", chatId) == 1;
  });
}

Task<std::optional<std::int64_t>> SqliteLocalStore::cursorDeSync(std::string chatId) {
  return withDatabase([chatId = std::move(chatId)](SqliteDatabase& db) -> std::optional<std::int64_t> {
    auto stored = readPref(db, "SELECT sync_cursor FROM chat_prefs WHERE chat_id = ?", chatId);
    if (stored && *stored > 0) return stored;
    // Without a mark, the newest stored messages that the server confirmed
    // are known to be on the server: history is complete from the oldest of
    // the last 50 of them on.
    auto statement = db.prepare(
        "SELECT MIN(created_at) AS ts FROM ("
        "  SELECT created_at FROM messages WHERE chat_id = ? AND created_at > 0"
        "   AND COALESCE(json_extract(data, '$.status'), '') NOT IN ('pending','failed')"
        "   ORDER BY created_at DESC LIMIT 50)");
    statement.bindAll(chatId);
    if (!statement.step()) return std::nullopt;
    auto oldest = statement.optionalInteger(0);
    if (oldest && *oldest > 0) return *oldest - 1;
    return std::nullopt;
  });
}

Task<> SqliteLocalStore::avanzarCursorDeSync(std::string chatId, std::int64_t ms) {
  return write([chatId = std::move(chatId), ms](SqliteDatabase& db) {
    db.run(
        "INSERT INTO chat_prefs (chat_id, sync_cursor) VALUES (?, ?) "
        "ON CONFLICT(chat_id) DO UPDATE SET "
        "sync_cursor = MAX(COALESCE(sync_cursor, 0), excluded.sync_cursor)",
        chatId, ms);
  });
}

Task<> SqliteLocalStore::retrocederCursorDeSync(std::string chatId, std::int64_t ms) {
  return write([chatId = std::move(chatId), ms](SqliteDatabase& db) {
    db.run(
        "INSERT INTO chat_prefs (chat_id, sync_cursor) VALUES (?, ?) "
        "ON CONFLICT(chat_id) DO UPDATE SET sync_cursor = CASE "
        "WHEN COALESCE(sync_cursor, 0) <= 0 OR sync_cursor > excluded.sync_cursor "
        "THEN excluded.sync_cursor ELSE sync_cursor END",
        chatId, ms);
  });
}

Task<std::optional<std::int64_t>> SqliteLocalStore::inicioContiguo(std::string chatId) {
  return withDatabase([chatId = std::move(chatId)](SqliteDatabase& db) {
    return readPref(db, "SELECT sync_desde FROM chat_prefs WHERE chat_id = ?", chatId);
  });
}

Task<> SqliteLocalStore::bajarInicioContiguo(std::string chatId, std::int64_t ms) {
  return write([chatId = std::move(chatId), ms](SqliteDatabase& db) {
    db.run(
        "INSERT INTO chat_prefs (chat_id, sync_desde) VALUES (?, ?) "
        "ON CONFLICT(chat_id) DO UPDATE SET "
        "sync_desde = MIN(COALESCE(sync_desde, excluded.sync_desde), excluded.sync_desde)",
        chatId, ms);
  });
}

}  // namespace zavilo
