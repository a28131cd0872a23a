// A quote's life on both stores: marks and their history, what a sent quote
// keeps, revisions, the filters and the pipeline's rows, and the step that
// brings quotes saved before any of it into it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "quotes/dates.h"
#include "stores/store_fixture.h"
#include "support/quote_fixtures.h"

namespace pricora {
namespace {

class QuoteLifeTest : public test_store::BothStores {
 protected:
  // SQL run behind the store's back, on the file or the server.
  void Raw(const std::string& sql) {
    if (IsPostgres()) {
      ASSERT_TRUE(test_store::SharedServer(nullptr)->Exec(sql, Database()));
    } else {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open((dir_.path() / "quotes.sqlite").c_str(), &db), SQLITE_OK);
      char* error = nullptr;
      const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
      const std::string said = error ? error : "";
      sqlite3_free(error);
      sqlite3_close(db);
      ASSERT_EQ(rc, SQLITE_OK) << said;
    }
  }

  Quote Saved(QuoteStore& store, const std::string& customer, int valid_days = 30) {
    Quote quote = test_quotes::Sample(customer, TodayIso(), 2);
    quote.header.valid_until = AddDays(TodayIso(), valid_days).value();
    if (valid_days < 0) quote.header.date = quote.header.valid_until;
    EXPECT_EQ(store.Save(quote), std::nullopt);
    return quote;
  }

  static StatusChange To(QuoteStatus status) {
    StatusChange change;
    change.status = status;
    if (status == QuoteStatus::kDeclined) change.reason = "Price";
    return change;
  }
};

std::vector<std::string> Numbers(const std::vector<QuoteSummary>& quotes) {
  std::vector<std::string> numbers;
  for (const QuoteSummary& s : quotes) numbers.push_back(s.number);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

TEST_P(QuoteLifeTest, MarksAreKeptWithWhoAndWhenAndASentQuoteStaysAsSent) {
  auto store = Open();
  store->SetUserName("Anna");
  Quote quote = Saved(*store, "Acme");
  EXPECT_EQ(quote.header.status, QuoteStatus::kDraft);
  EXPECT_EQ(quote.header.vat_label, "VAT 24%");  // kept by every save of a draft

  ASSERT_EQ(store->MarkStatus(quote, To(QuoteStatus::kSent)), std::nullopt);
  StatusChange accepted = To(QuoteStatus::kAccepted);
  accepted.accepted_by = "Jonas Berg";
  accepted.on = "2026-12-01";
  ASSERT_EQ(store->MarkStatus(quote, accepted), std::nullopt);

  const Quote read = *Open()->Load(quote.header.id).quote;
  EXPECT_EQ(read, quote);
  EXPECT_EQ(read.header.status, QuoteStatus::kAccepted);
  EXPECT_EQ(read.header.status_on, "2026-12-01");
  ASSERT_EQ(read.header.history.size(), 2u);
  EXPECT_EQ(read.header.history[0].status, QuoteStatus::kSent);
  EXPECT_EQ(read.header.history[0].by, "Anna");
  EXPECT_EQ(read.header.history[0].on, TodayIso());
  EXPECT_EQ(read.header.history[0].at.substr(0, 10), TodayIso());
  EXPECT_EQ(read.header.history[1].accepted_by, "Jonas Berg");

  // Final now: neither saved over nor marked again, and nothing changes.
  Quote edited = read;
  edited.header.customer = "Changed";
  const StoreResult save = store->Save(edited);
  ASSERT_TRUE(save);
  EXPECT_EQ(save->fault, StoreFault::kRefused);
  Quote again = read;
  const StoreResult mark = store->MarkStatus(again, To(QuoteStatus::kSent));
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->fault, StoreFault::kRefused);
  EXPECT_NE(mark->message.find("make a revision"), std::string::npos) << mark->message;
  EXPECT_EQ(*store->Load(quote.header.id).quote, read);

  // A window that read the draft before it was sent cannot mark it either.
  Quote other = Saved(*store, "Other");
  Quote stale = other;
  ASSERT_EQ(store->MarkStatus(other, To(QuoteStatus::kSent)), std::nullopt);
  QuoteConflict conflict;
  const StoreResult late = store->MarkStatus(stale, To(QuoteStatus::kDeclined), &conflict);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->fault, StoreFault::kChanged);
  EXPECT_EQ(conflict.stamp.version, other.header.version);
}

// The VAT a quote was sent with is its own: a VAT table that says otherwise
// later (here: the rate written behind the store's back, as an older table
// would have had it) changes the drafts only.
TEST_P(QuoteLifeTest, ASentQuoteKeepsItsVatRateAndLabel) {
  auto store = Open();
  Quote sent = Saved(*store, "Sent");
  Quote draft = Saved(*store, "Draft");
  ASSERT_EQ(store->MarkStatus(sent, To(QuoteStatus::kSent)), std::nullopt);
  Raw("UPDATE quotes SET vat_rate = 23, vat_label = 'VAT 23%'");

  const Quote read_sent = *Open()->Load(sent.header.id).quote;
  const QuoteTotals sent_totals = ComputeTotals(read_sent);
  EXPECT_EQ(sent_totals.vat_rate, 23);
  EXPECT_EQ(sent_totals.vat_label, "VAT 23%");
  EXPECT_EQ(sent_totals.vat[kMonthly], std::llround(sent_totals.net[kMonthly] * 0.23));

  const QuoteTotals draft_totals = ComputeTotals(*Open()->Load(draft.header.id).quote);
  EXPECT_EQ(draft_totals.vat_rate, 24);
  EXPECT_EQ(draft_totals.vat_label, "VAT 24%");
}

TEST_P(QuoteLifeTest, ARevisionLeavesTheEarlierOneAsItWasAndSupersedesItWhenSent) {
  auto store = Open();
  Quote first = Saved(*store, "Acme");
  const std::string root = first.header.number;
  ASSERT_EQ(store->MarkStatus(first, To(QuoteStatus::kSent)), std::nullopt);
  const Quote as_sent = *store->Load(first.header.id).quote;

  Quote second = MakeRevision(as_sent, TodayIso());
  second.lines[0].quantity = 9;
  second.header.notes = "Nine servers";
  ASSERT_EQ(store->Save(second), std::nullopt);
  EXPECT_EQ(second.header.number, root + "-2");
  EXPECT_EQ(second.header.revision, 2);
  EXPECT_EQ(second.header.status, QuoteStatus::kDraft);
  EXPECT_TRUE(second.header.history.empty());
  EXPECT_EQ(*Open()->Load(first.header.id).quote, as_sent);  // byte for byte
  EXPECT_EQ(Open()->LoadByNumber(root + "-2").quote, second);

  // The listing shows the latest revision; the earlier ones stand under it.
  EXPECT_EQ(Numbers(store->List().quotes), std::vector<std::string>{root + "-2"});
  std::vector<QuoteSummary> earlier;
  ASSERT_EQ(store->ListRevisions(root, earlier), std::nullopt);
  ASSERT_EQ(Numbers(earlier), std::vector<std::string>{root});
  EXPECT_FALSE(earlier[0].superseded);

  ASSERT_EQ(store->MarkStatus(second, To(QuoteStatus::kSent)), std::nullopt);
  EXPECT_TRUE(store->Load(first.header.id).quote->header.superseded);
  EXPECT_FALSE(store->Load(second.header.id).quote->header.superseded);

  Quote third = MakeRevision(second, TodayIso());
  ASSERT_EQ(store->Save(third), std::nullopt);
  EXPECT_EQ(third.header.number, root + "-3");
  // Deleting the latest makes the one before it the latest again.
  ASSERT_EQ(store->Delete(third.header.id), std::nullopt);
  EXPECT_EQ(Numbers(store->List().quotes), std::vector<std::string>{root + "-2"});
  // A revision of an earlier revision is still the next of the number.
  Quote from_first = MakeRevision(as_sent, TodayIso());
  ASSERT_EQ(store->Save(from_first), std::nullopt);
  EXPECT_EQ(from_first.header.number, root + "-4");
}

TEST_P(QuoteLifeTest, FiltersKeepTheLatestRevisionsByTheirStatusOnTheDay) {
  auto store = Open();
  const Quote draft = Saved(*store, "Draft");                   // open
  const Quote soon = Saved(*store, "Soon", 3);                  // open, expiring
  const Quote old_draft = Saved(*store, "Old draft", -2);       // expired
  Quote sent = Saved(*store, "Sent");
  Quote old_sent = Saved(*store, "Old sent", -40);
  Quote accepted = Saved(*store, "Accepted", -5);               // accepted late: stays accepted
  Quote declined = Saved(*store, "Declined");
  ASSERT_EQ(store->MarkStatus(sent, To(QuoteStatus::kSent)), std::nullopt);
  ASSERT_EQ(store->MarkStatus(old_sent, To(QuoteStatus::kSent)), std::nullopt);
  ASSERT_EQ(store->MarkStatus(accepted, To(QuoteStatus::kAccepted)), std::nullopt);
  ASSERT_EQ(store->MarkStatus(declined, To(QuoteStatus::kDeclined)), std::nullopt);

  const std::string today = TodayIso();
  const struct {
    QuoteFilter filter;
    std::vector<const Quote*> kept;
  } cases[] = {
      {QuoteFilter::kAll, {&draft, &soon, &old_draft, &sent, &old_sent, &accepted, &declined}},
      {QuoteFilter::kOpen, {&draft, &soon, &sent}},
      {QuoteFilter::kExpiring, {&soon}},
      {QuoteFilter::kSent, {&sent}},
      {QuoteFilter::kAccepted, {&accepted}},
      {QuoteFilter::kDeclined, {&declined}},
      {QuoteFilter::kExpired, {&old_draft, &old_sent}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> want;
    for (const Quote* q : c.kept) want.push_back(q->header.number);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Numbers(store->List("", 0, c.filter, today).quotes), want) << FilterKey(c.filter);
    EXPECT_EQ(Numbers(store->ListPage("", std::nullopt, 100, c.filter, today).quotes), want)
        << FilterKey(c.filter);
  }
  // A search and a filter together; and tomorrow's view of the same quotes.
  EXPECT_EQ(Numbers(store->List("old", 0, QuoteFilter::kExpired, today).quotes).size(), 2u);
  EXPECT_EQ(Numbers(store->List("", 0, QuoteFilter::kExpiring, *AddDays(today, 4)).quotes),
            std::vector<std::string>{});
  // Expired is worked out, never kept: the rows still say draft and sent.
  EXPECT_EQ(store->Load(old_draft.header.id).quote->header.status, QuoteStatus::kDraft);

  std::vector<PipelineRow> rows;
  ASSERT_EQ(store->PipelineRows(today, rows), std::nullopt);
  const PipelineFigures figures = ComputePipeline(rows, today);
  EXPECT_EQ(figures.open, 3);
  EXPECT_EQ(figures.expiring, 1);
  EXPECT_EQ(figures.accepted_30, 1);
  EXPECT_EQ(figures.accepted_90, 1);
  EXPECT_EQ(figures.declined_90, 1);
  EXPECT_EQ(figures.expired_90, 2);
  ASSERT_EQ(figures.open_net.size(), 1u);
  EXPECT_EQ(figures.open_net[0].monthly, ComputeTotals(draft).net[kMonthly] +
                                            ComputeTotals(soon).net[kMonthly] +
                                            ComputeTotals(sent).net[kMonthly]);
}

// A shared store laid out before quotes had a life: its quotes become
// drafts with the VAT today's table gives them. (Tested by taking the later
// layouts' parts out again; the file's steps are tested from every earlier
// layout in the core tests.)
TEST_P(QuoteLifeTest, QuotesSavedBeforeBecomeDraftsWithTheirVatKept) {
  if (!IsPostgres()) GTEST_SKIP() << "the file's steps are tested from every layout in the core tests";
  Quote quote;
  {
    auto store = Open();
    quote = Saved(*store, "Before");
  }
  // Back to the fourth layout: the later layouts' parts taken out again.
  Raw("ALTER TABLE quotes DROP COLUMN customer_id, DROP COLUMN customer_contact,"
      " DROP COLUMN customer_address, DROP COLUMN customer_country,"
      " DROP COLUMN customer_vat_id, DROP COLUMN customer_email; DROP TABLE customers;"
      " ALTER TABLE quote_lines DROP COLUMN discount, DROP COLUMN optional, DROP COLUMN wording;"
      " ALTER TABLE quotes DROP COLUMN status, DROP COLUMN status_on, DROP COLUMN revision,"
      " DROP COLUMN last_revision, DROP COLUMN root_number, DROP COLUMN latest,"
      " DROP COLUMN superseded, DROP COLUMN vat_rate, DROP COLUMN vat_label;"
      " DROP TABLE quote_history; UPDATE schema_version SET version = 4");
  auto store = Open();
  const Quote read = *store->Load(quote.header.id).quote;
  EXPECT_EQ(read.header.status, QuoteStatus::kDraft);
  EXPECT_EQ(read.header.revision, 1);
  EXPECT_EQ(read.header.vat_rate, 24);
  EXPECT_EQ(read.header.vat_label, "VAT 24%");
  EXPECT_EQ(Numbers(store->List("", 0, QuoteFilter::kOpen).quotes),
            std::vector<std::string>{quote.header.number});
  Quote marked = read;
  EXPECT_EQ(store->MarkStatus(marked, To(QuoteStatus::kSent)), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(, QuoteLifeTest, test_store::kBothStores, test_store::StoreName);

}  // namespace
}  // namespace pricora
