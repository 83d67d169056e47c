#pragma once
// The store that keeps nothing, for when SQLite cannot be prepared and for
// controllers built without a store. It never fails.

#include "features/workspace/data/local/local_store.h"

namespace zavilo {

// Writes complete at once storing nothing; reads answer empty.
class NoopLocalStore : public LocalStore {
 public:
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

  // Answers 0, where the SQLite store answers nothing for a chat without a mark.
  Task<std::optional<std::int64_t>> inicioContiguo(std::string chatId) override;
  Task<> bajarInicioContiguo(std::string chatId, std::int64_t ms) override;
};

}  // namespace zavilo
