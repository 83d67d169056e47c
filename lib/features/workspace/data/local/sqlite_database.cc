/*
 * Wraps SQLite handles in objects that release them on destruction and turns failed calls into
 * SqliteError. A SqliteDatabase opens one file and hands out statements, either new ones or ones
 * kept in its cache; a SqliteTransaction runs its own control statements through that same cache.
 * Statements and transactions refer to the connection, so they must not outlive their database.
 */
#include "features/workspace/data/local/sqlite_database.h"

#include <sqlite3.h>

#include <utility>

namespace zavilo {
namespace {

// Milliseconds a statement waits for another connection's lock: far more than
// any transaction of ours holds it.
constexpr int kEsperaPorElCandado = 5000;

// With a connection, the text is that of its most recent call, so this must run before any other
// call on it. Without one, only the general text for the code is available.
[[noreturn]] void fail(sqlite3* db, int code) {
  const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  throw SqliteError(code, message ? message : sqlite3_errstr(code));
}

}  // namespace

SqliteError::SqliteError(int code, const std::string& message)
    : std::runtime_error(message), code_(code) {}

void prepareSqliteEngine() {
  if (int result = sqlite3_initialize(); result != SQLITE_OK) fail(nullptr, result);
  // Reports how the library was built: 0 means its mutexes were compiled out.
  if (sqlite3_threadsafe() == 0) {
    throw SqliteError(SQLITE_MISUSE, "SQLite fue compilado sin soporte de hilos");
  }
  // Upserts ("ON CONFLICT ... DO UPDATE") arrived in 3.24.
  if (sqlite3_libversion_number() < 3024000) {
    // Versions count as major * 1000000 + minor * 1000 + patch, so 3.24.0 is 3024000, while 3.23.1
    // is 3023001 and ends here.
    throw SqliteError(SQLITE_MISUSE,
                      std::string("SQLite 3.24 o posterior requerido, hay ") + sqlite3_libversion());
  }
  // Runs a real query in memory, as JSON functions can be absent from a build; prepare then throws
  // before the check below.
  SqliteDatabase probe(":memory:");
  auto statement = probe.prepare("SELECT json_extract('{\"a\":1}', '$.a')");
  if (!statement.step() || statement.integer(0) != 1) {
    throw SqliteError(SQLITE_MISUSE, "SQLite sin funciones JSON");
  }
}

// The length is passed, so `sql` needs no terminating null. Only its first statement is compiled.
// On failure SQLite leaves the handle null, so nothing is left to finalize.
SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  int result = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
  if (result != SQLITE_OK) fail(db_, result);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

// The source is left with a null handle, which sqlite3_finalize ignores, so the statement is
// finalized once.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr)) {}

void SqliteStatement::check(int result) const {
  if (result != SQLITE_OK) fail(db_, result);
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text during the call, so a temporary may be bound.
  check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT));
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t number) {
  check(sqlite3_bind_int64(statement_, index, number));
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::nullptr_t) {
  check(sqlite3_bind_null(statement_, index));
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::optional<std::int64_t>& number) {
  return number ? bind(index, *number) : bind(index, nullptr);
}

bool SqliteStatement::step() {
  int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  fail(db_, result);
}

void SqliteStatement::run() {
  while (step()) {
  }
}

void SqliteStatement::reset() {
  // The result is ignored because it only repeats the error of the last step, which step() has
  // already thrown. A reset alone keeps the old parameters, hence the clearing.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

bool SqliteStatement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string SqliteStatement::text(int column) const {
  // Must come before sqlite3_column_bytes, which then gives the length of this UTF-8 form. The
  // bytes last only until the next step or reset, so they are copied; NULL reads as an empty
  // string.
  const auto* bytes = sqlite3_column_text(statement_, column);
  if (!bytes) return {};
  return std::string(reinterpret_cast<const char*>(bytes),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

// NULL reads as 0 here; optionalInteger tells the two apart.
std::int64_t SqliteStatement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::optional<std::int64_t> SqliteStatement::optionalInteger(int column) const {
  if (isNull(column)) return std::nullopt;
  return integer(column);
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) {
  int result = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                               nullptr);
  if (result != SQLITE_OK) {
    // The message belongs to the handle, so it is taken before closing. A failed open can still
    // leave a handle, and the destructor does not run when the constructor throws.
    SqliteError error(result, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result));
    sqlite3_close_v2(db_);
    throw error;
  }
  // Later errors carry the detailed code, with the basic one in the low byte: 1555 (primary key) &
  // 255 is 19 (constraint).
  sqlite3_extended_result_codes(db_, 1);
  // Another connection to the file may be committing (the last workspace's
  // writer finishing as a new one opens, or a reader beside a writer): wait
  // for its lock rather than fail at once with "database is locked".
  sqlite3_busy_timeout(db_, kEsperaPorElCandado);
}

SqliteDatabase::~SqliteDatabase() {
  // Finalizes the kept statements first; otherwise SQLite would put off the real closing until
  // they were gone.
  cached_.clear();
  sqlite3_close_v2(db_);
}

void SqliteDatabase::execute(std::string_view sql) {
  const std::string statements(sql);
  if (int result = sqlite3_exec(db_, statements.c_str(), nullptr, nullptr, nullptr);
      result != SQLITE_OK) {
    fail(db_, result);
  }
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql) { return SqliteStatement(db_, sql); }

// Asking again for the same SQL resets and returns the same object, so two uses of one text must
// not overlap.
SqliteStatement& SqliteDatabase::cached(std::string_view sql) {
  auto held = cached_.find(sql);
  if (held == cached_.end()) {
    held = cached_.emplace(std::string(sql), std::make_unique<SqliteStatement>(db_, sql)).first;
  } else {
    // A run that failed part way may have left it mid-step.
    held->second->reset();
  }
  return *held->second;
}

int SqliteDatabase::userVersion() {
  auto statement = prepare("PRAGMA user_version");
  return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
}

void SqliteDatabase::setUserVersion(int version) {
  // PRAGMA takes no parameters; the number is ours, never data.
  execute("PRAGMA user_version = " + std::to_string(version));
}

bool SqliteDatabase::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

// Nesting is decided before anything is begun. BEGIN IMMEDIATE takes the write lock here, so any
// wait for another writer comes before the first change.
SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db), nested_(db.inTransaction()) {
  db_.cached(nested_ ? "SAVEPOINT parte" : "BEGIN IMMEDIATE").run();
}

SqliteTransaction::~SqliteTransaction() {
  if (finished_) return;
  try {
    if (nested_) {
      // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE removes it. With
      // equal names SQLite picks the innermost, so deeper nesting works.
      db_.cached("ROLLBACK TO parte").run();
      db_.cached("RELEASE parte").run();
    } else {
      db_.cached("ROLLBACK").run();
    }
  } catch (const SqliteError&) {
    // SQLite may already have rolled back on its own (a full disk, say).
  }
}

void SqliteTransaction::commit() {
  db_.cached(nested_ ? "RELEASE parte" : "COMMIT").run();
  // Set only once the statement has succeeded: if it throws, the destructor still rolls back.
  finished_ = true;
}

}  // namespace zavilo
