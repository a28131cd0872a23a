#pragma once
// One connection to a PostgreSQL server through libpq (pqapi.h), with results
// that free themselves and every failure a PgError. Only the shared quote
// store uses it; it turns the errors into messages. Values travel as text
// both ways: numbers are written and read in a form that does not depend on
// the locale, and floating-point numbers come back exactly as they went.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct pg_cancel;
struct pg_conn;
struct pg_result;

namespace pricora {

class PgError : public std::runtime_error {
 public:
  // `sqlstate`: the server's five-character code; empty for a failure of the
  // connection itself. `connection_lost`: the connection broke on the way.
  PgError(std::string sqlstate, bool connection_lost, const std::string& what)
      : std::runtime_error(what), sqlstate_(std::move(sqlstate)), lost_(connection_lost) {}
  const std::string& sqlstate() const { return sqlstate_; }
  bool connection_lost() const { return lost_; }

 private:
  std::string sqlstate_;
  bool lost_;
};

// A parameter: text, or SQL NULL.
using PgParam = std::optional<std::string>;
PgParam PgInt(int64_t value);
PgParam PgReal(double value);

class PgResult {
 public:
  explicit PgResult(pg_result* result) : result_(result) {}
  ~PgResult();
  PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;
  PgResult& operator=(PgResult&&) = delete;

  pg_result* get() const { return result_; }
  int Rows() const;
  // The number of rows an INSERT, UPDATE or DELETE touched.
  int64_t Affected() const;
  bool IsNull(int row, int column) const;
  std::string Text(int row, int column) const;
  int64_t Int(int row, int column) const;
  double Real(int row, int column) const;

 private:
  pg_result* result_;
};

// What a connection string names, for messages: "pricora on db.example:5432"
// (never the password or other options). Empty when it is no connection
// string libpq can read, `error` then saying why.
std::string PgTarget(const std::string& uri, std::string* error = nullptr);
// Whether the connection string carries a password.
bool PgHasPassword(const std::string& uri);

class PgConnection {
 public:
  // Connects, waiting at most `connect_timeout_s` seconds for the server;
  // every statement is then cancelled by the server after
  // `statement_timeout_ms`. Throws PgError (or, when libpq cannot be loaded,
  // std::runtime_error).
  PgConnection(const std::string& uri, int connect_timeout_s, int statement_timeout_ms);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  bool Broken() const;
  // Runs one statement with parameters ($1, $2...); throws PgError.
  PgResult Exec(const std::string& sql, const std::vector<PgParam>& params = {}) const;
  // Runs statements without parameters (several, separated by ';').
  void Run(const std::string& sql) const;
  // The notifications that arrived, without waiting: the payloads of those
  // sent by other connections on `channel`.
  std::vector<std::string> TakeNotifications(const std::string& channel) const;
  // Asks the server to stop what this connection runs now (from any thread).
  void Cancel() const;

 private:
  // Throws PgError for a result that holds no rows or completed command.
  void Check(const PgResult& result) const;

  pg_conn* conn_ = nullptr;
  // Made with the connection, so that another thread can cancel without
  // reading the connection while it is in use.
  pg_cancel* cancel_ = nullptr;
};

// BEGIN now; ROLLBACK when it ends without Commit() (a lost connection rolls
// back by itself).
class PgTransaction {
 public:
  explicit PgTransaction(const PgConnection& db);
  ~PgTransaction();
  PgTransaction(const PgTransaction&) = delete;
  PgTransaction& operator=(const PgTransaction&) = delete;
  void Commit();

 private:
  const PgConnection& db_;
  bool open_ = true;
};

}  // namespace pricora
