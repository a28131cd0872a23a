/*
 * Gives each test an empty store of its own and opens connections to it: SetUp creates a new
 * database on the shared PostgreSQL server, while SQLite needs only a file in the test's temporary
 * folder.
 */
#include "stores/store_fixture.h"

#include <atomic>
#include <unistd.h>

#include "store/pgstore.h"
#include "store/sqlitestore.h"

namespace pricora::test_store {

test::PgServer* SharedServer(std::string* error) {
  // Static like the server, because Start runs only at the first call: later callers that find no
  // server still get the reason.
  static std::string start_error;
  static std::unique_ptr<test::PgServer> server = test::PgServer::Start(&start_error);
  if (!server && error != nullptr) *error = start_error;
  return server.get();
}

void BothStores::SetUp() {
  if (!IsPostgres()) return;
  std::string error;
  test::PgServer* server = SharedServer(&error);
  ASSERT_NE(server, nullptr) << error;
  static std::atomic<int> made{0};
  database_ = "quotes_" + std::to_string(getpid()) + "_" + std::to_string(++made);
  ASSERT_TRUE(server->CreateDatabase(database_, &error)) << error;
}

std::string BothStores::Uri() const { return SharedServer(nullptr)->Uri(database_); }

QuoteStore::Opened BothStores::TryOpen() {
  if (IsPostgres()) return PgQuoteStore::Open(Uri());
  return SqliteQuoteStore::Open((dir_.path() / "quotes.sqlite").string(), false);
}

std::unique_ptr<QuoteStore> BothStores::Open() {
  QuoteStore::Opened opened = TryOpen();
  EXPECT_TRUE(opened.store) << opened.error;
  return std::move(opened.store);
}

}  // namespace pricora::test_store
