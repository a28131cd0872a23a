/*
 * Wraps SQLite's C calls so that failures surface as SqliteError and handles are released by
 * destructors. The SqliteDb constructor must succeed first, since SqliteLibrary() dereferences the
 * table it loads. A Statement and a Transaction keep a reference to their SqliteDb, which must
 * outlive them. Errors are read back from the connection, so LastError() has to come straight
 * after the call that failed.
 */
#include "store/sqlite.h"

#include "store/sqliteapi.h"

namespace pricora {

const SqliteApi& SqliteLibrary() { return *GetSqliteApi(); }

SqliteDb::SqliteDb(const std::string& path, int flags) {
  // The library is loaded with the first database; its lack is told as a
  // database that cannot be opened.
  if (GetSqliteApi() == nullptr) {
    throw SqliteError(SQLITE_CANTOPEN, 0,
                      "the SQLite library cannot be loaded (" + SqliteApiError() + ")");
  }
  const int rc = SqliteLibrary().open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // The handle of a failed open still holds the reason; it must be closed.
    const SqliteError error =
        db_ != nullptr ? LastError() : SqliteError(rc, 0, SqliteLibrary().errstr(rc));
    // The error is built before this call because the message text belongs to the handle. A
    // throwing constructor runs no destructor, so the close must happen here.
    SqliteLibrary().close(db_);
    db_ = nullptr;
    throw error;
  }
  SqliteLibrary().extended_result_codes(db_, 1);
}

SqliteDb::~SqliteDb() { SqliteLibrary().close_v2(db_); }

void SqliteDb::Exec(const char* sql) {
  if (SqliteLibrary().exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw LastError();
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
  const SqliteApi& sql = SqliteLibrary();
  // The low byte is the primary code: SQLITE_IOERR_READ, 266, becomes 266 & 0xff = 10,
  // SQLITE_IOERR.
  return SqliteError(sql.errcode(db_) & 0xff, sql.system_errno(db_), sql.errmsg(db_));
}

Statement::Statement(const SqliteDb& db, const char* sql) : db_(db) {
  Check(SqliteLibrary().prepare_v2(db.get(), sql, -1, &stmt_, nullptr));
}

Statement::~Statement() { SqliteLibrary().finalize(stmt_); }

void Statement::Check(int rc) const {
  if (rc != SQLITE_OK) throw db_.LastError();
}

void Statement::Bind(int index, int64_t value) {
  Check(SqliteLibrary().bind_int64(stmt_, index, value));
}

void Statement::Bind(int index, double value) {
  Check(SqliteLibrary().bind_double(stmt_, index, value));
}

void Statement::Bind(int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be bound.
  Check(SqliteLibrary().bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT));
}

void Statement::BindNull(int index) { Check(SqliteLibrary().bind_null(stmt_, index)); }

bool Statement::Step() {
  const int rc = SqliteLibrary().step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw db_.LastError();
}

void Statement::Reset() {
  // The result is ignored because reset repeats the error of the last step, which Step() has
  // already thrown.
  SqliteLibrary().reset(stmt_);
  SqliteLibrary().clear_bindings(stmt_);
}

bool Statement::IsNull(int column) const {
  return SqliteLibrary().column_type(stmt_, column) == SQLITE_NULL;
}

int64_t Statement::Int(int column) const { return SqliteLibrary().column_int64(stmt_, column); }

double Statement::Real(int column) const { return SqliteLibrary().column_double(stmt_, column); }

std::string Statement::Text(int column) const {
  // The text is fetched before its length, as this call may convert the value and so change the
  // byte count. NULL comes back as an empty string.
  const auto* text = reinterpret_cast<const char*>(SqliteLibrary().column_text(stmt_, column));
  return text == nullptr
             ? std::string()
             : std::string(text, static_cast<size_t>(SqliteLibrary().column_bytes(stmt_, column)));
}

Transaction::Transaction(SqliteDb& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (open_) SqliteLibrary().exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
  // If COMMIT throws, open_ stays true and the destructor rolls back.
  db_.Exec("COMMIT");
  open_ = false;
}

}  // namespace pricora
