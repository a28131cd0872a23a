// The Open dialog over both stores: it reads on its worker a page at a time,
// the next page when the list is scrolled to its end, and a search typed
// while a listing is on its way shows only its own quotes.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "store/pgstore.h"
#include "store/sqlitestore.h"
#include "store/storelocation.h"
#include "support/pg_server.h"
#include "support/quote_fixtures.h"
#include "support/sandbox.h"
#include "windows/quoteopendialog.h"

namespace pricora::testing {
namespace {

enum class Kind { kSqlite, kPostgres };

class QuoteOpenTest : public ::testing::TestWithParam<Kind> {
 protected:
  // 250 quotes over seven dates, every tenth Acme's: two full pages and a
  // short one, each page ending inside a date's run.
  static constexpr int kQuotes = 250;

  void SetUp() override {
    if (GetParam() == Kind::kPostgres) {
      std::string error;
      server_ = test::PgServer::Start(&error);
      ASSERT_TRUE(server_) << error;
      location_ = {true, server_->Uri()};
    }
    QuoteStore::Opened opened = GetParam() == Kind::kPostgres
                                    ? PgQuoteStore::Open(location_.uri)
                                    : SqliteQuoteStore::Open(Path(), false);
    ASSERT_TRUE(opened.store) << opened.error;
    store_ = std::move(opened.store);
    for (int i = 0; i < kQuotes; ++i) {
      const std::string customer = (i % 10 == 0 ? "Acme " : "Other ") + std::to_string(i);
      Quote quote = test_quotes::Sample(customer, "2026-01-0" + std::to_string(1 + i % 7), 1);
      ASSERT_EQ(store_->Save(quote), std::nullopt);
    }
  }

  std::string Path() const { return (dir_.path() / "quotes.sqlite").string(); }

  // Opens the store as the Quote window has the dialog open it.
  QuoteOpenDialog::StoreOpener Opener() const {
    return [location = location_, path = Path()] { return OpenQuoteStore(location, path, true); };
  }

  std::vector<int64_t> Ids(const QuoteOpenDialog& dialog) const {
    std::vector<int64_t> ids;
    for (int row = 0; row < dialog.RowCount(); ++row) ids.push_back(dialog.IdAt(row));
    return ids;
  }
  std::vector<int64_t> Listed(const std::string& search = "") const {
    std::vector<int64_t> ids;
    for (const QuoteSummary& s : store_->List(search).quotes) ids.push_back(s.id);
    return ids;
  }

  test_support::TempDir dir_{"pricora-open"};
  std::unique_ptr<test::PgServer> server_;
  StoreLocation location_;
  std::unique_ptr<QuoteStore> store_;
};

TEST_P(QuoteOpenTest, ScrollingToTheEndReadsTheNextPage) {
  QuoteOpenDialog dialog(Opener());
  dialog.show();
  dialog.Refill();
  ASSERT_TRUE(dialog.WaitForListing());
  const std::vector<int64_t> all = Listed();
  ASSERT_EQ(dialog.RowCount(), QuoteOpenDialog::kPageSize);
  EXPECT_EQ(Ids(dialog), std::vector<int64_t>(all.begin(), all.begin() + dialog.RowCount()));
  EXPECT_EQ(dialog.Status->text(), "100 quotes shown; scroll down for more");
  EXPECT_TRUE(dialog.OpenButton->isEnabled());

  // Each scroll to the end reads one page more, until there is none.
  for (const int expected : {200, kQuotes}) {
    dialog.Quotes->scrollToBottom();
    ASSERT_TRUE(dialog.Listing());
    ASSERT_TRUE(dialog.WaitForListing());
    ASSERT_EQ(dialog.RowCount(), expected);
  }
  EXPECT_EQ(Ids(dialog), all);
  EXPECT_EQ(dialog.Status->text(), "250 quotes");
  dialog.Quotes->scrollToBottom();
  EXPECT_FALSE(dialog.Listing());

  // A search is paged the same way.
  dialog.Search->setText("ACME");
  ASSERT_TRUE(dialog.WaitForListing());
  EXPECT_EQ(Ids(dialog), Listed("acme"));
  EXPECT_EQ(dialog.Status->text(), "25 quotes");
}

// The worker is held in its opening, the first listing in hand, while the
// user types: of the five listings asked for, only the last one shows.
TEST_P(QuoteOpenTest, ASearchTypedWhileTheListingRunsShowsOnlyItsOwnQuotes) {
  struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
  };
  auto gate = std::make_shared<Gate>();
  QuoteOpenDialog::StoreOpener open = Opener();
  QuoteOpenDialog dialog([gate, open] {
    std::unique_lock lock(gate->mutex);
    gate->opened.wait(lock, [&] { return gate->open; });
    return open();
  });
  QSignalSpy listed(&dialog, &QuoteOpenDialog::Listed);
  dialog.show();
  dialog.Refill();
  EXPECT_EQ(dialog.Status->text(), "Reading the quotes\u2026");
  EXPECT_FALSE(dialog.OpenButton->isEnabled());
  QTest::keyClicks(dialog.Search, "acme");
  {
    std::lock_guard lock(gate->mutex);
    gate->open = true;
  }
  gate->opened.notify_all();
  ASSERT_TRUE(dialog.WaitForListing());
  EXPECT_EQ(listed.count(), 1);
  EXPECT_EQ(Ids(dialog), Listed("acme"));

  // Typed on without waiting, while each keystroke's listing may still be
  // running: what shows in the end is the last search's.
  QTest::keyClicks(dialog.Search, " 1");
  QTest::keyClick(dialog.Search, Qt::Key_Backspace);
  QTest::keyClicks(dialog.Search, "2");
  ASSERT_TRUE(dialog.WaitForListing());
  EXPECT_EQ(Ids(dialog), Listed("acme 2"));
  // Nothing older arrives after it.
  QTest::qWait(50);
  EXPECT_EQ(Ids(dialog), Listed("acme 2"));
}

// Becoming active, the dialog asks its own connection whether others saved
// meanwhile, and lists again when they did.
TEST_P(QuoteOpenTest, ListsAgainWhenOthersSavedMeanwhile) {
  QuoteOpenDialog dialog(Opener());
  dialog.Search->setText("acme");
  dialog.show();
  ASSERT_TRUE(dialog.WaitForListing());
  ASSERT_EQ(dialog.RowCount(), 25);
  // The user goes to another window, someone saves, and the user comes back
  // (a moment later: a server tells the save to the dialog's connection
  // after it has committed it).
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  Quote quote = test_quotes::Sample("Acme anew", "2026-02-01", 1);
  ASSERT_EQ(store_->Save(quote), std::nullopt);
  QTest::qWait(100);
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.RowCount() == 26; }, 5000));
  EXPECT_EQ(dialog.IdAt(0), quote.header.id);
}

TEST_P(QuoteOpenTest, AStoreThatWillNotOpenIsSaidAndTriedAgain) {
  std::atomic<bool> fail = true;
  QuoteOpenDialog::StoreOpener open = Opener();
  QuoteOpenDialog dialog([&fail, open]() -> QuoteStore::Opened {
    if (!fail) return open();
    QuoteStore::Opened none;
    none.error = "Cannot reach the shared quote store pricora on db.example:5432: timeout.";
    return none;
  });
  dialog.Refill();
  ASSERT_TRUE(dialog.WaitForListing());
  EXPECT_EQ(dialog.RowCount(), 0);
  EXPECT_EQ(dialog.Status->text().toStdString(),
            "Cannot reach the shared quote store pricora on db.example:5432: timeout.");
  fail = false;
  dialog.Refill();
  ASSERT_TRUE(dialog.WaitForListing());
  EXPECT_EQ(dialog.RowCount(), QuoteOpenDialog::kPageSize);
}

INSTANTIATE_TEST_SUITE_P(, QuoteOpenTest, ::testing::Values(Kind::kSqlite, Kind::kPostgres),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           return info.param == Kind::kSqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace pricora::testing
