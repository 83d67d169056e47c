#pragma once
// The tables of the local cache file and the steps that bring a file of any
// older layout up to the current one.

#include "features/workspace/data/local/sqlite_database.h"

namespace zavilo {

// The layout version this code writes and reads.
inline constexpr int kLocalSchemaVersion = 6;

// Creates the tables of a new file, or upgrades an older one, in one
// transaction; afterwards the file's version is kLocalSchemaVersion. A file
// of a newer version is left exactly as it is.
void prepareLocalSchema(SqliteDatabase& db);

}  // namespace zavilo
