/*
 * Wraps an SQLite connection, its prepared statements and its transactions in objects that release
 * them in their destructors. Failing calls to open, prepare, bind, step or run SQL become a thrown
 * SqliteError, which LastError builds from the connection's latest error. A Statement keeps a
 * reference to its SqliteDb, and a Transaction does too, so the database object must outlive both.
 */
#include "quotes/sqlite.h"

namespace pricora {

SqliteDb::SqliteDb(const std::string& path, int flags) {
  const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // The handle of a failed open still holds the reason; it must be closed.
    const SqliteError error = db_ != nullptr ? LastError() : SqliteError(rc, 0, sqlite3_errstr(rc));
    sqlite3_close(db_);
    db_ = nullptr;
    throw error;
  }
  // An extended code keeps the primary code in its low byte, which LastError cuts out: 517 & 0xff
  // gives 5, SQLITE_BUSY.
  sqlite3_extended_result_codes(db_, 1);
}

// The v2 close puts off the real closing until the last unfinalized statement is gone.
SqliteDb::~SqliteDb() { sqlite3_close_v2(db_); }

void SqliteDb::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw LastError();
}

int64_t SqliteDb::QueryInt(const char* sql) {
  Statement statement(*this, sql);
  return statement.Step() ? statement.Int(0) : 0;
}

std::string SqliteDb::QueryText(const char* sql) {
  Statement statement(*this, sql);
  return statement.Step() ? statement.Text(0) : std::string();
}

SqliteError SqliteDb::LastError() const {
  return SqliteError(sqlite3_errcode(db_) & 0xff, sqlite3_system_errno(db_), sqlite3_errmsg(db_));
}

Statement::Statement(const SqliteDb& db, const char* sql) : db_(db) {
  Check(sqlite3_prepare_v2(db.get(), sql, -1, &stmt_, nullptr));
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::Check(int rc) const {
  if (rc != SQLITE_OK) throw db_.LastError();
}

void Statement::Bind(int index, int64_t value) { Check(sqlite3_bind_int64(stmt_, index, value)); }

void Statement::Bind(int index, double value) { Check(sqlite3_bind_double(stmt_, index, value)); }

// SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may die before Step.
void Statement::Bind(int index, const std::string& text) {
  Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT));
}

void Statement::BindNull(int index) { Check(sqlite3_bind_null(stmt_, index)); }

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw db_.LastError();
}

// The result of sqlite3_reset only repeats a failure that Step has already thrown. Parameters not
// bound again are NULL on the next run.
void Statement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::Real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::Text(int column) const {
  // The text must be fetched before its byte count, since fetching may convert the value.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return text == nullptr
             ? std::string()
             : std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

Transaction::Transaction(SqliteDb& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (open_) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
  db_.Exec("COMMIT");
  // Reached only when COMMIT succeeded; after a failed one the destructor still rolls back.
  open_ = false;
}

}  // namespace pricora
