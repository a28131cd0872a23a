// The Open dialog's listing read a page at a time, against both stores: the
// pages join up in the listing's order with no quote lost or doubled, also
// among the many quotes of one date and while others save and delete.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "base/textfold.h"
#include "store/sqlite.h"
#include "stores/store_fixture.h"
#include "support/quote_fixtures.h"

namespace pricora {
namespace {

class QuoteListingTest : public test_store::BothStores {
 protected:
  struct Saved {
    int64_t id;
    std::string date;
    std::string customer;
  };

  // Thirteen quotes over four dates, saved out of date order, so that the
  // ids alone give no order and a page ends inside a date's run.
  void SetUp() override {
    test_store::BothStores::SetUp();
    if (HasFatalFailure()) return;
    store_ = Open();
    ASSERT_TRUE(store_);
    const char* const dates[] = {"2026-02-01", "2026-01-15", "2026-02-01", "2026-03-01",
                                 "2026-02-01", "2025-12-31", "2026-01-15", "2026-03-01",
                                 "2026-02-01", "2026-01-15", "2026-02-01", "2026-03-01",
                                 "2026-01-15"};
    int n = 0;
    for (const char* date : dates) {
      const std::string customer =
          (n % 3 == 0 ? "Acme Ltd " : "Other GmbH ") + std::to_string(n);
      ++n;
      ASSERT_NO_FATAL_FAILURE(Add(customer, date));
    }
  }

  void Add(const std::string& customer, const std::string& date) {
    Quote quote = test_quotes::Sample(customer, date, 1);
    ASSERT_EQ(store_->Save(quote), std::nullopt);
    saved_.push_back({quote.header.id, date, customer});
  }

  // The ids the listing should give, newest first, as worked out here.
  std::vector<int64_t> Expected(const std::string& search = "") const {
    std::vector<Saved> kept;
    for (const Saved& s : saved_) {
      if (FoldCase(s.customer).find(FoldCase(search)) != std::string::npos) kept.push_back(s);
    }
    std::sort(kept.begin(), kept.end(), [](const Saved& a, const Saved& b) {
      return std::tie(a.date, a.id) > std::tie(b.date, b.id);
    });
    std::vector<int64_t> ids;
    for (const Saved& s : kept) ids.push_back(s.id);
    return ids;
  }

  // Reads page after page from `after` until one says none follows, checking
  // each page's size and where it says the next begins.
  std::vector<int64_t> Walk(const std::string& search, int limit,
                            std::optional<ListKey> after = std::nullopt, int* pages = nullptr) {
    std::vector<int64_t> ids;
    int read = 0;
    for (; read <= static_cast<int>(saved_.size()) + 1; ++read) {
      const QuotePage page = store_->ListPage(search, after, limit);
      EXPECT_EQ(page.error, std::nullopt) << test_quotes::Said(page.error);
      EXPECT_LE(page.quotes.size(), static_cast<size_t>(limit));
      for (const QuoteSummary& s : page.quotes) ids.push_back(s.id);
      if (!page.next) break;
      // Only the last page may be short, and none is empty.
      EXPECT_EQ(page.quotes.size(), static_cast<size_t>(limit));
      EXPECT_EQ(*page.next, (ListKey{page.quotes.back().date, page.quotes.back().id}));
      after = page.next;
    }
    if (pages != nullptr) *pages = read + 1;
    return ids;
  }

  std::unique_ptr<QuoteStore> store_;
  std::vector<Saved> saved_;
};

TEST_P(QuoteListingTest, PagesJoinUpInTheListingsOrder) {
  ASSERT_EQ(Expected().size(), 13u);
  // A page of one, pages that end inside a date's run, one page exactly as
  // long as the listing (and none empty after it), and one longer.
  for (const auto& [limit, pages] :
       std::vector<std::pair<int, int>>{{1, 13}, {2, 7}, {4, 4}, {13, 1}, {50, 1}}) {
    int read = 0;
    EXPECT_EQ(Walk("", limit, std::nullopt, &read), Expected()) << "pages of " << limit;
    EXPECT_EQ(read, pages) << "pages of " << limit;
  }
  // The same through the whole listing.
  std::vector<int64_t> listed;
  for (const QuoteSummary& s : store_->List().quotes) listed.push_back(s.id);
  EXPECT_EQ(listed, Expected());
}

TEST_P(QuoteListingTest, ASearchIsPagedLikeTheWholeListing) {
  // Five of the thirteen are Acme's, on three dates; the case of a letter
  // does not matter, and a search that matches nothing is one empty page.
  ASSERT_EQ(Expected("acme").size(), 5u);
  for (const std::string search : {"acme", "ACME LTD"}) {
    for (int limit : {1, 2, 5, 6}) {
      EXPECT_EQ(Walk(search, limit), Expected("acme")) << search << ", pages of " << limit;
    }
  }
  EXPECT_EQ(Walk("gmbh 1", 2), Expected("gmbh 1"));  // 1, 10 and 11
  const QuotePage none = store_->ListPage("nobody", std::nullopt, 5);
  EXPECT_TRUE(none.quotes.empty());
  EXPECT_EQ(none.next, std::nullopt);
  EXPECT_EQ(none.error, std::nullopt);
}

// Every character typed is itself, those that patterns give a meaning to
// included, on a page as in the whole listing.
TEST_P(QuoteListingTest, EveryCharacterOfASearchIsItself) {
  for (const char* customer :
       {"Star*Corp", "Why? Ltd", "[Brackets] GmbH", "50% off_now", "C:\\d", "Say \"Hi\" Ltd"}) {
    ASSERT_NO_FATAL_FAILURE(Add(customer, "2026-05-01"));
  }
  for (const std::string search : {"*", "r*c", "?", "y?", "[", "[b", "]", "[brackets]", "%", "_",
                                    "\\", "c:\\d", "f_n", "\"", "\"hi\"", "y \"h"}) {
    const std::vector<int64_t> expected = Expected(search);
    EXPECT_EQ(Walk(search, 1), expected) << search;
    std::vector<int64_t> listed;
    for (const QuoteSummary& s : store_->List(search).quotes) listed.push_back(s.id);
    EXPECT_EQ(listed, expected) << search;
  }
}

// A search finds what each quote holds now: a renamed quote by its new name
// alone, a deleted one no more, a new one at once, in any script and case
// and by its number; and the SQLite file stays whole, its index of the
// search texts included.
TEST_P(QuoteListingTest, ASearchFollowsEverySaveAndDelete) {
  LoadedQuote renamed = store_->Load(saved_[0].id);  // Acme Ltd 0
  ASSERT_TRUE(renamed.quote) << test_quotes::Said(renamed.error);
  renamed.quote->header.customer = "Zephyr Müller & Söhne";
  ASSERT_EQ(store_->Save(*renamed.quote), std::nullopt);
  saved_[0].customer = renamed.quote->header.customer;
  ASSERT_EQ(store_->Delete(saved_[3].id), std::nullopt);  // Acme Ltd 3
  saved_.erase(saved_.begin() + 3);
  ASSERT_NO_FATAL_FAILURE(Add("ACME Ltd late", "2026-06-01"));

  ASSERT_EQ(Expected("acme").size(), 4u);
  for (const std::string search : {"acme", "zephyr", "MÜLLER", "üll", "Ü", "ÖHNE", "ltd"}) {
    EXPECT_EQ(Walk(search, 2), Expected(search)) << search;
  }
  const std::string& number = renamed.quote->header.number;
  for (const std::string& search : {number, FoldCase(number)}) {
    const QuoteListing found = store_->List(search);
    ASSERT_EQ(found.quotes.size(), 1u) << search;
    EXPECT_EQ(found.quotes[0].id, saved_[0].id);
  }

  if (IsPostgres()) return;
  // The index itself, without the look at each quote's text that a search
  // adds, names the quotes that hold each part, every quote ("order ")
  // included, and none deleted.
  SqliteDb db((dir_.path() / "quotes.sqlite").string(), SQLITE_OPEN_READWRITE);
  EXPECT_EQ(db.QueryText("PRAGMA quick_check"), "ok");
  EXPECT_NO_THROW(db.Exec("INSERT INTO quotes_search (quotes_search) VALUES ('integrity-check')"));
  const auto ids = [&db](const char* sql, const std::string& part) {
    Statement query(db, sql);
    query.Bind(1, part);
    std::vector<int64_t> found;
    while (query.Step()) found.push_back(query.Int(0));
    std::sort(found.begin(), found.end());
    return found;
  };
  for (const std::string part : {"order ", "acme", "zephyr", "müller", "ltd 0"}) {
    EXPECT_EQ(ids("SELECT rowid FROM quotes_search WHERE quotes_search MATCH '\"' || ?1 || '\"'",
                  part),
              ids("SELECT id FROM quotes WHERE instr(search_text, ?1) > 0", part))
        << part;
  }
}

// The next page goes on from the last quote shown, not from a count of
// rows: what others save or delete meanwhile moves nothing after it.
TEST_P(QuoteListingTest, TheNextPageGoesOnWhereTheLastEnded) {
  const std::vector<int64_t> before = Expected();
  const QuotePage first = store_->ListPage("", std::nullopt, 5);
  ASSERT_EQ(first.quotes.size(), 5u);
  ASSERT_TRUE(first.next);
  // The quote the key names and one before it are deleted; one quote is
  // saved before the key (a newer date) and one after it (the oldest).
  auto other = Open();
  ASSERT_EQ(other->Delete(first.quotes[4].id), std::nullopt);
  ASSERT_EQ(other->Delete(first.quotes[1].id), std::nullopt);
  ASSERT_NO_FATAL_FAILURE(Add("Newest", "2026-04-01"));
  ASSERT_NO_FATAL_FAILURE(Add("Oldest", "2025-01-01"));

  std::vector<int64_t> rest(before.begin() + 5, before.end());
  rest.push_back(saved_.back().id);
  EXPECT_EQ(Walk("", 3, first.next), rest);
}

TEST_P(QuoteListingTest, AnEmptyStoreHasOneEmptyPage) {
  for (const Saved& s : saved_) ASSERT_EQ(store_->Delete(s.id), std::nullopt);
  const QuotePage page = store_->ListPage("", std::nullopt, 10);
  EXPECT_TRUE(page.quotes.empty());
  EXPECT_EQ(page.next, std::nullopt);
  EXPECT_EQ(page.error, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(, QuoteListingTest, test_store::kBothStores, test_store::StoreName);

}  // namespace
}  // namespace pricora
