// A quote's life without a store: which marks are allowed, what is worked
// out from the dates, and the pipeline's figures.
#include "quotes/lifecycle.h"

#include <gtest/gtest.h>

#include "quotes/quote.h"

namespace pricora {
namespace {

using S = QuoteStatus;

TEST(QuoteLife, StatusChangesAllowedAndRefused) {
  // A draft may be accepted or declined without having been sent. The rows that leave accepted or
  // declined are all refused, and so is a change to the status the quote already has.
  const struct {
    S from, to;
    bool allowed;
  } cases[] = {
      {S::kDraft, S::kSent, true},        {S::kDraft, S::kAccepted, true},
      {S::kDraft, S::kDeclined, true},    {S::kSent, S::kAccepted, true},
      {S::kSent, S::kDeclined, true},     {S::kSent, S::kSent, false},
      {S::kDeclined, S::kSent, false},    {S::kDeclined, S::kAccepted, false},
      {S::kAccepted, S::kDeclined, false}, {S::kAccepted, S::kSent, false},
      {S::kSent, S::kDraft, false},       {S::kDraft, S::kDraft, false},
  };
  // TransitionRefusal gives a text when it refuses and nullopt when the change is allowed, hence
  // the negation.
  for (const auto& c : cases) {
    EXPECT_EQ(!TransitionRefusal(c.from, c.to).has_value(), c.allowed)
        << StatusKey(c.from) << " -> " << StatusKey(c.to);
  }
  EXPECT_EQ(*TransitionRefusal(S::kDeclined, S::kSent),
            "it was declined and cannot be marked sent: make a revision to change it");
}

TEST(QuoteLife, ExpiredIsWorkedOutFromTheLastDayAndNeverHidesAnOutcome) {
  // Today is handed in as a text rather than read from the clock, so the rows around 2026-12-18
  // give the same result on every run.
  const std::string today = "2026-12-18";
  const struct {
    S status;
    std::string valid_until;
    bool superseded;
    ShownStatus shown;
  } cases[] = {
      {S::kDraft, "2026-12-18", false, ShownStatus::kDraft},  // its last day: still open
      {S::kDraft, "2026-12-17", false, ShownStatus::kExpired},
      {S::kSent, "2026-12-17", false, ShownStatus::kExpired},
      {S::kSent, "2027-01-17", false, ShownStatus::kSent},
      {S::kSent, "2027-01-17", true, ShownStatus::kSuperseded},
      {S::kAccepted, "2026-01-01", false, ShownStatus::kAccepted},
      {S::kDeclined, "2026-01-01", false, ShownStatus::kDeclined},
  };
  // The last day is inclusive: valid until 2026-12-18 is still open on that day, while 2026-12-17
  // has expired. An outcome outranks the date, so the accepted quote of 2026-01-01 stays accepted.
  for (const auto& c : cases) {
    EXPECT_EQ(ShownStatusOf(c.status, c.valid_until, c.superseded, today), c.shown)
        << StatusKey(c.status) << " until " << c.valid_until;
  }
  // Accepting an expired quote is asked first, then allowed.
  EXPECT_TRUE(AsksBeforeAccepting(S::kSent, "2026-12-17", today));
  // The question follows the same inclusive last day as the shown status: on 2026-12-18 itself
  // nothing is asked.
  EXPECT_FALSE(AsksBeforeAccepting(S::kSent, "2026-12-18", today));
  // TransitionRefusal is handed no dates, so a late acceptance is a matter for AsksBeforeAccepting
  // alone.
  EXPECT_FALSE(TransitionRefusal(S::kSent, S::kAccepted));
}

TEST(QuoteLife, ChangesAreCheckedBeforeTheyAreKept) {
  // The fields are given by position: status, who marked it, when, the day of the outcome, who
  // accepted, reason and note. HistoryLine below shows where each one ends up.
  StatusChange declined{S::kDeclined, "Anna", "2026-12-18 10:00:00", "2026-12-18", "", "Price",
                        "Too dear"};
  EXPECT_EQ(InvalidChange(declined), std::nullopt);
  EXPECT_EQ(HistoryLine(declined), "Declined: Price (Too dear) — marked by Anna at 2026-12-18 10:00");
  // Only the reason differs from the valid change above, so the refusal comes from it: Price is
  // taken, but not just any text is.
  declined.reason = "Weather";
  EXPECT_TRUE(InvalidChange(declined));
  StatusChange accepted{S::kAccepted, "Anna", "2026-12-18 10:00:00", "2026-12-31", "Jonas", "", ""};
  EXPECT_EQ(InvalidChange(accepted), std::nullopt);
  // The line drops the seconds of the marking time. The day of acceptance may lie after that time,
  // here 2026-12-31 against 2026-12-18.
  EXPECT_EQ(HistoryLine(accepted),
            "Accepted by Jonas on 2026-12-31 — marked by Anna at 2026-12-18 10:00");
  // The same day in another notation is refused, as the day must be written year first.
  accepted.on = "31.12.2026";
  EXPECT_TRUE(InvalidChange(accepted));
}

TEST(QuoteLife, RevisionNumbersAndTheRevisionOfAQuote) {
  EXPECT_EQ(RevisionNumber("Q-2026-0007", 1), "Q-2026-0007");
  EXPECT_EQ(RevisionNumber("Q-2026-0007", 3), "Q-2026-0007-3");
  // The revision tells RootNumber whether the tail is a suffix: with 3 it takes off "-3", with 1
  // it leaves "-0007" alone, although that also is a dash and digits.
  EXPECT_EQ(RootNumber("Q-2026-0007-3", 3), "Q-2026-0007");
  EXPECT_EQ(RootNumber("Q-2026-0007", 1), "Q-2026-0007");

  // The source is given an id, a version, a history entry and an older exchange rate, so that each
  // field MakeRevision resets or keeps can be told from a default.
  Quote sent = NewQuote("2026-11-01", "Greece", VatTreatment::kCountry, "Greece", "EUR");
  sent.header.id = 4;
  sent.header.number = "Q-2026-0007-2";
  sent.header.revision = 2;
  sent.header.status = S::kSent;
  sent.header.version = 3;
  sent.header.history.push_back({S::kSent, "Anna", "2026-11-01 09:00:00", "2026-11-01"});
  sent.header.currency = {"SEK", 11.4, "2026-11-01"};
  const Quote next = MakeRevision(sent, "2026-12-18");
  EXPECT_EQ(next.header.id, 0);
  // The number goes back to the root without a suffix, while the revision counts on from 2 to 3.
  EXPECT_EQ(next.header.number, "Q-2026-0007");
  EXPECT_EQ(next.header.revision, 3);
  EXPECT_EQ(next.header.status, S::kDraft);
  EXPECT_TRUE(next.header.history.empty());
  EXPECT_EQ(next.header.version, 0);
  EXPECT_EQ(next.header.date, "2026-12-18");
  // The validity is counted anew from the revision's own date: 30 days after 2026-12-18.
  EXPECT_EQ(next.header.valid_until, "2027-01-17");
  // The rate of 11.4 and its date of 2026-11-01 are carried over, not looked up again for the new
  // day.
  EXPECT_EQ(next.header.currency, sent.header.currency);
}

// A sent quote totals with the VAT it was sent with; a draft with today's table.
TEST(QuoteLife, ASentQuoteTotalsWithItsOwnVat) {
  Quote quote = NewQuote("2026-11-01", "Greece", VatTreatment::kCountry, "Greece", "EUR");
  QuoteLine line;
  line.source.service = Service::kWebnest;
  line.cost = {100, 1000, 0};
  quote.lines.push_back(line);
  // The stored rate is set while the quote is still a draft, so the first total shows that it is
  // ignored until the status changes.
  quote.header.vat_rate = 23;
  quote.header.vat_label = "VAT 23%";
  EXPECT_EQ(ComputeTotals(quote).vat[kMonthly], 2400);  // a draft: the table's 24 %
  quote.header.status = S::kSent;
  const QuoteTotals sent = ComputeTotals(quote);
  // Totals are in hundredths: 23 % of the monthly 100 is 23.00, held as 2300, and 23 % of the
  // yearly 1000 is 230.00, held as 23000.
  EXPECT_EQ(sent.vat[kMonthly], 2300);
  EXPECT_EQ(sent.vat[kYearly], 23000);
  EXPECT_EQ(sent.vat_label, "VAT 23%");
}

TEST(QuoteLife, WinRateOverNinetyDays) {
  const std::string today = "2026-12-18";
  // The two dates are the quote's last day and the day of its latest mark, empty for a draft. The
  // amounts are the same in each row because the win rate counts quotes, not money.
  auto row = [](S status, std::string until, std::string on) {
    return PipelineRow{status, std::move(until), std::move(on), "EUR", 1000, 12000};
  };
  const struct {
    const char* what;
    std::vector<PipelineRow> rows;
    std::optional<double> rate;
  } cases[] = {
      {"nothing decided", {row(S::kDraft, "2027-01-01", "")}, std::nullopt},
      {"one won of two", {row(S::kAccepted, "2027-01-01", "2026-12-01"),
                          row(S::kDeclined, "2027-01-01", "2026-12-02")}, 0.5},
      {"expired counts as lost", {row(S::kAccepted, "2027-01-01", "2026-12-01"),
                                  row(S::kSent, "2026-12-10", "2026-11-10"),
                                  row(S::kDraft, "2026-12-17", "")}, 1.0 / 3},
      {"older than 90 days left out", {row(S::kAccepted, "2027-01-01", "2026-12-01"),
                                       row(S::kDeclined, "2026-09-01", "2026-09-01"),
                                       row(S::kSent, "2026-09-01", "2026-08-01")}, 1.0},
      {"accepted after its last day still won", {row(S::kAccepted, "2026-11-01", "2026-11-05")},
       1.0},
  };
  // The rate is accepted quotes over all decided ones, where an expired quote counts as decided
  // against: one accepted and two expired give 1/3. From 2026-12-18 the 90 days reach back to
  // 2026-09-19, so rows of 2026-09-01 drop out.
  for (const auto& c : cases) {
    const PipelineFigures f = ComputePipeline(c.rows, today);
    EXPECT_EQ(f.win_rate.has_value(), c.rate.has_value()) << c.what;
    // Both sides must hold a value before they are dereferenced; the line above already reports
    // when only one does.
    if (f.win_rate && c.rate) EXPECT_DOUBLE_EQ(*f.win_rate, *c.rate) << c.what;
  }
}

TEST(QuoteLife, PipelineCountsOpenExpiringAndAcceptedByCurrency) {
  const std::string today = "2026-12-18";
  const std::vector<PipelineRow> rows = {
      {S::kDraft, "2026-12-20", "", "EUR", 1000, 12000},          // open, expiring
      {S::kSent, "2026-12-25", "2026-12-01", "EUR", 500, 6000},   // open, the 7th day
      {S::kSent, "2026-12-26", "2026-12-01", "SEK", 7000, 84000},  // open
      {S::kAccepted, "2026-12-01", "2026-11-18", "EUR", 200, 2400},  // 30 days back: counted
      {S::kAccepted, "2026-12-01", "2026-11-17", "EUR", 300, 3600},  // 31: not
  };
  const PipelineFigures f = ComputePipeline(rows, today);
  EXPECT_EQ(f.open, 3);
  // The window of seven days is inclusive: 2026-12-25 counts and 2026-12-26 does not, though that
  // quote is still open.
  EXPECT_EQ(f.expiring, 2);
  // Currencies are never added together: the two EUR rows give 1000 + 500 and 12000 + 6000, and
  // SEK has an entry of its own.
  EXPECT_EQ(f.open_net, (std::vector<CurrencyNet>{{"EUR", 1500, 18000}, {"SEK", 7000, 84000}}));
  EXPECT_EQ(f.accepted_30, 1);
  EXPECT_EQ(f.accepted_net, (std::vector<CurrencyNet>{{"EUR", 200, 2400}}));
  // The acceptance of 2026-11-17 is too old for the 30 days but falls within the 90.
  EXPECT_EQ(f.accepted_90, 2);
}

}  // namespace
}  // namespace pricora
