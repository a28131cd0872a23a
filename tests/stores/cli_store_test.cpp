// pricora-cli's quote commands on a shared store: --store, the window's
// setting and PRICORA_QUOTE_STORE, and "quotes copy" moving a reseller's
// quotes to the team's server.
#include <gtest/gtest.h>

#include "quotes/dates.h"
#include <nlohmann/json.hpp>

#include "cli/cli_fixture.h"
#include "store/pgstore.h"
#include "store/sqlitestore.h"
#include "stores/store_fixture.h"
#include "support/quote_fixtures.h"

namespace pricora::testing {
namespace {

// Each test gets a database of its own on the shared server and a local SQLite file holding two
// quotes, the markups and one rate. The tests drive the command line through Run and then open the
// stores directly to see what it left behind. Since saved_ keeps the quotes as the local store
// wrote them, tests can compare them field by field with the server's copies. SetUp has to come
// first: it fills uri_, saved_ and the local file.
class CliSharedStoreTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    std::string error;
    server_ = test_store::SharedServer(&error);
    ASSERT_NE(server_, nullptr) << error;
    // The counter rises before it is used, so the first two tests of process 4711 get cli_4711_1
    // and cli_4711_2. The process id keeps test runs going on at the same time out of each other's
    // databases.
    static int made = 0;
    const std::string name = "cli_" + std::to_string(getpid()) + "_" + std::to_string(++made);
    ASSERT_TRUE(server_->CreateDatabase(name, &error)) << error;
    uri_ = server_->Uri(name);

    QuoteStore::Opened local = SqliteQuoteStore::Open((data_ / "quotes.sqlite").string(), false);
    ASSERT_TRUE(local.store) << local.error;
    local.store->SetUserName("Anna");
    for (const char* customer : {"Acme", "Borealis"}) {
      Quote q = test_quotes::Sample(customer, "2026-03-02", 3);
      ASSERT_EQ(local.store->Save(q), std::nullopt);
      // Pushed only after Save, which writes the number into q; the tests look quotes up by that
      // number.
      saved_.push_back(q);
    }
    Markups markups;
    markups.Set(Service::kStravo, 25);
    ASSERT_EQ(local.store->SaveMarkups(markups), std::nullopt);
    ASSERT_EQ(local.store->SaveCurrency({"SEK", 11.4, "2026-03-01"}, "EUR"), std::nullopt);
  }

  // Returns the first cell of each row. The status check is an EXPECT because a fatal assertion
  // cannot be used in a function that returns a value, so after a failed run the parse still goes
  // ahead and throws if the output is not JSON.
  std::vector<std::string> Numbers(const CliRun& run) {
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> numbers;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    for (const auto& row : json["rows"]) numbers.push_back(row[0]);
    return numbers;
  }

  test::PgServer* server_ = nullptr;
  std::string uri_;
  std::vector<Quote> saved_;
};

TEST_F(CliSharedStoreTest, CopiesEveryQuoteOnceAndNamesTheClashes) {
  CliRun run = Run({"quotes", "copy", "--to", uri_});
  ASSERT_EQ(run.status, 0) << run.err;
  // The summary goes to the error stream. Its counts are SetUp's: Acme and Borealis, and the SEK
  // rate.
  EXPECT_NE(run.err.find("Copied 2 quotes, the markups and 1 rate"), std::string::npos) << run.err;

  // On the server: the same numbers, lines, versions and who saved them.
  QuoteStore::Opened shared = PgQuoteStore::Open(uri_);
  ASSERT_TRUE(shared.store) << shared.error;
  for (const Quote& mine : saved_) {
    LoadedQuote there = shared.store->LoadByNumber(mine.header.number);
    ASSERT_TRUE(there.quote) << test_quotes::Said(there.error);
    Quote expected = mine;
    // The server gives its own ids, so only the id is taken over before the comparison; everything
    // else must match the local quote.
    expected.header.id = there.quote->header.id;
    EXPECT_EQ(*there.quote, expected);
  }
  Markups markups;
  ASSERT_EQ(shared.store->LoadMarkups(markups), std::nullopt);
  EXPECT_EQ(markups.For(Service::kStravo), 25);
  // The next number on the server follows the ones copied in.
  Quote next = test_quotes::Sample("Cobalt", "2026-03-09", 1);
  ASSERT_EQ(shared.store->Save(next), std::nullopt);
  // From the eighth character on the number must read 0003, as the two copied quotes count towards
  // the server's numbering.
  EXPECT_EQ(next.header.number.substr(7), "0003");

  // A second copy clashes on both numbers and copies nothing.
  run = Run({"quotes", "copy", "--to", uri_});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("quotes " + saved_[0].header.number + ", " + saved_[1].header.number +
                         " are there already. Nothing was copied."),
            std::string::npos)
      << run.err;
  // The two copied quotes and Cobalt; the refused copy added none.
  EXPECT_EQ(shared.store->List().quotes.size(), 3u);
}

// Every revision moves, with its status and history, and the server knows
// which is the latest and which a newer one superseded.
TEST_F(CliSharedStoreTest, CopiesEveryRevisionWithItsLife) {
  std::vector<Quote> revisions;
  Customer acme{0, "Acme", {"Jonas", "Ring 1", "Germany", "DE123456789", ""}};
  const Company company{"Nordwind IT", "Hafen 4", "DE987654321", "", "", "", "", "", 30};
  {
    // This handle goes out of scope at the end of the block, before the command opens the same
    // file.
    QuoteStore::Opened local = SqliteQuoteStore::Open((data_ / "quotes.sqlite").string(), false);
    ASSERT_TRUE(local.store) << local.error;
    // Saved before the quote, because Save puts the new record's id into acme and the quote links
    // to that id.
    ASSERT_EQ(local.store->SaveCustomer(acme), std::nullopt);
    ASSERT_EQ(local.store->SaveCompany(company, "logo"), std::nullopt);
    // Carries the id and version from SetUp, so saving it updates the stored Acme quote instead of
    // adding another.
    Quote first = saved_[0];
    first.header.customer_id = acme.id;
    first.header.customer_details = acme.details;
    ASSERT_EQ(local.store->Save(first), std::nullopt);
    ASSERT_EQ(local.store->MarkStatus(first, {QuoteStatus::kSent}), std::nullopt);
    // MarkStatus has already updated first in place, so the revision is made from the quote as
    // sent.
    Quote second = MakeRevision(first, TodayIso());
    ASSERT_EQ(local.store->Save(second), std::nullopt);
    ASSERT_EQ(local.store->MarkStatus(second, {QuoteStatus::kSent}), std::nullopt);
    // The first quote is read again because sending the second sets superseded on the stored row,
    // not on the object in memory.
    revisions = {*local.store->Load(first.header.id).quote, second};
    ASSERT_TRUE(revisions[0].header.superseded);
  }
  const CliRun run = Run({"quotes", "copy", "--to", uri_});
  ASSERT_EQ(run.status, 0) << run.err;
  // Three quotes: the first Acme quote, its revision and Borealis.
  EXPECT_NE(run.err.find("Copied 3 quotes, 1 customer, the markups"), std::string::npos) << run.err;
  QuoteStore::Opened shared = PgQuoteStore::Open(uri_);
  ASSERT_TRUE(shared.store) << shared.error;
  std::vector<Customer> customers;
  ASSERT_EQ(shared.store->ListCustomers(customers), std::nullopt);
  ASSERT_EQ(customers.size(), 1u);
  EXPECT_EQ(customers[0].details, acme.details);
  for (const Quote& mine : revisions) {
    LoadedQuote there = shared.store->LoadByNumber(mine.header.number);
    ASSERT_TRUE(there.quote) << test_quotes::Said(there.error);
    Quote expected = mine;
    expected.header.id = there.quote->header.id;
    expected.header.customer_id = customers[0].id;  // linked to the server's record
    EXPECT_EQ(*there.quote, expected);
  }
  // Of the three copied, the superseded Acme quote is not listed, which leaves its revision and
  // Borealis.
  EXPECT_EQ(shared.store->List().quotes.size(), 2u);  // the latest revisions
  Company copied;
  std::string logo;
  ASSERT_EQ(shared.store->LoadCompany(copied, logo), std::nullopt);
  EXPECT_EQ(copied, company);
  EXPECT_EQ(logo, "logo");
}

TEST_F(CliSharedStoreTest, TheStoreIsChosenByOptionVariableOrSetting) {
  ASSERT_EQ(Run({"quotes", "copy", "--to", uri_}).status, 0);
  QuoteStore::Opened shared = PgQuoteStore::Open(uri_);
  ASSERT_TRUE(shared.store) << shared.error;
  // Exists on the server alone, so the counts tell the stores apart: three quotes there, two in
  // the local file. Its number can be found only on the server.
  Quote only_there = test_quotes::Sample("Cobalt", "2026-03-09", 1);
  ASSERT_EQ(shared.store->Save(only_there), std::nullopt);
  const std::string number = only_there.header.number;

  // The window's setting, as its settings file keeps it (quoted: it holds '=').
  const auto settings = temp_.path() / "pricora.conf";
  test_support::WriteFile(settings, "[quotes]\nstore=\"" + uri_ + "\"\nuser_name=Anna\n");
  env_.settings_file = settings.string();
  EXPECT_EQ(Numbers(Run({"quotes", "list", "--format", "json"})).size(), 3u);
  // The variable overrides the setting, and --store both.
  env_.quote_store_variable = "local";
  // The settings file still names the server, so two rows show that the variable won.
  EXPECT_EQ(Numbers(Run({"quotes", "list", "--format", "json"})).size(), 2u);
  EXPECT_EQ(Run({"quotes", "show", number, "--store", uri_}).status, 0);
  // Without --store the variable applies again, and the local file has no such number.
  CliRun run = Run({"quotes", "show", number});
  EXPECT_EQ(run.status, 1);

  run = Run({"quotes", "list", "--store", "db.example/pricora"});
  // Status 2 is for a value that names no store at all; a proper store that cannot be reached
  // gives 1, as below.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("is no quote store"), std::string::npos) << run.err;
  // This stops the server the other tests use too. The checks up to the restart are EXPECTs, so a
  // mismatch there does not return early and leave it stopped.
  ASSERT_TRUE(server_->Stop());
  run = Run({"quotes", "list", "--store", uri_});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Cannot reach the shared quote store"), std::string::npos) << run.err;
  ASSERT_TRUE(server_->Restart());
}

// "quotes mark" writes to the store the window's setting names, as the name
// the Settings window keeps; this computer's copy is left as it was.
TEST_F(CliSharedStoreTest, MarksAQuoteOnTheSharedStore) {
  // After the copy the same number exists in both stores, so the status in each shows which one
  // the mark reached.
  ASSERT_EQ(Run({"quotes", "copy", "--to", uri_}).status, 0);
  const auto settings = temp_.path() / "pricora.conf";
  // Berit differs from Anna, the name the local quotes were saved under, so the history entry
  // proves that the name came from this file.
  test_support::WriteFile(settings, "[quotes]\nstore=\"" + uri_ + "\"\nuser_name=Berit\n");
  env_.settings_file = settings.string();
  const std::string number = saved_[0].header.number;

  const CliRun run = Run({"quotes", "mark", number, "sent"});
  ASSERT_EQ(run.status, 0) << run.err;
  QuoteStore::Opened shared = PgQuoteStore::Open(uri_);
  ASSERT_TRUE(shared.store) << shared.error;
  LoadedQuote there = shared.store->LoadByNumber(number);
  ASSERT_TRUE(there.quote) << test_quotes::Said(there.error);
  EXPECT_EQ(there.quote->header.status, QuoteStatus::kSent);
  ASSERT_EQ(there.quote->header.history.size(), 1u);
  EXPECT_EQ(there.quote->header.history[0].by, "Berit");
  EXPECT_EQ(Run({"quotes", "mark", number, "sent"}).status, 1);  // sent already

  // Opened read-only, so that looking at the local file cannot change it.
  QuoteStore::Opened local = SqliteQuoteStore::OpenReadOnly((data_ / "quotes.sqlite").string());
  ASSERT_TRUE(local.store) << local.error;
  EXPECT_EQ(local.store->LoadByNumber(number).quote->header.status, QuoteStatus::kDraft);
}

}  // namespace
}  // namespace pricora::testing
