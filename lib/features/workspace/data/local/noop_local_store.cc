/*
 * Fulfils the store interface with coroutines that finish without waiting and touch no state, so
 * calls may come in any order, with or without init. To its user each chat looks never synced and
 * without a cursor.
 */
#include "features/workspace/data/local/noop_local_store.h"

namespace zavilo {

Task<> NoopLocalStore::init() { co_return; }

Task<std::vector<Json>> NoopLocalStore::loadChats() { co_return std::vector<Json>{}; }
Task<> NoopLocalStore::upsertChat(Json) { co_return; }
Task<> NoopLocalStore::upsertChats(std::vector<Json>) { co_return; }
Task<> NoopLocalStore::removeChat(std::string) { co_return; }

Task<std::vector<Json>> NoopLocalStore::loadContacts() { co_return std::vector<Json>{}; }
Task<> NoopLocalStore::upsertContacts(std::vector<Json>) { co_return; }

Task<std::vector<Json>> NoopLocalStore::loadMessages(std::string, int) {
  co_return std::vector<Json>{};
}
Task<std::vector<Json>> NoopLocalStore::loadMessagesBefore(std::string, std::int64_t, int) {
  co_return std::vector<Json>{};
}
// The reference is never read, so the message's lifetime does not matter here.
Task<> NoopLocalStore::upsertMessage(std::string, const Json&) { co_return; }
Task<> NoopLocalStore::upsertMessages(std::string, std::vector<Json>) { co_return; }
Task<> NoopLocalStore::deleteMessage(std::string, std::string) { co_return; }

Task<std::map<std::string, Json>> NoopLocalStore::loadAllWallpapers() {
  co_return std::map<std::string, Json>{};
}
Task<> NoopLocalStore::setWallpaper(std::string, std::optional<Json>) { co_return; }

Task<> NoopLocalStore::markHistorySynced(std::string) { co_return; }
// Stays false even after markHistorySynced, since the mark is not kept.
Task<bool> NoopLocalStore::isHistorySynced(std::string) { co_return false; }

// There is neither a mark nor a stored message to derive one from.
Task<std::optional<std::int64_t>> NoopLocalStore::cursorDeSync(std::string) {
  co_return std::nullopt;
}
Task<> NoopLocalStore::avanzarCursorDeSync(std::string, std::int64_t) { co_return; }
Task<> NoopLocalStore::retrocederCursorDeSync(std::string, std::int64_t) { co_return; }

Task<std::optional<std::int64_t>> NoopLocalStore::inicioContiguo(std::string) {
  co_return std::int64_t{0};
}
// inicioContiguo already answers 0, so dropping any ms of 0 or more loses nothing.
Task<> NoopLocalStore::bajarInicioContiguo(std::string, std::int64_t) { co_return; }

}  // namespace zavilo
