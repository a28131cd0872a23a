// The Open dialog's listing and the save over 100,000 quotes of 10 lines
// (large_quotes.h), on both stores, each against the same statements run
// through SQLite's and libpq's own C interfaces: the floor no store can go
// under. The argument after the name is the store: 0 SQLite, 1 PostgreSQL.
//
//   BM_FirstPage       the first page of the listing (what Open shows)
//   BM_DeepPage        the page after the 50,000th quote (a scroll far down)
//   BM_SearchPage/k/0  a keystroke's first page, a surname (4 % of the quotes)
//   BM_SearchPage/k/1  the same, a quote number (11 quotes; on SQLite through
//                      the trigram index quotes_search)
//   BM_Save50Lines     Ctrl+S on an open quote of 50 lines, durable
//   BM_WholeListing    every quote at once, as the dialog read them before
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/textfold.h"
#include "bench/large_quotes.h"
#include "bench/ratio_reporter.h"

namespace {

using namespace pricora;
using bench::LargeQuotes;
using bench::StoreKind;

// Times the quote store's listing, search and save calls, and beside each the bare statements sent
// through the database's own interface. Page and PageFloor take the same search text and start
// key, so a benchmark and its floor ask for the same rows. The store benchmarks share the
// connections that Open makes on first use, while every floor opens and closes one of its own.
// Setup such as connecting, finding the middle key and preparing SQLite's statements is done
// before the timed loops. At the end main pairs the benchmarks by name for their ratios.
constexpr int kPage = 100;  // the Open dialog's page
// Picked by the benchmark's second argument. Both are plain ASCII and longer than three
// characters, which the SQLite floor counts on for its trigram lookup and its unescaped pattern.
const char* const kSearches[] = {"kowalski", "q-2026-4242"};

// The first argument is cast as it is, so the numbers registered in BothStores must stay the
// values of StoreKind.
StoreKind Kind(const benchmark::State& state) { return static_cast<StoreKind>(state.range(0)); }

// The window's own connection stays open while the dialog's reads, as in the
// program (a database that no program has open is read another way).
struct Connections {
  std::unique_ptr<QuoteStore> window;
  std::unique_ptr<QuoteStore> dialog;
};
// Opens both connections on the first call for a store and hands out the same pair afterwards. The
// statics keep them open until the process ends, so the references that callers hold stay valid.
Connections& Open(StoreKind kind) {
  static Connections stores[2];
  Connections& c = stores[static_cast<int>(kind)];
  if (!c.window) {
    c.window = LargeQuotes::Of(kind).Open();
    c.dialog = LargeQuotes::Of(kind).Open(true);
  }
  return c;
}

// The key of the 50,000th quote in the listing's order.
std::optional<ListKey> Middle(StoreKind kind) {
  // Kept for each store, because finding the key means listing half of the quotes. The benchmark
  // and its floor then start from the very same place.
  static std::optional<ListKey> keys[2];
  std::optional<ListKey>& key = keys[static_cast<int>(kind)];
  if (!key) {
    // The last of the first 50,000 quotes is the key. With 100 quotes to a page, 500 pages lie
    // before it and the next one read is page 501.
    const QuoteListing all = Open(kind).dialog->List("", bench::kLargeQuotes / 2);
    key = ListKey{all.quotes.back().date, all.quotes.back().id};
  }
  return key;
}

// The timed part is ListPage alone: the connection, and the key passed in as `after`, are ready
// before the loop starts. Without a key the page starts at the top of the listing.
void Page(benchmark::State& state, const std::string& search, const std::optional<ListKey>& after) {
  const QuoteStore& store = *Open(Kind(state)).dialog;
  for (auto _ : state) {
    QuotePage page = store.ListPage(search, after, kPage);
    if (page.error) state.SkipWithError(page.error->message.c_str());
    benchmark::DoNotOptimize(page);
  }
}

void BM_FirstPage(benchmark::State& state) { Page(state, "", std::nullopt); }
void BM_DeepPage(benchmark::State& state) { Page(state, "", Middle(Kind(state))); }
void BM_SearchPage(benchmark::State& state) {
  Page(state, kSearches[state.range(1)], std::nullopt);
}

void BM_WholeListing(benchmark::State& state) {
  const QuoteStore& store = *Open(Kind(state)).dialog;
  for (auto _ : state) {
    QuoteListing listing = store.List();
    // The stored set holds one quote more than kLargeQuotes. Any other count marks the run as an
    // error, so a listing cut short cannot pass for a fast one.
    if (listing.quotes.size() != bench::kLargeQuotes + 1) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(listing);
  }
}

void BM_Save50Lines(benchmark::State& state) {
  QuoteStore& store = *Open(Kind(state)).window;
  Quote quote = LargeQuotes::Of(Kind(state)).FiftyLines();
  for (auto _ : state) {
    // Steps the quantity through 1 to 9: 3 becomes 4, and 9 goes back to 1. The result always
    // differs from the value before, so each save has a changed line to write.
    quote.lines[0].quantity = 1 + quote.lines[0].quantity % 9;
    if (auto failed = store.Save(quote)) state.SkipWithError(failed->message.c_str());
  }
}

// ---------------------------------------------------------------- floors

constexpr const char* kColumns =
    "SELECT id, number, customer, reference, quote_date, valid_until, currency, line_count,"
    " monthly_net, yearly_net, once_net, saved_by, saved_at FROM quotes";

// The page's statements, prepared once, each row's columns read and nothing
// kept. A search first counts its matches in the trigram index, up to the
// store's 1,000; so few are then read by id from the table, more by the walk
// along the listing index.
constexpr int64_t kFewMatches = 1000;

// Prepares a scan and, for a search long enough, a count and an indexed lookup. The scan and the
// lookup number their parameters alike (?1 limit, ?2 pattern, ?3 and ?4 key), so the loop binds
// either one with the same code; only the lookup has ?5.
void SqlitePageFloor(benchmark::State& state, const std::string& search,
                     const std::optional<ListKey>& after) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(LargeQuotes::Of(StoreKind::kSqlite).path().c_str(), &db, SQLITE_OPEN_READONLY,
                  nullptr);
  auto prepare = [db, &state](const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(db));
    }
    return stmt;
  };
  // The listing runs from high to low, so the rows after the key are the smaller ones. Id breaks
  // ties between equal dates: after id 40, id 39 of the same date still follows and id 41 does
  // not.
  const std::string key = after ? " (quote_date, id) < (?3, ?4)" : "";
  const std::string order = " ORDER BY quote_date DESC, id DESC LIMIT ?1";
  std::string where;
  if (!search.empty()) where = " WHERE search_text GLOB ?2";
  // The key opens the WHERE clause when there is no search and joins the pattern with AND when
  // there is one.
  if (after) where += (search.empty() ? " WHERE" : " AND") + key;
  sqlite3_stmt* scan = prepare(kColumns + where + order);
  sqlite3_stmt* count = nullptr;
  sqlite3_stmt* found = nullptr;
  // A trigram index has nothing to look up for fewer than three characters, so a shorter search
  // leaves both statements null and always takes the scan.
  if (search.size() >= 3) {  // the searches here are ASCII
    // The inner LIMIT ends the count early, so a common word does not cost a walk over all its
    // matches. This statement numbers its own parameters: ?1 is the phrase and ?2 the limit.
    count = prepare(
        "SELECT count(*) FROM (SELECT 1 FROM quotes_search WHERE quotes_search MATCH ?1 LIMIT ?2)");
    // NOT INDEXED keeps SQLite from walking an index of quotes, so it starts from the ids that
    // matched. The GLOB test stays, so that the same condition decides here as in the scan.
    found = prepare(std::string(kColumns) +
                    " NOT INDEXED WHERE id IN (SELECT rowid FROM quotes_search WHERE quotes_search"
                    " MATCH ?5) AND search_text GLOB ?2" + (after ? " AND" + key : "") + order);
  }
  // GLOB tells upper from lower case, hence the folded text; the stars let it match anywhere, as
  // in *kowalski*.
  const std::string folded = "*" + FoldCase(search) + "*";  // nothing to escape here
  // The double quotes make the search one FTS5 phrase. Without them the hyphens of q-2026-4242
  // would be read as query syntax.
  const std::string phrase = "\"" + FoldCase(search) + "\"";
  for (auto _ : state) {
    sqlite3_stmt* stmt = scan;
    if (count != nullptr) {
      sqlite3_bind_text(count, 1, phrase.c_str(), -1, SQLITE_STATIC);
      // Counting up to 1,001 is enough: that result means more than 1,000 matches, whatever the
      // true number.
      sqlite3_bind_int64(count, 2, kFewMatches + 1);
      sqlite3_step(count);
      if (sqlite3_column_int64(count, 0) <= kFewMatches) {
        stmt = found;
        sqlite3_bind_text(stmt, 5, phrase.c_str(), -1, SQLITE_STATIC);
      }
      // The count has to be read before this reset, which also makes the statement ready to be
      // bound again in the next iteration.
      sqlite3_reset(count);
    }
    // Asks for 101 rows; the one beyond the page is enough to show that more follow.
    sqlite3_bind_int64(stmt, 1, kPage + 1);
    if (!search.empty()) sqlite3_bind_text(stmt, 2, folded.c_str(), -1, SQLITE_STATIC);
    if (after) {
      // SQLITE_STATIC makes no copy, so the date, like the pattern and the phrase, must outlive
      // the statement's use. All of them last for the whole function.
      sqlite3_bind_text(stmt, 3, after->date.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_int64(stmt, 4, after->id);
    }
    int64_t sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int column = 0; column < 13; ++column) {
        // Column 0 (id) and columns 7 to 10 (the line count and the three net amounts) are read as
        // integers, the rest as text by length. The sum gives every read a use, so the compiler
        // cannot drop it.
        sum += column == 0 || (column >= 7 && column <= 10) ? sqlite3_column_int64(stmt, column)
                                                            : sqlite3_column_bytes(stmt, column);
      }
    }
    // SQLite refuses new bindings on a statement that has been stepped and not reset.
    sqlite3_reset(stmt);
    benchmark::DoNotOptimize(sum);
  }
  // Finalizing a null statement does nothing, so the two that a short search leaves out need no
  // test. All must be finalized before sqlite3_close, which otherwise reports the database as
  // busy.
  sqlite3_finalize(scan);
  sqlite3_finalize(count);
  sqlite3_finalize(found);
  sqlite3_close(db);
}

// The caller owns the connection and ends it with PQfinish. A failed attempt also yields an
// object, from which the error message is read.
PGconn* PgConnect() {
  PGconn* conn = PQconnectdb(LargeQuotes::Of(StoreKind::kPostgres).uri().c_str());
  if (PQstatus(conn) != CONNECTION_OK) bench::Fail(PQerrorMessage(conn));
  return conn;
}

// Builds a pattern that matches the folded text anywhere. LIKE's own signs get a backslash, its
// default escape, so they stand for themselves: 50%_a becomes %50\%\_a%.
std::string LikePattern(const std::string& search) {
  std::string pattern = "%";
  for (char c : FoldCase(search)) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

// Each value is pushed before its placeholder is written, so the size of `values` gives the
// number. A deep page has the date as $1, the id as $2 and the limit as $3; a search has the
// pattern as $1 and the limit as $2.
void PgPageFloor(benchmark::State& state, const std::string& search,
                 const std::optional<ListKey>& after) {
  PGconn* conn = PgConnect();
  std::string sql = kColumns;
  std::vector<std::string> values;
  if (!search.empty()) {
    values.push_back(LikePattern(search));
    sql += " WHERE search_text ILIKE $1";
  }
  if (after) {
    values.push_back(after->date);
    values.push_back(std::to_string(after->id));
    sql += std::string(search.empty() ? " WHERE" : " AND") + " (quote_date, id) < ($" +
           std::to_string(values.size() - 1) + ", $" + std::to_string(values.size()) + ")";
  }
  values.push_back(std::to_string(kPage + 1));
  sql += " ORDER BY quote_date DESC, id DESC LIMIT $" + std::to_string(values.size());
  std::vector<const char*> params;
  // The pointers lead into the strings of `values`, so they are taken only after the last
  // push_back, which could move them.
  for (const std::string& v : values) params.push_back(v.c_str());
  for (auto _ : state) {
    PGresult* result = PQexecParams(conn, sql.c_str(), static_cast<int>(params.size()), nullptr,
                                    params.data(), nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_TUPLES_OK) state.SkipWithError(PQerrorMessage(conn));
    int64_t sum = 0;
    for (int r = 0; r < PQntuples(result); ++r) {
      // The whole result is already in this process when PQexecParams returns, so reading the
      // lengths costs no further trip to the server.
      for (int column = 0; column < 13; ++column) sum += PQgetlength(result, r, column);
    }
    PQclear(result);
    benchmark::DoNotOptimize(sum);
  }
  PQfinish(conn);
}

void PageFloor(benchmark::State& state, const std::string& search,
               const std::optional<ListKey>& after) {
  if (Kind(state) == StoreKind::kSqlite) {
    SqlitePageFloor(state, search, after);
  } else {
    PgPageFloor(state, search, after);
  }
}

void BM_FirstPageFloor(benchmark::State& state) { PageFloor(state, "", std::nullopt); }
void BM_DeepPageFloor(benchmark::State& state) { PageFloor(state, "", Middle(Kind(state))); }
void BM_SearchPageFloor(benchmark::State& state) {
  PageFloor(state, kSearches[state.range(1)], std::nullopt);
}

// The header's columns that a save writes, and the lines as they are kept.
constexpr const char* kSetHeader =
    "customer = customer, reference = reference, quote_date = quote_date,"
    " valid_until = valid_until, vat_country = vat_country, vat_treatment = vat_treatment,"
    " home_country = home_country, base_currency = base_currency, currency = currency,"
    " rate = rate, rate_date = rate_date, notes = notes, line_count = line_count,"
    " monthly_net = monthly_net, yearly_net = yearly_net, once_net = once_net,"
    " saved_by = saved_by, saved_at = saved_at, search_text = search_text,"
    " version = version + 1";
// Must equal the number of columns in quote_lines: the lines are read by position, and the INSERT
// names no columns, so it relies on the table's own order.
constexpr int kLineColumns = 13;

// The save's statements in one durable transaction: the quote's row written
// over its version, its lines deleted and written again (as they are kept,
// read once), as SQLite's own interface runs them with prepared statements.
void SqliteSaveFloor(benchmark::State& state) {
  const LargeQuotes& quotes = LargeQuotes::Of(StoreKind::kSqlite);
  Open(StoreKind::kSqlite);  // the window's connection, as in BM_Save50Lines
  const int64_t id = quotes.FiftyLines().header.id;
  sqlite3* db = nullptr;
  sqlite3_open(quotes.path().c_str(), &db);
  // This setting belongs to the connection, so it is made here too; with it a commit waits until
  // its data is synced.
  sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  // Another connection to the file is open, so a lock is waited for up to five seconds instead of
  // failing at once.
  sqlite3_busy_timeout(db, 5000);
  auto prepare = [db, &state](const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(db));
    }
    return stmt;
  };
  sqlite3_stmt* version = prepare("SELECT version FROM quotes WHERE id = ?1");
  sqlite3_bind_int64(version, 1, id);
  sqlite3_step(version);
  // Read once; from here on the loop counts along. If the row holds version 7, the UPDATE matches
  // 7 and stores 8, and the next iteration asks for 8.
  int64_t current = sqlite3_column_int64(version, 0);
  sqlite3_finalize(version);
  // The lines as kept, each value as SQLite holds it.
  std::vector<std::vector<sqlite3_value*>> lines;
  sqlite3_stmt* read = prepare("SELECT * FROM quote_lines WHERE quote_id = ?1 ORDER BY position");
  sqlite3_bind_int64(read, 1, id);
  while (sqlite3_step(read) == SQLITE_ROW) {
    std::vector<sqlite3_value*> line;
    // A column's value lasts only until the next step, so each is duplicated, its type and NULLs
    // included. The copies are freed after the loop.
    for (int c = 0; c < kLineColumns; ++c) line.push_back(sqlite3_value_dup(sqlite3_column_value(read, c)));
    lines.push_back(std::move(line));
  }
  sqlite3_finalize(read);
  sqlite3_stmt* update = prepare(std::string("UPDATE quotes SET ") + kSetHeader +
                                 " WHERE id = ?1 AND version = ?2");
  sqlite3_stmt* remove = prepare("DELETE FROM quote_lines WHERE quote_id = ?1");
  sqlite3_stmt* insert = prepare(
      "INSERT INTO quote_lines VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
  for (auto _ : state) {
    // IMMEDIATE takes the write lock at the start, so the transaction cannot get stuck halfway on
    // turning a read lock into a write lock.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_bind_int64(update, 1, id);
    sqlite3_bind_int64(update, 2, current);
    sqlite3_step(update);
    sqlite3_reset(update);
    // Has to come before the DELETE, which would replace this count with its own. Zero rows means
    // that the stored version was not the expected one.
    if (sqlite3_changes(db) != 1) state.SkipWithError("the version moved");
    ++current;
    sqlite3_bind_int64(remove, 1, id);
    // The old lines go before the new ones are written, because this DELETE takes every line of
    // the quote and would remove the new ones as well.
    sqlite3_step(remove);
    sqlite3_reset(remove);
    for (const std::vector<sqlite3_value*>& line : lines) {
      // Parameters count from 1 and columns from 0.
      for (int c = 0; c < kLineColumns; ++c) sqlite3_bind_value(insert, c + 1, line[c]);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(db));
    }
  }
  for (auto& line : lines) {
    for (sqlite3_value* value : line) sqlite3_value_free(value);
  }
  sqlite3_finalize(update);
  sqlite3_finalize(remove);
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

// Runs one statement in one round trip and returns its result, which the caller must clear, also
// after an error. Statements without rows and SELECTs report success with different codes, so both
// are accepted.
PGresult* PgRun(benchmark::State& state, PGconn* conn, const std::string& sql,
                const std::vector<const char*>& params = {}) {
  PGresult* result = PQexecParams(conn, sql.c_str(), static_cast<int>(params.size()), nullptr,
                                  params.empty() ? nullptr : params.data(), nullptr, nullptr, 0);
  const ExecStatusType status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    state.SkipWithError(PQerrorMessage(conn));
  }
  return result;
}

// The store's six round trips as libpq runs them: BEGIN, the quote's row
// over its version, the lines deleted, the fifty written in one statement,
// the notification, COMMIT.
void PgSaveFloor(benchmark::State& state) {
  const int64_t id = LargeQuotes::Of(StoreKind::kPostgres).FiftyLines().header.id;
  PGconn* conn = PgConnect();
  const std::string key = std::to_string(id);
  PGresult* head = PgRun(state, conn, "SELECT version FROM quotes WHERE id = $1", {key.c_str()});
  int64_t current = std::stoll(PQgetvalue(head, 0, 0));
  PQclear(head);
  PGresult* kept = PgRun(state, conn,
                         "SELECT * FROM quote_lines WHERE quote_id = $1 ORDER BY position",
                         {key.c_str()});
  std::vector<std::string> values;  // every line's columns, NULL as an absent value
  std::vector<bool> nulls;
  std::string insert = "INSERT INTO quote_lines VALUES ";
  for (int r = 0; r < PQntuples(kept); ++r) {
    // Writes one group of placeholders for each line, numbered straight through: the first line
    // has $1 to $13, the second $14 to $26, and the fiftieth ends at $650.
    insert += r == 0 ? "(" : ", (";
    for (int c = 0; c < kLineColumns; ++c) {
      values.push_back(PQgetvalue(kept, r, c));
      // PQgetvalue gives an empty string for NULL as well, so the difference is kept apart here.
      nulls.push_back(PQgetisnull(kept, r, c));
      insert += (c ? ", $" : "$") + std::to_string(values.size());
    }
    insert += ")";
  }
  PQclear(kept);
  std::vector<const char*> params;
  // A null pointer is how libpq is told of an SQL NULL. The pointers are taken once `values` is
  // complete, since growing it would move the strings.
  for (size_t i = 0; i < values.size(); ++i) params.push_back(nulls[i] ? nullptr : values[i].c_str());
  const std::string update =
      std::string("UPDATE quotes SET ") + kSetHeader + " WHERE id = $1 AND version = $2";
  for (auto _ : state) {
    const std::string version = std::to_string(current);
    PQclear(PgRun(state, conn, "BEGIN"));
    PGresult* updated = PgRun(state, conn, update, {key.c_str(), version.c_str()});
    // libpq gives the number of changed rows as text, hence the comparison with a string.
    if (std::string(PQcmdTuples(updated)) != "1") state.SkipWithError("the version moved");
    PQclear(updated);
    ++current;
    PQclear(PgRun(state, conn, "DELETE FROM quote_lines WHERE quote_id = $1", {key.c_str()}));
    PQclear(PgRun(state, conn, insert, params));
    // PostgreSQL holds a notification back until its transaction commits, so listeners hear of the
    // save only once it is visible.
    PQclear(PgRun(state, conn, "SELECT pg_notify('pricora_quotes', $1)", {key.c_str()}));
    PQclear(PgRun(state, conn, "COMMIT"));
  }
  PQfinish(conn);
}

void BM_SaveFloor(benchmark::State& state) {
  if (Kind(state) == StoreKind::kSqlite) {
    SqliteSaveFloor(state);
  } else {
    PgSaveFloor(state);
  }
}

void BothStores(benchmark::internal::Benchmark* b) {
  // Real time is what counts here: waiting for the disk or for the PostgreSQL server hardly shows
  // in this process's CPU time.
  b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
  bench::AddRange(b);
}
void BothStoresBothSearches(benchmark::internal::Benchmark* b) {
  // Each pair is the store and then the index into kSearches, which gives names such as
  // BM_SearchPage/1/0 for PostgreSQL and the surname.
  b->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
  bench::AddRange(b);
}

BENCHMARK(BM_FirstPage)->Apply(BothStores);
BENCHMARK(BM_FirstPageFloor)->Apply(BothStores);
BENCHMARK(BM_DeepPage)->Apply(BothStores);
BENCHMARK(BM_DeepPageFloor)->Apply(BothStores);
BENCHMARK(BM_SearchPage)->Apply(BothStoresBothSearches);
BENCHMARK(BM_SearchPageFloor)->Apply(BothStoresBothSearches);
BENCHMARK(BM_Save50Lines)->Apply(BothStores);
BENCHMARK(BM_SaveFloor)->Apply(BothStores);
BENCHMARK(BM_WholeListing)->Apply(BothStores);

}  // namespace

int main(int argc, char** argv) {
  using pricora::bench::Ratio;
  std::vector<Ratio> ratios;
  for (const char* const k : {"0", "1"}) {
    const std::string store = std::string(k) == "0" ? "SQLite" : "PostgreSQL";
    // The ratios find their benchmarks by name, so this suffix must follow the registered
    // arguments: /0 for SQLite, and /0/1 once the search index is added.
    const std::string arg = std::string("/") + k;
    ratios.push_back({store + ": first page / the same statement alone", "BM_FirstPage" + arg,
                      "BM_FirstPageFloor" + arg, ""});
    ratios.push_back({store + ": page 501 / the same statement alone", "BM_DeepPage" + arg,
                      "BM_DeepPageFloor" + arg, ""});
    ratios.push_back({store + ": search, surname / the same statement alone",
                      "BM_SearchPage" + arg + "/0", "BM_SearchPageFloor" + arg + "/0", ""});
    ratios.push_back({store + ": search, quote number / the same statement alone",
                      "BM_SearchPage" + arg + "/1", "BM_SearchPageFloor" + arg + "/1", ""});
    ratios.push_back({store + ": save 50 lines / the same statements alone",
                      "BM_Save50Lines" + arg, "BM_SaveFloor" + arg, ""});
    // The one ratio without a floor: both sides are the store's own calls, and it shows what
    // reading page by page saves.
    ratios.push_back({store + ": every quote at once / the first page", "BM_WholeListing" + arg,
                      "BM_FirstPage" + arg, ""});
  }
  return pricora::bench::RunWithRatios(argc, argv, std::move(ratios));
}
