// The quotes database under stress: an old layout to migrate, files that are
// no usable database, and a program killed in the middle of a save.
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "quotes/dates.h"
#include "store/sqlitestore.h"
#include "store/schema.h"
#include "support/files.h"
#include "support/quote_fixtures.h"
#include "support/sandbox.h"

namespace pricora {
namespace {

using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

// Runs statements on the file with SQLite itself, as another program would.
void ExecRaw(const std::filesystem::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

int64_t QueryRaw(const std::filesystem::path& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  const int64_t value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return value;
}

// The first layout of the quotes database, as the first program that kept
// quotes wrote it, and one quote in it. Kept here as it was, whatever the
// program's own migrations say, so a change to them cannot hide a break.
const char kFirstLayout[] = R"sql(
CREATE TABLE quotes (
  id INTEGER PRIMARY KEY, number TEXT NOT NULL UNIQUE, customer TEXT NOT NULL,
  reference TEXT NOT NULL, quote_date TEXT NOT NULL, valid_until TEXT NOT NULL,
  vat_country TEXT NOT NULL, vat_treatment TEXT NOT NULL, home_country TEXT NOT NULL,
  base_currency TEXT NOT NULL, currency TEXT NOT NULL, rate REAL NOT NULL,
  rate_date TEXT NOT NULL, notes TEXT NOT NULL);
CREATE TABLE quote_lines (
  quote_id INTEGER NOT NULL REFERENCES quotes (id) ON DELETE CASCADE,
  position INTEGER NOT NULL, service TEXT NOT NULL, description TEXT NOT NULL,
  inputs TEXT NOT NULL, monthly_cost REAL NOT NULL, yearly_cost REAL NOT NULL,
  once_cost REAL NOT NULL, monthly_sell REAL, yearly_sell REAL, once_sell REAL,
  markup REAL NOT NULL, quantity INTEGER NOT NULL, PRIMARY KEY (quote_id, position));
CREATE TABLE markups (service TEXT PRIMARY KEY, percent REAL NOT NULL);
CREATE TABLE currencies (code TEXT PRIMARY KEY, rate REAL NOT NULL, rate_date TEXT NOT NULL);
CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
INSERT INTO quotes VALUES (7, 'Q-2026-0007', 'Nordlicht GmbH', 'PO 4471', '2026-02-10',
  '2026-03-12', 'Germany', 'country', 'Greece', 'EUR', 'GBP', 0.85, '2026-02-09', 'Old notes');
INSERT INTO quote_lines VALUES (7, 0, 'webnest', 'Webnest: 3 accounts, plan Pro; Support plan: Gold',
  '{"accounts":3,"plan":"Pro","support":"Gold"}', 6, 432, 0, NULL, NULL, NULL, 20, 2);
INSERT INTO quote_lines VALUES (7, 1, 'dealerdesk', 'Dealerdesk: Plan: Shared',
  '{"clients":3,"databases":45,"plan":"Shared"}', 15, 60, 0, 8, 96, 0, 0, 1);
INSERT INTO markups VALUES ('stravo', 30);
INSERT INTO currencies VALUES ('GBP', 0.85, '2026-02-09');
PRAGMA application_id = 1349673809;
PRAGMA user_version = 1;
)sql";

TEST(QuoteStoreLayout, MigratesTheFirstLayoutAndKeepsEveryQuote) {
  TempDir dir("pricora-quotes");
  const auto path = dir.path() / "quotes.sqlite";
  ExecRaw(path, kFirstLayout);

  QuoteStore::Opened opened = SqliteQuoteStore::Open(path.string());
  ASSERT_TRUE(opened.store) << opened.error;
  QuoteStore& store = *opened.store;
  const LoadedQuote loaded = store.Load(7);
  ASSERT_TRUE(loaded.quote) << test_quotes::Said(loaded.error);
  const Quote& quote = *loaded.quote;
  EXPECT_EQ(quote.header.customer, "Nordlicht GmbH");
  EXPECT_EQ(quote.header.currency, (CurrencyRate{"GBP", 0.85, "2026-02-09"}));
  ASSERT_EQ(quote.lines.size(), 2u);
  EXPECT_EQ(quote.lines[0].source.plan, "Pro");
  EXPECT_EQ(quote.lines[0].quantity, 2);
  EXPECT_EQ(quote.lines[1].sell, (PeriodAmounts{8, 96, 0}));

  // The list's figures were worked out for the quote that was already there:
  // 6 x 1.2 = 7.20 -> 6.12 GBP a unit, two units, and 8.00 -> 6.80.
  const QuoteListing listing = store.List("nordlicht");
  ASSERT_EQ(listing.quotes.size(), 1u);
  EXPECT_EQ(listing.quotes[0].line_count, 2);
  EXPECT_EQ(MoneyText(listing.quotes[0].net[kMonthly]), "19.04");

  Markups markups;
  ASSERT_EQ(store.LoadMarkups(markups), std::nullopt);
  EXPECT_EQ(markups.For(Service::kStravo), 30);

  // The old quote is its first version; the kept rate was set against the
  // price lists' currency of then, the euro.
  EXPECT_EQ(quote.header.version, 1);
  std::vector<CurrencyRate> rates;
  ASSERT_EQ(store.ListCurrencies(rates, "EUR"), std::nullopt);
  EXPECT_EQ(rates, (std::vector<CurrencyRate>{{"GBP", 0.85, "2026-02-09"}}));

  // Numbering goes on after the highest number of the old layout (in the
  // year the new quote is saved in).
  Quote next = test_quotes::Sample("New", "2026-03-01", 1);
  ASSERT_EQ(store.Save(next), std::nullopt);
  const std::string year = TodayIso().substr(0, 4);
  EXPECT_EQ(next.header.number, "Q-" + year + (year == "2026" ? "-0008" : "-0001"));
  opened.store.reset();
  EXPECT_EQ(QueryRaw(path, "PRAGMA user_version"), kQuoteSchemaVersion);
  EXPECT_EQ(QueryRaw(path, "PRAGMA foreign_key_check"), -1);  // no row: nothing dangles
}

// A database left at any earlier layout opens in today's: its quotes read
// whole, the search finds them, and the layout is kept in both places.
TEST(QuoteStoreLayout, MigratesEveryEarlierLayout) {
  for (int layout = 1; layout < kQuoteSchemaVersion; ++layout) {
    TempDir dir("pricora-quotes");
    const auto path = dir.path() / "quotes.sqlite";
    ExecRaw(path, kFirstLayout);
    {
      SqliteDb db(path.string(), SQLITE_OPEN_READWRITE);
      MigrateQuoteSchema(db, 1, layout);
    }
    ASSERT_EQ(QueryRaw(path, "PRAGMA user_version"), layout);

    QuoteStore::Opened opened = SqliteQuoteStore::Open(path.string());
    ASSERT_TRUE(opened.store) << layout << ": " << opened.error;
    const LoadedQuote loaded = opened.store->Load(7);
    ASSERT_TRUE(loaded.quote) << layout << ": " << test_quotes::Said(loaded.error);
    EXPECT_EQ(loaded.quote->header.customer, "Nordlicht GmbH");
    EXPECT_EQ(loaded.quote->lines.size(), 2u);
    EXPECT_EQ(loaded.quote->header.created_by, "");  // not known before
    // Quotes before their life was kept are drafts, with today's VAT kept
    // (a program of the fifth layout kept it itself when it made the layout).
    EXPECT_EQ(loaded.quote->header.status, QuoteStatus::kDraft) << layout;
    if (layout < 5) {
      EXPECT_EQ(loaded.quote->header.vat_label, ComputeTotals(*loaded.quote).vat_label) << layout;
      EXPECT_FALSE(loaded.quote->header.vat_label.empty()) << layout;
    }
    EXPECT_EQ(opened.store->List("NORDLICHT").quotes.size(), 1u) << layout;
    Quote next = test_quotes::Sample("New", "2026-03-01", 1);
    EXPECT_EQ(opened.store->Save(next), std::nullopt) << layout;
    opened.store.reset();
    EXPECT_EQ(QueryRaw(path, "SELECT max(version) FROM schema_version"), kQuoteSchemaVersion);
    EXPECT_EQ(QueryRaw(path, "PRAGMA user_version"), kQuoteSchemaVersion);
  }
}

// A quotes database of one quote, made by the program itself.
void MakeDatabase(const std::filesystem::path& path, int lines) {
  QuoteStore::Opened opened = SqliteQuoteStore::Open(path.string());
  ASSERT_TRUE(opened.store) << opened.error;
  Quote quote = test_quotes::Sample("Customer", "2026-03-01", lines);
  ASSERT_EQ(opened.store->Save(quote), std::nullopt);
}

// Garbles the start of every page after the first: the tables are damaged,
// the file's header and schema are not.
void OverwritePageStarts(const std::filesystem::path& path) {
  std::string bytes = ReadFile(path);
  for (size_t i = 4096; i < bytes.size(); i += 4096) bytes.replace(i, 200, 200, '\xA5');
  WriteFile(path, bytes);
}

TEST(QuoteStoreLayout, LeavesAFileItCannotUseAsItWas) {
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path&);
    const char* reason;
  };
  const Case cases[] = {
      {"a text file",
       [](const std::filesystem::path& p) {
         WriteFile(p, std::string(3000, 'x') + "\nThese are not quotes.\n");
       },
       "it is not a database, or it is damaged"},
      {"a database whose header was overwritten",
       [](const std::filesystem::path& p) {
         MakeDatabase(p, 40);
         std::string bytes = ReadFile(p);
         bytes.replace(0, 16, "Damaged header!!");
         WriteFile(p, bytes);
       },
       "it is not a database, or it is damaged"},
      {"a database cut short",
       [](const std::filesystem::path& p) {
         MakeDatabase(p, 400);
         const std::string bytes = ReadFile(p);
         WriteFile(p, bytes.substr(0, bytes.size() / 2));
       },
       "it is damaged"},
      {"a database with pages overwritten",
       [](const std::filesystem::path& p) {
         MakeDatabase(p, 400);
         OverwritePageStarts(p);
       },
       "it is damaged"},
      {"a database with one page in the middle overwritten",
       [](const std::filesystem::path& p) {
         MakeDatabase(p, 400);
         std::string bytes = ReadFile(p);
         const size_t middle = bytes.size() / 4096 / 2 * 4096;
         bytes.replace(middle, 4096, 4096, '\xA5');
         WriteFile(p, bytes);
       },
       "it is damaged"},
      {"a damaged database not yet in the store's journal mode",
       [](const std::filesystem::path& p) {
         MakeDatabase(p, 400);
         ExecRaw(p, "PRAGMA journal_mode = DELETE");
         OverwritePageStarts(p);
       },
       "it is damaged"},
      {"a database of a newer program",
       [](const std::filesystem::path& p) {
         MakeDatabase(p, 3);
         ExecRaw(p, "PRAGMA user_version = 99");
       },
       "it was written by a newer version of Pricora"},
      {"a database of a newer program, by its layout table",
       [](const std::filesystem::path& p) {
         MakeDatabase(p, 3);
         ExecRaw(p, "UPDATE schema_version SET version = " + std::to_string(kQuoteSchemaVersion + 1));
       },
       "it was written by a newer version of Pricora"},
      {"another program's database",
       [](const std::filesystem::path& p) {
         ExecRaw(p, "CREATE TABLE invoices (id INTEGER PRIMARY KEY); PRAGMA user_version = 2;");
       },
       "it holds no Pricora quotes"},
  };
  for (const Case& c : cases) {
    TempDir dir("pricora-quotes");
    const auto path = dir.path() / "quotes.sqlite";
    c.make(path);
    const std::string before = ReadFile(path);
    ASSERT_FALSE(before.empty()) << c.what;

    QuoteStore::Opened opened = SqliteQuoteStore::Open(path.string());
    std::string message = opened.error;
    if (opened.store) {
      // Damage deep in the file is found by the check of the whole file that
      // every write waits for, whether or not a read came upon it first.
      Quote quote = test_quotes::Sample("C", "2026-03-02", 2);
      EXPECT_TRUE(opened.store->Save(quote)) << c.what;
      EXPECT_TRUE(opened.store->SaveMarkups(Markups{})) << c.what;
      message = opened.store->DamageFound().value_or("(no damage found)");
      opened.store.reset();
    }
    EXPECT_NE(message.find(path.string()), std::string::npos) << c.what << ": " << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
    EXPECT_TRUE(ReadFile(path) == before) << c.what << ": the file was changed";
  }
}

TEST(QuoteStoreLayout, NamesAFolderItCannotOpen) {
  TempDir dir("pricora-quotes");
  const auto folder = dir.path() / "quotes.sqlite";
  std::filesystem::create_directory(folder);
  EXPECT_EQ(SqliteQuoteStore::Open(folder.string()).error,
            "Cannot open the quotes database " + folder.string() +
                ": it is no regular file. The file is left as it is.");
  const auto nowhere = dir.path() / "missing" / "quotes.sqlite";
  EXPECT_EQ(SqliteQuoteStore::Open(nowhere.string()).error,
            "Cannot open the quotes database " + nowhere.string() + ": No such file or directory.");
  if (geteuid() != 0) {  // root reads every file whatever its permissions
    const auto locked = dir.path() / "locked.sqlite";
    MakeDatabase(locked, 1);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    EXPECT_EQ(SqliteQuoteStore::Open(locked.string()).error,
              "Cannot open the quotes database " + locked.string() +
                  ": Permission denied. The file is left as it is.");
  }
}

// Runs `work` where file permissions hold: as this user, or when the tests run
// as root (who writes every file whatever its permissions) in a child process
// as the unprivileged user "nobody", in `folder`, which is then given to it.
std::string WherePermissionsHold(const std::filesystem::path& folder,
                                 const std::function<std::string()>& work) {
  if (geteuid() != 0) return work();
  constexpr uid_t kNobody = 65534;
  if (chown(folder.c_str(), kNobody, kNobody) != 0) return "(cannot give the folder away)";
  int ends[2];
  if (pipe(ends) != 0) return "(no pipe)";
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    std::string result = "(cannot become nobody)";
    if (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0) result = work();
    const ssize_t written = write(ends[1], result.data(), result.size());
    _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
  }
  close(ends[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return result;
}

// SQLite makes the log and the index beside a database with the database's own
// permissions; left read-only by a run that could not write, they refuse every
// save after the database is writable again. The message names them.
TEST(QuoteStoreLayout, NamesTheFileBesideTheDatabaseThatIsReadOnly) {
  for (const char* suffix : {"-shm", "-wal"}) {
    SCOPED_TRACE(suffix);
    TempDir dir("pricora-quotes");
    const auto path = dir.path() / "quotes.sqlite";
    const auto beside = path.string() + suffix;
    const std::string message = WherePermissionsHold(dir.path(), [&] {
      MakeDatabase(path, 1);
      WriteFile(beside, "");
      std::filesystem::permissions(beside, std::filesystem::perms::owner_read,
                                   std::filesystem::perm_options::replace);
      QuoteStore::Opened opened = SqliteQuoteStore::Open(path.string());
      if (!opened.store) return opened.error;
      Quote quote = test_quotes::Sample("C", "2026-03-02", 1);
      return test_quotes::Said(opened.store->Save(quote), "(saved)");
    });
    EXPECT_NE(message.find("the file " + beside + " beside it is read-only"), std::string::npos)
        << message;
  }
}

TEST(QuoteStoreCrash, ASaveWaitsForAnotherProgramsSaveToEnd) {
  TempDir dir("pricora-quotes");
  const auto path = dir.path() / "quotes.sqlite";
  QuoteStore::Opened opened = SqliteQuoteStore::Open(path.string());
  ASSERT_TRUE(opened.store) << opened.error;
  // Another program holds the write lock for a moment.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO markups VALUES ('stravo', 5)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::thread commit([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  Quote quote = test_quotes::Sample("Waiting", "2026-03-02", 3);
  const auto start = std::chrono::steady_clock::now();
  const StoreResult error = opened.store->Save(quote);
  const auto waited = std::chrono::steady_clock::now() - start;
  commit.join();
  sqlite3_close(other);
  EXPECT_EQ(error, std::nullopt);
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  EXPECT_EQ(quote.header.number, "Q-2026-0001");
}

// A quote of `lines` lines, every one of them carrying `quantity`: a mix of
// two saves shows as a customer that does not fit its lines.
Quote Version(const Quote& saved, const std::string& customer, int lines, int quantity) {
  Quote quote = test_quotes::Sample(customer, "2026-03-01", lines);
  quote.header.id = saved.header.id;
  quote.header.number = saved.header.number;
  for (QuoteLine& line : quote.lines) line.quantity = quantity;
  return quote;
}

TEST(QuoteStoreCrash, AProgramKilledWhileSavingLeavesTheOldOrTheNewQuoteWhole) {
  TempDir dir("pricora-quotes");
  const auto path = dir.path() / "quotes.sqlite";
  Quote saved = test_quotes::Sample("Old", "2026-03-01", 1);
  {
    QuoteStore::Opened opened = SqliteQuoteStore::Open(path.string());
    ASSERT_TRUE(opened.store) << opened.error;
    ASSERT_EQ(opened.store->Save(saved), std::nullopt);
  }
  const Quote old_quote = Version(saved, "Old", 300, 1);
  const Quote new_quote = Version(saved, "New", 500, 2);
  int seen_old = 0, seen_new = 0;
  for (int round = 0; round < 16; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child saves the two versions in turn until it is killed, saying
      // on the pipe when each save begins.
      close(ready[0]);
      QuoteStore::Opened opened = SqliteQuoteStore::Open(path.string());
      if (!opened.store) _exit(2);
      int64_t version = opened.store->StampOf(saved.header.id).value_or(QuoteStamp{}).version;
      for (int i = 0;; ++i) {
        Quote quote = i % 2 == 0 ? new_quote : old_quote;
        quote.header.version = version;
        if (write(ready[1], "s", 1) != 1) _exit(3);
        if (opened.store->Save(quote)) _exit(4);
        version = quote.header.version;
      }
    }
    close(ready[1]);
    // Wait for the start of a save, then let it run a little while before the kill.
    char byte = 0;
    for (int saves = 0; saves < 1 + round % 3; ++saves) ASSERT_EQ(read(ready[0], &byte, 1), 1);
    std::this_thread::sleep_for(std::chrono::microseconds(300 * (round % 8)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << WEXITSTATUS(status);

    QuoteStore::Opened opened = SqliteQuoteStore::Open(path.string());
    ASSERT_TRUE(opened.store) << opened.error;
    const LoadedQuote loaded = opened.store->Load(saved.header.id);
    ASSERT_TRUE(loaded.quote) << test_quotes::Said(loaded.error);
    if (loaded.quote->header.customer == "Old" && loaded.quote->lines.size() == 1) continue;
    // Who saved which version, and the VAT a save keeps beside it, are
    // beside the point here.
    Quote read = *loaded.quote;
    read.header.vat_rate = 0;
    read.header.vat_label.clear();
    read.header.version = 0;
    read.header.saved_by.clear();
    read.header.saved_at.clear();
    read.header.created_by.clear();
    read.header.created_at.clear();
    const bool is_old = read == old_quote;
    const bool is_new = read == new_quote;
    EXPECT_TRUE(is_old || is_new) << "round " << round << ": " << loaded.quote->header.customer
                                  << " with " << loaded.quote->lines.size() << " lines";
    seen_old += is_old;
    seen_new += is_new;
    EXPECT_EQ(opened.store->List().quotes.at(0).line_count, is_new ? 500 : 300);
  }
  EXPECT_EQ(QueryRaw(path, "SELECT count(*) FROM quotes"), 1);
  EXPECT_GT(seen_old + seen_new, 0);
}

}  // namespace
}  // namespace pricora
