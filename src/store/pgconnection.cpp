/*
 * Wraps libpq so that statements either return a self-freeing result or throw PgError. Connecting
 * sets the notice handler, the cancel handle and the statement timeout before the object can be
 * used. Exec and Run both pass their result to Check, which alone decides between success, a
 * server error and a lost connection. PgTransaction builds on Run, and the connection must outlive
 * it because it holds only a reference.
 */
#include "store/pgconnection.h"

#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

#include "store/pqapi.h"

namespace pricora {

namespace {

// Turns a libpq that cannot be loaded into an exception, so no caller has to test for a null
// table.
const PqApi& Pq() {
  const PqApi* api = GetPqApi();
  if (api == nullptr) throw std::runtime_error(PqApiError());
  return *api;
}

// libpq's messages run over several lines ("...failed: Connection refused\n\t
// Is the server running on that host..."): one line, without the end.
std::string OneLine(const char* text) {
  std::string line;
  bool space = false;
  for (const char* c = text == nullptr ? "" : text; *c != '\0'; ++c) {
    if (*c == '\n' || *c == '\t' || *c == '\r') {
      space = true;
      continue;
    }
    // A run of breaks becomes one space, written only once more text follows: "failed:\n\tIs it"
    // gives "failed: Is it", and breaks at either end vanish.
    if (space && !line.empty()) line += ' ';
    space = false;
    line += *c;
  }
  while (!line.empty() && (line.back() == '.' || line.back() == ' ')) line.pop_back();
  return line;
}

// Replaces libpq's default handler, which prints server notices to stderr.
void IgnoreNotice(void*, const char*) {}

}  // namespace

PgParam PgInt(int64_t value) { return std::to_string(value); }

PgParam PgReal(double value) {
  // The shortest text that reads back as the very same number.
  char text[64];
  // The shortest form of a double takes at most 24 characters, so 64 always suffice and the error
  // code needs no look.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

PgResult::~PgResult() {
  if (result_ != nullptr) Pq().clear(result_);
}

int PgResult::Rows() const { return Pq().ntuples(result_); }

int64_t PgResult::Affected() const {
  const char* text = Pq().cmd_tuples(result_);
  int64_t n = 0;
  // For a command without a row count libpq gives an empty text, which leaves n at 0.
  std::from_chars(text, text + std::strlen(text), n);
  return n;
}

bool PgResult::IsNull(int row, int column) const {
  return Pq().getisnull(result_, row, column) == 1;
}

std::string PgResult::Text(int row, int column) const {
  return std::string(Pq().getvalue(result_, row, column),
                     static_cast<size_t>(Pq().getlength(result_, row, column)));
}

int64_t PgResult::Int(int row, int column) const {
  const char* text = Pq().getvalue(result_, row, column);
  int64_t n = 0;
  // SQL NULL arrives as empty text and also reads as 0; only IsNull tells the two apart.
  std::from_chars(text, text + Pq().getlength(result_, row, column), n);
  return n;
}

double PgResult::Real(int row, int column) const {
  const char* text = Pq().getvalue(result_, row, column);
  double value = 0;
  std::from_chars(text, text + Pq().getlength(result_, row, column), value);
  return value;
}

namespace {

// The values libpq reads from a connection string, by keyword; nothing (and
// why in `error`) when it cannot read it.
std::optional<std::map<std::string, std::string>> ConnectionValues(const std::string& uri,
                                                                   std::string* error) {
  char* message = nullptr;
  PQconninfoOption* options = Pq().conninfo_parse(uri.c_str(), &message);
  if (options == nullptr) {
    if (error != nullptr) *error = OneLine(message);
    if (message != nullptr) Pq().freemem(message);
    return std::nullopt;
  }
  std::map<std::string, std::string> values;
  for (PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
    // Copied because the option list is freed before returning; options without a value are left
    // out of the map.
    if (o->val != nullptr) values[o->keyword] = o->val;
  }
  Pq().conninfo_free(options);
  return values;
}

}  // namespace

std::string PgTarget(const std::string& uri, std::string* error) {
  const auto values = ConnectionValues(uri, error);
  if (!values) return "";
  const auto value = [&](const char* key) {
    const auto it = values->find(key);
    return it == values->end() ? std::string() : it->second;
  };
  const std::string dbname = value("dbname");
  const std::string user = value("user");
  const std::string host = value("host");
  const std::string port = value("port");
  // Without a database name libpq connects to the one named after the user, hence the fallback.
  // "host=db1 port=5433 user=ann" gives "ann on db1:5433".
  std::string target = dbname.empty() ? (user.empty() ? "the default database" : user) : dbname;
  target += " on " + (host.empty() ? std::string("this computer") : host);
  if (!port.empty()) target += ":" + port;
  return target;
}

bool PgHasPassword(const std::string& uri) {
  const auto values = ConnectionValues(uri, nullptr);
  if (!values) return false;
  const auto password = values->find("password");
  return password != values->end() && !password->second.empty();
}

PgConnection::PgConnection(const std::string& uri, int connect_timeout_s,
                           int statement_timeout_ms) {
  const std::string timeout = std::to_string(connect_timeout_s);
  // The connection string comes first and is expanded; the settings after it
  // are ours. A wait longer than the timeout is the server's silence.
  const char* keywords[] = {"dbname", "connect_timeout", "fallback_application_name", nullptr};
  const char* values[] = {uri.c_str(), timeout.c_str(), "Pricora", nullptr};
  // The final 1 makes libpq expand the string given as dbname. Later entries override it, so our
  // connect_timeout wins over one in the string, while the fallback name yields to an
  // application_name given there.
  conn_ = Pq().connectdb_params(keywords, values, 1);
  if (conn_ == nullptr) throw PgError("", true, "out of memory");
  if (Pq().status(conn_) != CONNECTION_OK) {
    // Copied first, because the message belongs to the connection that finish frees.
    const std::string why = OneLine(Pq().error_message(conn_));
    Pq().finish(conn_);
    conn_ = nullptr;
    throw PgError("", true, why);
  }
  Pq().set_notice_processor(conn_, IgnoreNotice, nullptr);
  cancel_ = Pq().get_cancel(conn_);
  try {
    Run("SET statement_timeout = " + std::to_string(statement_timeout_ms));
  } catch (...) {
    // A constructor that throws runs no destructor.
    Pq().free_cancel(cancel_);
    Pq().finish(conn_);
    throw;
  }
}

PgConnection::~PgConnection() {
  if (cancel_ != nullptr) Pq().free_cancel(cancel_);
  if (conn_ != nullptr) Pq().finish(conn_);
}

bool PgConnection::Broken() const { return conn_ == nullptr || Pq().status(conn_) != CONNECTION_OK; }

PgResult PgConnection::Exec(const std::string& sql, const std::vector<PgParam>& params) const {
  std::vector<const char*> values;
  values.reserve(params.size());
  // The pointers refer into params, which outlives the call; a null pointer sends SQL NULL.
  for (const PgParam& p : params) values.push_back(p ? p->c_str() : nullptr);
  // The null types let the server infer each parameter's type, and the final 0 asks for results as
  // text, which Int and Real parse.
  PgResult result(Pq().exec_params(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                                   values.data(), nullptr, nullptr, 0));
  Check(result);
  return result;
}

// With several statements libpq stops at the first that fails and returns the last result, so
// checking that one is enough. The temporary lives until Check returns, then frees it.
void PgConnection::Run(const std::string& sql) const { Check(PgResult(Pq().exec(conn_, sql.c_str()))); }

void PgConnection::Check(const PgResult& result) const {
  pg_result* raw = result.get();
  const ExecStatusType status = raw == nullptr ? PGRES_FATAL_ERROR : Pq().result_status(raw);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
  // A result that is null, or an error on a connection gone bad, is a
  // connection lost on the way.
  const bool lost = raw == nullptr || Broken();
  // An error raised by libpq itself carries no SQLSTATE, and the PgError then gets an empty code.
  const char* state = raw == nullptr ? nullptr : Pq().result_error_field(raw, PG_DIAG_SQLSTATE);
  const char* primary =
      raw == nullptr ? nullptr : Pq().result_error_field(raw, PG_DIAG_MESSAGE_PRIMARY);
  throw PgError(state == nullptr ? "" : state, lost,
                OneLine(primary != nullptr ? primary : Pq().error_message(conn_)));
}

std::vector<std::string> PgConnection::TakeNotifications(const std::string& channel) const {
  std::vector<std::string> payloads;
  if (Broken()) return payloads;
  // Reads what has already arrived without blocking; notifies only hands out messages taken in
  // this way.
  Pq().consume_input(conn_);
  const int own = Pq().backend_pid(conn_);
  while (PGnotify* n = Pq().notifies(conn_)) {
    // Notifications from this connection's own backend, or for another channel, are taken off the
    // queue and dropped.
    if (channel == n->relname && n->be_pid != own) payloads.emplace_back(n->extra);
    Pq().freemem(n);
  }
  return payloads;
}

void PgConnection::Cancel() const {
  if (cancel_ == nullptr) return;
  char error[256];
  // The request travels over a separate connection and its outcome is ignored. If it takes effect,
  // the running statement fails with a PgError in the thread that waits for it.
  Pq().cancel(cancel_, error, sizeof error);
}

// If BEGIN throws, the object never exists and no ROLLBACK is sent.
PgTransaction::PgTransaction(const PgConnection& db) : db_(db) { db_.Run("BEGIN"); }

PgTransaction::~PgTransaction() {
  if (!open_ || db_.Broken()) return;
  try {
    db_.Run("ROLLBACK");
  } catch (const std::exception&) {
    // The server rolls back a transaction whose connection ends.
  }
}

void PgTransaction::Commit() {
  db_.Run("COMMIT");
  // Reached only when COMMIT did not throw; otherwise the destructor still tries a ROLLBACK.
  open_ = false;
}

}  // namespace pricora
