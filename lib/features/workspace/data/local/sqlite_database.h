#pragma once
// A thin RAII layer over the SQLite C API: one connection, prepared statements
// with positional parameters, and transactions that roll back unless they are
// committed. A connection belongs to the one thread that opened it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zavilo {

// An error that SQLite reported, with its result code.
class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& message);
  int code() const { return code_; }

 private:
  int code_;
};

// Makes sure the linked SQLite can serve the local cache: initialised, safe
// to use from a worker thread, new enough for upserts (3.24) and with its JSON
// functions. Throws SqliteError when it cannot.
void prepareSqliteEngine();

// One prepared statement. Parameters are numbered from 1, columns from 0.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&&) = delete;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  SqliteStatement& bind(int index, std::string_view text);
  SqliteStatement& bind(int index, std::int64_t number);
  SqliteStatement& bind(int index, std::nullptr_t);
  SqliteStatement& bind(int index, const std::optional<std::int64_t>& number);

  // Binds every argument in order, from parameter 1.
  template <typename... Args>
  SqliteStatement& bindAll(const Args&... args) {
    int index = 0;
    (bind(++index, args), ...);
    return *this;
  }

  // Advances: true when a row is ready to be read, false when the statement
  // has finished.
  bool step();
  // Runs the statement to its end, ignoring rows.
  void run();
  // Makes the statement ready to run again with new parameters.
  void reset();

  bool isNull(int column) const;
  std::string text(int column) const;
  std::int64_t integer(int column) const;
  std::optional<std::int64_t> optionalInteger(int column) const;

 private:
  void check(int result) const;

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

// One open database connection.
class SqliteDatabase {
 public:
  // Opens (creating when missing) the database file. Throws SqliteError.
  explicit SqliteDatabase(const std::filesystem::path& file);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Plain SQL without parameters, possibly several statements.
  void execute(std::string_view sql);
  SqliteStatement prepare(std::string_view sql);
  // The statement of `sql` prepared once and kept while the connection is
  // open, reset and ready for new parameters: for the statements every write
  // runs, whose compiling would cost more than running them.
  SqliteStatement& cached(std::string_view sql);

  // Runs one statement with positional parameters, ignoring rows.
  template <typename... Args>
  void run(std::string_view sql, const Args&... args) {
    prepare(sql).bindAll(args...).run();
  }

  // Whether a transaction is open on this connection.
  bool inTransaction() const;

  // The schema version kept in the file header (0 for a new file).
  int userVersion();
  void setUserVersion(int version);

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> cached_;
};

// A write transaction: BEGIN IMMEDIATE at construction, ROLLBACK at
// destruction unless `commit` ran. Inside a transaction already open it is a
// savepoint of it: `commit` keeps its changes for the outer one to commit, and
// destruction without it undoes only its own.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& db);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  void commit();

 private:
  SqliteDatabase& db_;
  bool nested_ = false;
  bool finished_ = false;
};

}  // namespace zavilo
