// The quotes database at the size of years of use (10,000 quotes of 10 lines)
// and the quote model's totals, each against what SQLite or the machine needs
// at the least for the same work.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/quote_database.h"
#include "bench/ratio_reporter.h"
#include "pricing/catalogue.h"
#include "store/integritycheck.h"
#include "store/sqlitestore.h"
#include "tests/support/quote_fixtures.h"
#include "tests/support/files.h"

namespace {

using namespace pricora;

using bench::kQuotes;

// One database for every benchmark of the run, filled once, and a quote of
// fifty lines that the saves write again.
struct Fixture : bench::QuoteDatabase {
  Quote fifty_lines = test_quotes::Sample("Fifty Lines GmbH", "2026-03-02", 50);
  Fixture() {
    if (store->Save(fifty_lines)) std::abort();
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_OpenDialogList(benchmark::State& state) {
  QuoteStore& store = *Shared().store;
  for (auto _ : state) {
    QuoteListing listing = store.List();
    if (listing.quotes.size() != kQuotes + 1) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(listing);
  }
}

// A keystroke in the search box: a surname (1 % of the quotes) and a number.
void BM_SearchKeystroke(benchmark::State& state) {
  QuoteStore& store = *Shared().store;
  const char* search = state.range(0) == 0 ? "kowalski" : "Q-2025-000";
  for (auto _ : state) {
    QuoteListing listing = store.List(search);
    benchmark::DoNotOptimize(listing);
  }
}

// Ctrl+S on an open quote of 50 lines: one transaction that waits for the disk.
void BM_Save50Lines(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    f.fifty_lines.lines[0].quantity = 1 + f.fifty_lines.lines[0].quantity % 9;
    if (f.store->Save(f.fifty_lines)) state.SkipWithError("save failed");
  }
}

// Opening the database of 10,000 quotes, as the Quote window does first.
void BM_OpenStore(benchmark::State& state) {
  const std::string path = Shared().database.string();
  for (auto _ : state) {
    QuoteStore::Opened opened = SqliteQuoteStore::Open(path);
    benchmark::DoNotOptimize(opened);
  }
}

// The shared database made ten times as large, 100,000 quotes of 10 lines
// (a copy, each quote again under nine other ids and numbers).
struct LargeDatabase {
  std::filesystem::path path;
  LargeDatabase() {
    path = Shared().folder / "large.sqlite";
    Shared().store.reset();  // its log written back into the file
    std::filesystem::copy_file(Shared().database, path);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    std::string sql = "BEGIN;";
    for (int k = 1; k < 10; ++k) {
      const std::string offset = std::to_string(k * 1000000);
      sql += "CREATE TEMP TABLE q AS SELECT * FROM quotes WHERE id < 1000000;"
             "UPDATE q SET id = id + " + offset + ", number = number || '-" + std::to_string(k) +
             "';INSERT INTO quotes SELECT * FROM q;DROP TABLE q;"
             "CREATE TEMP TABLE l AS SELECT * FROM quote_lines WHERE quote_id < 1000000;"
             "UPDATE l SET quote_id = quote_id + " + offset +
             ";INSERT INTO quote_lines SELECT * FROM l;DROP TABLE l;";
    }
    sql += "COMMIT;PRAGMA wal_checkpoint(TRUNCATE);";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    sqlite3_close(db);
    Shared().store = std::move(SqliteQuoteStore::Open(Shared().database.string()).store);
  }
};

LargeDatabase& Large() {
  static LargeDatabase large;
  return large;
}

// The store's check of the whole file at 100,000 quotes, on its own thread
// as the store runs it once opened.
void BM_IntegrityCheck100k(benchmark::State& state) {
  const std::string path = Large().path.string();
  for (auto _ : state) {
    IntegrityCheck check(path);
    if (check.Finding()) state.SkipWithError("the copy is damaged");
  }
  state.counters["MiB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
}

Quote ThousandLines() {
  Quote quote = test_quotes::Sample("Totals", "2026-03-02", 1000);
  quote.header.currency = {"GBP", 0.8537, "2026-03-01"};
  return quote;
}

void BM_Totals1000Lines(benchmark::State& state) {
  const Quote quote = ThousandLines();
  for (auto _ : state) {
    QuoteTotals totals = ComputeTotals(quote);
    benchmark::DoNotOptimize(totals);
  }
}

// ---------------------------------------------------------------- floors

// Reading the same file whole from the page cache: what any look at every
// page costs at the least.
void BM_ReadFileFloor100k(benchmark::State& state) {
  const std::filesystem::path path = Large().path;
  for (auto _ : state) benchmark::DoNotOptimize(test_support::ReadFile(path));
}

// The list's own query run by SQLite alone, each row's texts and numbers
// read and nothing kept: what the store adds on top is the rows it hands over.
void BM_QueryFloor(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(Shared().database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  const bool search = state.range(0) == 1;
  const std::string sql =
      std::string(
          "SELECT id, number, customer, reference, quote_date, valid_until, currency,"
          " line_count, monthly_net, yearly_net, once_net FROM quotes ") +
      (search ? "NOT INDEXED WHERE customer LIKE ?1 ESCAPE '\\' OR reference LIKE ?1 ESCAPE '\\'"
                " OR number LIKE ?1 ESCAPE '\\' "
              : "") +
      "ORDER BY quote_date DESC, id DESC";
  sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
  for (auto _ : state) {
    if (search) sqlite3_bind_text(stmt, 1, "%kowalski%", -1, SQLITE_STATIC);
    int64_t sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int column = 0; column < 11; ++column) {
        sum +=
            column >= 7 ? sqlite3_column_int64(stmt, column) : sqlite3_column_bytes(stmt, column);
      }
    }
    sqlite3_reset(stmt);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// One transaction of one row that waits for the disk, in the same folder and
// the same journal mode: what any durable save costs.
void BM_CommitFloor(benchmark::State& state) {
  const std::filesystem::path path = Shared().folder / "floor.sqlite";
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
               " CREATE TABLE IF NOT EXISTS t (x INTEGER)",
               nullptr, nullptr, nullptr);
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO t VALUES (1); COMMIT", nullptr, nullptr,
                 nullptr);
  }
  sqlite3_close(db);
}

// Three amounts a line times the rate, rounded to cents by llround and summed:
// arithmetic without the decimal rounding rule.
void BM_TotalsFloor(benchmark::State& state) {
  const Quote quote = ThousandLines();
  const double rate = quote.header.currency.rate;
  for (auto _ : state) {
    std::vector<int64_t> cents(quote.lines.size() * 3);
    int64_t total = 0;
    for (size_t i = 0; i < quote.lines.size(); ++i) {
      const QuoteLine& line = quote.lines[i];
      for (size_t p = 0; p < 3; ++p) {
        const double sell = line.cost[p] * (1 + line.markup_percent / 100);
        cents[i * 3 + p] = std::llround(sell * rate * 100) * line.quantity;
        total += cents[i * 3 + p];
      }
    }
    benchmark::DoNotOptimize(cents);
    benchmark::DoNotOptimize(total);
  }
}

BENCHMARK(BM_OpenDialogList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save50Lines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Totals1000Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommitFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TotalsFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IntegrityCheck100k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFileFloor100k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  using pricora::bench::Ratio;
  return pricora::bench::RunWithRatios(
      argc, argv,
      {{"Open dialog list / its query in SQLite alone (CPU)", "BM_OpenDialogList",
        "BM_QueryFloor/0", "cpu"},
       {"search (surname) / its query in SQLite alone (CPU)", "BM_SearchKeystroke/0",
        "BM_QueryFloor/1", "cpu"},
       {"save 50 lines / one-row durable commit", "BM_Save50Lines", "BM_CommitFloor", ""},
       {"totals of 1,000 lines / plain arithmetic (CPU)", "BM_Totals1000Lines", "BM_TotalsFloor",
        "cpu"},
       {"check of the whole file, 100,000 quotes / reading the file", "BM_IntegrityCheck100k",
        "BM_ReadFileFloor100k", ""}});
}
