#pragma once
// A test run against both quote stores: the quotes database in a temporary
// folder, and a fresh database on a PostgreSQL server that the test process
// starts for itself (once, for all its tests) and stops at its end. Open()
// gives a new connection to the same store every time, as a second window or
// program would have.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "store/quotestore.h"
#include "support/pg_server.h"
#include "support/sandbox.h"

namespace pricora::test_store {

enum class Kind { kSqlite, kPostgres };

inline const auto kBothStores = ::testing::Values(Kind::kSqlite, Kind::kPostgres);

inline std::string StoreName(const ::testing::TestParamInfo<Kind>& info) {
  return info.param == Kind::kSqlite ? "Sqlite" : "Postgres";
}

// The process's server, started at the first call; null (with the reason in
// `error`) when it cannot start.
test::PgServer* SharedServer(std::string* error);

class BothStores : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override;
  // A new connection to this test's store; fails the test when it cannot open.
  std::unique_ptr<QuoteStore> Open();
  // Opens without judging: for tests of what opening refuses.
  QuoteStore::Opened TryOpen();
  bool IsPostgres() const { return GetParam() == Kind::kPostgres; }
  // This test's database on the server (for a second look behind the store).
  const std::string& Database() const { return database_; }
  std::string Uri() const;

  test_support::TempDir dir_{"pricora-store"};
  std::string database_;
};

}  // namespace pricora::test_store
