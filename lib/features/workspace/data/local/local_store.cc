/*
 * Chooses the store the application runs with: the SQLite one, or the one that keeps nothing.
 */
#include "features/workspace/data/local/local_store.h"

#include <exception>
#include <string>

#include "core/runtime/debug_log.h"
#include "features/workspace/data/local/noop_local_store.h"
#include "features/workspace/data/local/sqlite_database.h"
#include "features/workspace/data/local/sqlite_local_store.h"

namespace zavilo {

std::shared_ptr<LocalStore> buildLocalStore() { return buildLocalStore(prepareSqliteEngine); }

std::shared_ptr<LocalStore> buildLocalStore(const std::function<void()>& prepareEngine) {
  try {
    // Preparation and construction share the try, so a std::exception from either leads to the
    // fallback; anything else thrown reaches the caller.
    prepareEngine();
    return std::make_shared<SqliteLocalStore>();
  } catch (const std::exception& e) {
    debugLog("", std::string("LocalStore no disponible, sin caché local: ") + e.what());
    return std::make_shared<NoopLocalStore>();
  }
}

}  // namespace zavilo
