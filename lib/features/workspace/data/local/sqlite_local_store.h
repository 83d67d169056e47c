#pragma once
// The local cache in the SQLite file "zavilo_local.db". One background worker
// owns the connection: every operation runs there, in the order it was
// started, and finishes on the main loop, so the main loop never waits on the
// disk. The writes started in one main-loop turn, up to a read, to the
// turn's end or to a few hundred writes (a long burst is written while it is
// applied), are committed together in one transaction (a burst of realtime
// frames writes a few rows per frame, and a commit per write would cost more
// than the rows, and grow the log by whole pages each time); each write is
// still all or nothing, one that fails leaves the others of its transaction
// in, its task finishes once it is committed, and of two copies of one chat,
// or of one message written alone, waiting together only the later is
// written.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/runtime/background_worker.h"
#include "core/runtime/fin_del_turno.h"
#include "features/workspace/data/local/local_store.h"

namespace zavilo {

class SqliteDatabase;

// `LocalStore` over SQLite. Closed until `init`; once open it stays open for
// the life of the store. Before that, and after a failed `init`, every other
// operation fails with "SqliteLocalStore.init() no fue llamado".
class SqliteLocalStore : public LocalStore {
 public:
  // "zavilo/zavilo_local.db" in the user's data directory (not the cache
  // directory, which the desktop may wipe).
  static std::filesystem::path defaultFile();

  // Opens nothing yet; `file` is where `init` will open the database.
  explicit SqliteLocalStore(std::filesystem::path file = defaultFile());
  // Finishes the operations already started, then closes the database.
  ~SqliteLocalStore() override;

  // Opens the file, creating or upgrading its tables, and drops rows left
  // behind by removed chats. A file that cannot be opened or read (not a
  // database, damaged, a folder in its place) is set aside beside it, kept for
  // inspection as "<name>.ilegible-<time>", and a fresh one is started: one
  // "[local] " debug line says so. When that cannot be done, or the fresh
  // file fails too, the store stays closed: one "[local] " debug line, and the
  // task fails.
  Task<> init() override;

  Task<std::vector<Json>> loadChats() override;
  Task<> upsertChat(Json chat) override;
  Task<> upsertChats(std::vector<Json> chats) override;
  Task<> removeChat(std::string chatId) override;

  Task<std::vector<Json>> loadContacts() override;
  Task<> upsertContacts(std::vector<Json> contacts) override;

  Task<std::vector<Json>> loadMessages(std::string chatId, int limit) override;
  Task<std::vector<Json>> loadMessagesBefore(std::string chatId, std::int64_t beforeMs,
                                             int limit) override;
  Task<> upsertMessage(std::string chatId, const Json& message) override;
  Task<> upsertMessages(std::string chatId, std::vector<Json> messages) override;
  Task<> deleteMessage(std::string chatId, std::string messageId) override;

  Task<std::map<std::string, Json>> loadAllWallpapers() override;
  Task<> setWallpaper(std::string chatId, std::optional<Json> wallpaper) override;

  Task<> markHistorySynced(std::string chatId) override;
  Task<bool> isHistorySynced(std::string chatId) override;

  Task<std::optional<std::int64_t>> cursorDeSync(std::string chatId) override;
  Task<> avanzarCursorDeSync(std::string chatId, std::int64_t ms) override;
  Task<> retrocederCursorDeSync(std::string chatId, std::int64_t ms) override;

  Task<std::optional<std::int64_t>> inicioContiguo(std::string chatId) override;
  Task<> bajarInicioContiguo(std::string chatId, std::int64_t ms) override;

 private:
  struct Connection;
  struct Batch;

  // Runs `work` with the open database on the worker thread, after every
  // write started before it.
  template <typename Work>
  auto withDatabase(Work work);
  // Runs `work` on the worker thread in the batch of writes of this turn. A
  // write with a `key` replaces the write of the same key that waits in the
  // batch.
  Task<> write(std::function<void(SqliteDatabase&)> work, std::string key = {});
  // Hands the batch of writes waiting, if any, to the worker.
  void postOpenBatch();

  std::shared_ptr<Connection> connection_;
  // The batch that writes join until the turn ends or another operation is
  // started (main loop only).
  std::unique_ptr<Batch> openBatch_;
  FinDelTurno endOfTurn_{[this] { postOpenBatch(); }};
  // Declared last so that it is destroyed first: it finishes the queued
  // operations while the connection is still there.
  BackgroundWorker worker_;
};

}  // namespace zavilo
