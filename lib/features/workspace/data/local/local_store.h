#pragma once
// The local copy of the workspace that is shown at once on start, before the
// server answers: chats, contacts, messages, each chat's wallpaper and the two
// marks per chat that drive the incremental history sync. Maps are kept as the
// server sent them (less the in-memory-only keys).
//
// Every operation is asynchronous and finishes on the main loop; failures
// arrive as the task's exception. Callers may start writes without waiting for
// them: operations run in the order they were started.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

// The interface `WorkspaceController` keeps its persistent copy through.
class LocalStore {
 public:
  virtual ~LocalStore() = default;

  // Opens the store; a second call does nothing.
  virtual Task<> init() = 0;

  // Chat maps, most recent last message first.
  virtual Task<std::vector<Json>> loadChats() = 0;
  // Inserts or replaces chats by "id"; their "messages" are not kept.
  virtual Task<> upsertChat(Json chat) = 0;
  virtual Task<> upsertChats(std::vector<Json> chats) = 0;
  // Forgets the chat with its messages and its preferences.
  virtual Task<> removeChat(std::string chatId) = 0;

  virtual Task<std::vector<Json>> loadContacts() = 0;
  // Inserts or replaces by "id"; contacts without one are skipped, contacts
  // missing from the list stay.
  virtual Task<> upsertContacts(std::vector<Json> contacts) = 0;

  // The newest `limit` messages of the chat, oldest first.
  virtual Task<std::vector<Json>> loadMessages(std::string chatId, int limit) = 0;
  // The newest `limit` messages with 0 < createdAtMs < `beforeMs`, oldest first.
  virtual Task<std::vector<Json>> loadMessagesBefore(std::string chatId, std::int64_t beforeMs,
                                                     int limit) = 0;
  // Inserts or replaces by "id"; a message without an id is not kept. The
  // map is read before this returns.
  virtual Task<> upsertMessage(std::string chatId, const Json& message) = 0;
  virtual Task<> upsertMessages(std::string chatId, std::vector<Json> messages) = 0;
  virtual Task<> deleteMessage(std::string chatId, std::string messageId) = 0;

  // Chat id (or "*", the wallpaper of every chat) to wallpaper map.
  virtual Task<std::map<std::string, Json>> loadAllWallpapers() = 0;
  // Stores the wallpaper, or clears it when there is none.
  virtual Task<> setWallpaper(std::string chatId, std::optional<Json> wallpaper) = 0;

  // The chat's whole history has been fetched once.
  virtual Task<> markHistorySynced(std::string chatId) = 0;
  virtual Task<bool> isHistorySynced(std::string chatId) = 0;

  // Epoch ms up to which the server's history is in the store; when no mark
  // was kept, one less than the oldest of the 50 newest sent messages stored.
  virtual Task<std::optional<std::int64_t>> cursorDeSync(std::string chatId) = 0;
  // Raises the cursor, never lowers it.
  virtual Task<> avanzarCursorDeSync(std::string chatId, std::int64_t ms) = 0;
  // Lowers the cursor (a missing or non-positive one takes the value).
  virtual Task<> retrocederCursorDeSync(std::string chatId, std::int64_t ms) = 0;

  // Epoch ms from which the stored history has no gaps up to the cursor.
  virtual Task<std::optional<std::int64_t>> inicioContiguo(std::string chatId) = 0;
  // Lowers that start, never raises it.
  virtual Task<> bajarInicioContiguo(std::string chatId, std::int64_t ms) = 0;
};

// The application's one store: the SQLite cache in the user's data directory,
// not yet opened; the do-nothing store when SQLite cannot be prepared (logged
// as "LocalStore no disponible, sin caché local: " and the error).
std::shared_ptr<LocalStore> buildLocalStore();
// The same with another preparation step of SQLite, for tests.
std::shared_ptr<LocalStore> buildLocalStore(const std::function<void()>& prepareEngine);

}  // namespace zavilo
