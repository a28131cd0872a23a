#pragma once
// 100,000 quotes of 10 lines, ten times quote_database.h, in a quotes
// database in a temporary folder and on a PostgreSQL server of the
// benchmark's own (started as the tests start theirs, tests/support/
// pg_server.h, then set to wait for its disk and to PostgreSQL's usual
// memory, as a team's server is). Both hold the same quotes: customers of 25
// surnames (each the first name in 4 % of the quotes), 1,008 dates with
// about a hundred quotes each, and one quote of 50 lines that the saves
// write again.
//
// One quote is saved through the store; the others are copies of it made
// by SQL, each with its own customer, reference, date, number and search
// text, so that filling takes seconds rather than the minutes of 100,000
// saves.
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "pricing/catalogue.h"
#include "store/pgstore.h"
#include "store/sqlitestore.h"
#include "store/storelocation.h"
#include "support/pg_server.h"
#include "tests/support/quote_fixtures.h"

namespace pricora::bench {

inline constexpr int kLargeQuotes = 100000;
// The quote that the saves write again.
inline constexpr int kSavedLines = 50;

enum class StoreKind { kSqlite = 0, kPostgres = 1 };

inline const char* KindName(StoreKind kind) {
  return kind == StoreKind::kSqlite ? "SQLite" : "PostgreSQL";
}

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

class LargeQuotes {
 public:
  // The quotes of `kind`, filled at the first call.
  static LargeQuotes& Of(StoreKind kind) {
    if (kind == StoreKind::kSqlite) {
      static LargeQuotes sqlite(StoreKind::kSqlite);
      return sqlite;
    }
    static LargeQuotes postgres(StoreKind::kPostgres);
    return postgres;
  }

  StoreKind kind() const { return kind_; }
  // The database file (SQLite) or the connection string (PostgreSQL).
  const std::string& path() const { return path_; }
  const std::string& uri() const { return location_.uri; }
  const StoreLocation& location() const { return location_; }

  // A new connection, as the Quote window opens its own (`read_only`: as it
  // opens the Open dialog's).
  std::unique_ptr<QuoteStore> Open(bool read_only = false) const {
    QuoteStore::Opened opened = OpenQuoteStore(location_, path_, read_only);
    if (!opened.store) Fail(opened.error);
    return std::move(opened.store);
  }
  // The quote of 50 lines, as the window has it open.
  Quote FiftyLines() const {
    LoadedQuote loaded = Open()->Load(fifty_id_);
    if (!loaded.quote) Fail("the quote of 50 lines is gone");
    return *loaded.quote;
  }

  ~LargeQuotes() {
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  LargeQuotes(const LargeQuotes&) = delete;
  LargeQuotes& operator=(const LargeQuotes&) = delete;

 private:
  explicit LargeQuotes(StoreKind kind) : kind_(kind) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pricora-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a temporary folder");
    folder_ = pattern;
    path_ = (folder_ / kQuotesFileName).string();
    if (kind == StoreKind::kPostgres) {
      std::string error;
      server_ = test::PgServer::Start(&error);
      if (!server_) Fail(error);
      location_ = {true, server_->Uri()};
    }
    std::fprintf(stderr, "Filling %d quotes of 10 lines into %s...\n", kLargeQuotes,
                 KindName(kind));
    {
      QuoteStore::Opened fill = kind == StoreKind::kSqlite
                                    ? SqliteQuoteStore::Open(path_, false)
                                    : PgQuoteStore::Open(location_.uri);
      if (!fill.store) Fail(fill.error);
      fill.store->SetUserName("Anna Weber");
      Quote model = test_quotes::Sample("Model", "2024-01-01", 10);
      if (auto failed = fill.store->Save(model)) Fail(failed->message);
      Copy(model.header.id);
      Quote fifty = test_quotes::Sample("Fifty Lines GmbH", "2026-03-02", kSavedLines);
      if (auto failed = fill.store->Save(fifty)) Fail(failed->message);
      fifty_id_ = fifty.header.id;
    }
    if (kind == StoreKind::kSqlite) {
      Sqlite("PRAGMA wal_checkpoint(TRUNCATE)");
    } else {
      // What the server's autovacuum does after so large a change, done now
      // rather than at some moment during the measurements.
      Postgres("VACUUM ANALYZE");
      // Durable commits and PostgreSQL's own default memory, as on a team's
      // server: the tests' servers sync nothing and keep 16 MB.
      for (const char* setting :
           {"ALTER SYSTEM SET fsync = on", "ALTER SYSTEM SET synchronous_commit = on",
            "ALTER SYSTEM SET full_page_writes = on", "ALTER SYSTEM SET shared_buffers = '128MB'"}) {
        Postgres(setting, "postgres");
      }
      std::string error;
      if (!server_->Stop(&error) || !server_->Restart(&error)) Fail(error);
    }
  }

  // The other 99,999 quotes, copies of quote `model` with lines and all.
  void Copy(int64_t model) {
    const std::string names =
        "VALUES (0, 'Abbott'), (1, 'Bauer'), (2, 'Castillo'), (3, 'Dubois'), (4, 'Eriksson'),"
        " (5, 'Fischer'), (6, 'Garcia'), (7, 'Hansen'), (8, 'Ivanova'), (9, 'Jensen'),"
        " (10, 'Kowalski'), (11, 'Larsen'), (12, 'Moreau'), (13, 'Novak'), (14, 'Olsen'),"
        " (15, 'Papadopoulos'), (16, 'Quinn'), (17, 'Rossi'), (18, 'Schmidt'), (19, 'Torres'),"
        " (20, 'Ueda'), (21, 'Varga'), (22, 'Weber'), (23, 'Xu'), (24, 'Young')";
    const std::string id = std::to_string(model);
    const std::string columns =
        "number, customer, reference, quote_date, valid_until, vat_country, vat_treatment,"
        " home_country, base_currency, currency, rate, rate_date, notes, line_count,"
        " monthly_net, yearly_net, once_net, version, saved_by, saved_at, created_by,"
        " created_at, search_text";
    // The quote's own columns from the model, after number, customer,
    // reference and the dates.
    const std::string kept =
        "m.vat_country, m.vat_treatment, m.home_country, m.base_currency, m.currency, m.rate,"
        " m.rate_date, m.notes, m.line_count, m.monthly_net, m.yearly_net, m.once_net,"
        " m.version, m.saved_by, m.saved_at, m.created_by, m.created_at";
    const std::string lines =
        "INSERT INTO quote_lines SELECT q.id, l.position, l.service, l.description, l.inputs,"
        " l.monthly_cost, l.yearly_cost, l.once_cost, l.monthly_sell, l.yearly_sell,"
        " l.once_sell, l.markup, l.quantity FROM quotes q JOIN quote_lines l ON l.quote_id = " +
        id + " WHERE q.id <> " + id + ";";
    if (kind_ == StoreKind::kSqlite) {
      Sqlite("BEGIN; CREATE TEMP TABLE names (k INTEGER PRIMARY KEY, name TEXT);"
             "INSERT INTO names " + names + ";"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
             std::to_string(kLargeQuotes - 1) + "),"
             " r AS (SELECT (SELECT name FROM names WHERE k = i % 25) || ' ' ||"
             " (SELECT name FROM names WHERE k = (i / 25) % 4) || ' Ltd ' || i AS c,"
             " printf('%04d-%02d-%02d', 2024 + i % 3, 1 + i % 12, 1 + i % 28) AS d,"
             " printf('Q-2026-%04d', i + 1) AS number FROM n)"
             " INSERT INTO quotes (" + columns + ") SELECT r.number, r.c, 'Order ' || r.d, r.d,"
             " r.d, " + kept + ", lower(r.c) || char(31) || lower('Order ' || r.d) || char(31)"
             " || lower(r.number) FROM r, quotes m WHERE m.id = " + id + ";" + lines +
             "INSERT INTO number_counters (year, last) VALUES (2026, " +
             std::to_string(kLargeQuotes + 1) + ") ON CONFLICT (year) DO UPDATE SET last ="
             " max(last, excluded.last); COMMIT;");
    } else {
      Postgres("BEGIN; CREATE TEMP TABLE names (k integer PRIMARY KEY, name text);"
               "INSERT INTO names " + names + ";"
               "WITH r AS (SELECT (SELECT name FROM names WHERE k = i % 25) || ' ' ||"
               " (SELECT name FROM names WHERE k = (i / 25) % 4) || ' Ltd ' || i AS c,"
               " format('%s-%s-%s', 2024 + i % 3, lpad((1 + i % 12)::text, 2, '0'),"
               " lpad((1 + i % 28)::text, 2, '0')) AS d, 'Q-2026-' || CASE WHEN i < 9999"
               " THEN lpad((i + 1)::text, 4, '0') ELSE (i + 1)::text END AS number"
               " FROM generate_series(1, " + std::to_string(kLargeQuotes - 1) + ") i)"
               " INSERT INTO quotes (" + columns + ") SELECT r.number, r.c, 'Order ' || r.d, r.d,"
               " r.d, " + kept + ", lower(r.c) || chr(31) || lower('Order ' || r.d) || chr(31)"
               " || lower(r.number) FROM r, quotes m WHERE m.id = " + id + ";" + lines +
               "INSERT INTO number_counters (year, last) VALUES (2026, " +
               std::to_string(kLargeQuotes + 1) + ") ON CONFLICT (year) DO UPDATE SET last ="
               " greatest(number_counters.last, excluded.last); COMMIT;");
    }
  }

  void Sqlite(const std::string& sql) const {
    sqlite3* db = nullptr;
    if (sqlite3_open(path_.c_str(), &db) != SQLITE_OK) Fail("cannot open " + path_);
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      Fail(std::string("SQLite: ") + (error ? error : "?"));
    }
    sqlite3_close(db);
  }
  void Postgres(const std::string& sql, const std::string& database = "pricora") const {
    std::string error;
    if (!server_->Exec(sql, database, &error)) Fail("PostgreSQL: " + error);
  }

  StoreKind kind_;
  std::filesystem::path folder_;
  std::string path_;
  StoreLocation location_;
  std::unique_ptr<test::PgServer> server_;
  int64_t fifty_id_ = 0;
};

}  // namespace pricora::bench
