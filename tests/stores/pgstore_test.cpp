// What only the shared store meets: a server that goes away, a connection
// killed half way through a save, other people's saves told as they happen.
// And, on both stores, what two programs at once and a newer program's
// database must not break.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <set>
#include <thread>

#include "quotes/dates.h"
#include "store/pgstore.h"
#include "stores/store_fixture.h"
#include "support/quote_fixtures.h"

namespace pricora {
namespace {

using test_store::BothStores;

class StoreTogetherTest : public BothStores {};

// Two programs saving new quotes at the same moment never get one number,
// and no number is skipped.
TEST_P(StoreTogetherTest, TwoConnectionsSavingAtOnceGetEveryNumberOnce) {
  constexpr int kEach = 15;
  auto first = Open();
  auto second = Open();
  ASSERT_TRUE(first && second);
  std::vector<std::string> numbers[2];
  auto save = [](QuoteStore* store, std::vector<std::string>* out) {
    for (int i = 0; i < kEach; ++i) {
      Quote q = test_quotes::Sample("C" + std::to_string(i), "2026-03-02", 2);
      if (StoreResult failure = store->Save(q)) {
        ADD_FAILURE() << *failure;
        return;
      }
      out->push_back(q.header.number);
    }
  };
  std::thread a(save, first.get(), &numbers[0]);
  std::thread b(save, second.get(), &numbers[1]);
  a.join();
  b.join();
  std::set<std::string> all(numbers[0].begin(), numbers[0].end());
  all.insert(numbers[1].begin(), numbers[1].end());
  ASSERT_EQ(all.size(), 2u * kEach);
  const std::string year = "Q-" + TodayIso().substr(0, 4) + "-";
  EXPECT_EQ(*all.begin(), year + "0001");
  EXPECT_EQ(*all.rbegin(), year + "0030");
}

// A database that a newer Pricora laid out is neither read nor written.
TEST_P(StoreTogetherTest, ANewerLayoutIsRefusedAndLeftAlone) {
  {
    auto store = Open();
    ASSERT_TRUE(store);
  }
  const char* newer = "UPDATE schema_version SET version = version + 1";
  if (IsPostgres()) {
    ASSERT_TRUE(test_store::SharedServer(nullptr)->Exec(newer, Database()));
  } else {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_.path() / "quotes.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, newer, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  QuoteStore::Opened opened = TryOpen();
  EXPECT_FALSE(opened.store);
  EXPECT_EQ(opened.fault, StoreFault::kNewerSchema);
  EXPECT_NE(opened.error.find("it was written by a newer version of Pricora"), std::string::npos)
      << opened.error;
}

INSTANTIATE_TEST_SUITE_P(, StoreTogetherTest, test_store::kBothStores, test_store::StoreName);

class SharedStoreTest : public BothStores {};

// PGconn held by a test, to act behind the store's back.
struct Behind {
  explicit Behind(const std::string& uri) : conn(PQconnectdb(uri.c_str())) {}
  ~Behind() { PQfinish(conn); }
  std::string Value(const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    std::string value = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return value;
  }
  PGconn* conn;
};

TEST_P(SharedStoreTest, AConnectionKilledHalfWayThroughASaveLeavesTheOldQuoteWhole) {
  auto store = Open();
  ASSERT_TRUE(store);
  Quote quote = test_quotes::Sample("Acme", "2026-03-02", 3);
  ASSERT_EQ(store->Save(quote), std::nullopt);
  const Quote before = quote;

  // Another connection holds the lines, so the save stops after it has
  // written the quote's row and before its lines; then its connection dies.
  Behind holder(Uri());
  ASSERT_EQ(PQstatus(holder.conn), CONNECTION_OK);
  holder.Value("BEGIN");
  holder.Value("SELECT 1 FROM quote_lines WHERE quote_id = " + std::to_string(quote.header.id) +
               " FOR UPDATE");
  std::thread killer([uri = Uri()] {
    Behind admin(uri);
    for (int i = 0; i < 500; ++i) {
      const std::string pid = admin.Value(
          "SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND"
          " wait_event_type = 'Lock' AND query LIKE 'DELETE FROM quote_lines%'");
      if (!pid.empty()) {
        admin.Value("SELECT pg_terminate_backend(" + pid + ")");
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  quote.lines.pop_back();
  quote.header.customer = "Half saved";
  const StoreResult failure = store->Save(quote);
  killer.join();
  holder.Value("ROLLBACK");
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->fault, StoreFault::kCannotConnect);
  EXPECT_NE(failure->message.find("Nothing was saved"), std::string::npos) << *failure;
  EXPECT_EQ(quote.header.version, 1);  // the window's quote is as it was before the save

  // The next call connects again; the server holds the old quote whole.
  LoadedQuote loaded = store->Load(quote.header.id);
  ASSERT_TRUE(loaded.quote) << test_quotes::Said(loaded.error);
  EXPECT_EQ(*loaded.quote, before);
}

TEST_P(SharedStoreTest, AServerThatIsDownIsNamedAndTheNextTryWorks) {
  test::PgServer* server = test_store::SharedServer(nullptr);
  ASSERT_TRUE(server->Stop());
  QuoteStore::Opened opened = TryOpen();
  ASSERT_TRUE(server->Restart());
  EXPECT_FALSE(opened.store);
  EXPECT_EQ(opened.fault, StoreFault::kCannotConnect);
  EXPECT_EQ(opened.error.rfind("Cannot reach the shared quote store " + Database() + " on ", 0), 0u)
      << opened.error;
  EXPECT_TRUE(Open());

  // A database that is not there, and a connection string libpq cannot read.
  opened = PgQuoteStore::Open(server->Uri("no_such_database"));
  EXPECT_EQ(opened.fault, StoreFault::kCannotConnect);
  EXPECT_NE(opened.error.find("no_such_database"), std::string::npos) << opened.error;
  opened = PgQuoteStore::Open("postgresql://db.example/pricora?nosuchoption=1");
  EXPECT_EQ(opened.fault, StoreFault::kRefused);
}

TEST_P(SharedStoreTest, OtherPeoplesSavesAreToldToEveryConnection) {
  auto anna = Open();
  auto ben = Open();
  ASSERT_TRUE(anna && ben);
  auto* listening = dynamic_cast<PgQuoteStore*>(ben.get());
  ASSERT_NE(listening, nullptr);
  const int64_t seen = listening->DataVersion();
  Quote quote = test_quotes::Sample("Acme", "2026-03-02", 1);
  ASSERT_EQ(anna->Save(quote), std::nullopt);
  std::vector<int64_t> changed;
  for (int i = 0; i < 500 && changed.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    changed = listening->TakeChangedQuotes();
  }
  EXPECT_EQ(changed, std::vector<int64_t>{quote.header.id});
  EXPECT_GT(listening->DataVersion(), seen);
  // A connection's own saves are not told back to it.
  Quote own = test_quotes::Sample("Borealis", "2026-03-02", 1);
  ASSERT_EQ(ben->Save(own), std::nullopt);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(listening->TakeChangedQuotes().empty());
}

// Two programs that meet an empty database at the same moment both end up
// with one layout: the second waits for the first and takes what it made.
TEST_P(SharedStoreTest, TwoProgramsLayingOutAnEmptyDatabaseAtOnceBothOpenIt) {
  test::PgServer* server = test_store::SharedServer(nullptr);
  ASSERT_NE(server, nullptr);
  for (int round = 0; round < 8; ++round) {
    const std::string name = Database() + "_race" + std::to_string(round);
    std::string error;
    ASSERT_TRUE(server->CreateDatabase(name, &error)) << error;
    QuoteStore::Opened opened[2];
    std::thread a([&] { opened[0] = PgQuoteStore::Open(server->Uri(name)); });
    std::thread b([&] { opened[1] = PgQuoteStore::Open(server->Uri(name)); });
    a.join();
    b.join();
    for (const QuoteStore::Opened& o : opened) {
      ASSERT_TRUE(o.store) << "round " << round << ": " << o.error;
    }
    Quote quote = test_quotes::Sample("Acme", "2026-03-02", 1);
    EXPECT_EQ(opened[0].store->Save(quote), std::nullopt);
    EXPECT_EQ(opened[1].store->Load(quote.header.id).quote, quote);
  }
}

INSTANTIATE_TEST_SUITE_P(, SharedStoreTest, ::testing::Values(test_store::Kind::kPostgres),
                         test_store::StoreName);

}  // namespace
}  // namespace pricora
