#pragma once
// A thin hold on the SQLite C library: a connection and prepared statements
// that free themselves, every failure an SqliteError with SQLite's code. Only
// the quote store uses it; it turns the errors into messages. The library is
// loaded when the first connection is made (quotes/sqliteapi.h).
#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pricora {

struct SqliteApi;

// The SQLite library's functions, once a SqliteDb has been opened (which loads
// the library).
const SqliteApi& SqliteLibrary();

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, int system_errno, const std::string& what)
      : std::runtime_error(what), code_(code), system_errno_(system_errno) {}
  int code() const { return code_; }                  // primary result code (SQLITE_BUSY...)
  int system_errno() const { return system_errno_; }  // errno behind an I/O failure, or 0

 private:
  int code_;
  int system_errno_;
};

class SqliteDb {
 public:
  // sqlite3_open_v2 with `flags`; throws SqliteError when it fails.
  SqliteDb(const std::string& path, int flags);
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  sqlite3* get() const { return db_; }
  // Runs statements that take no parameters and give no rows.
  void Exec(const char* sql);
  // The first column of the first row of `sql`, as a whole number or a text
  // (0 or empty when there is no row).
  int64_t QueryInt(const char* sql);
  std::string QueryText(const char* sql);
  // The error of the connection's last call.
  SqliteError LastError() const;

 private:
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  Statement(const SqliteDb& db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, as in SQLite.
  void Bind(int index, int64_t value);
  void Bind(int index, double value);
  void Bind(int index, const std::string& text);
  void BindNull(int index);
  // True when a row is ready; false when the statement has run to its end.
  bool Step();
  // Ready to run again, its parameters cleared.
  void Reset();

  // Columns count from 0.
  bool IsNull(int column) const;
  int64_t Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;

 private:
  void Check(int rc) const;
  const SqliteDb& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Runs a block in one transaction: BEGIN IMMEDIATE in the constructor, so a
// second program waits (up to the busy timeout) before either writes; ROLLBACK
// in the destructor unless Commit() ran.
class Transaction {
 public:
  explicit Transaction(SqliteDb& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  SqliteDb& db_;
  bool open_ = true;
};

}  // namespace pricora
