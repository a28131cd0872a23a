/*
 * Checks how quote lines are made from the price lists and how a finished quote is compared with
 * newer lists. The helpers build one small set of lists and sources whose costs can be worked out
 * by hand. A repricing test makes lines with MakeQuoteLine, changes the lists, then hands both to
 * RepriceQuote for a status and a new cost per line. ApplyRepricing writes that result into the
 * quote, while RepricingBanner and MarkRepricing put it in words. PeriodAmounts are given in the
 * order month, year, once.
 */
#include "quotes/reprice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pricing/pricefiles.h"
#include "quotes/repricemarks.h"

namespace pricora {
namespace {

using Lines = std::vector<std::string>;

// The last four fields of a server or storage row are prices; a line takes the first as its
// monthly cost and the last as its yearly one. S2, T1 and Backup give 20 + 5 + 3 = 28 a month and
// 192 + 50 + 28 = 270 a year. The fifth field of the add-on row is the smallest server size Backup
// accepts.
const Lines kStravo = {
    "serversize,S1,2 GB,50 GB,10,27,50,96",
    "serversize,S2,4 GB,100 GB,20,54,100,192",
    "storagesize,T1,1 TB,5,14,27,50",
    "addon,-,Backup,-,S2,3,8,15,28",
};
// Here the yearly price comes before the monthly one. Three accounts on Pro with Gold cost (120 +
// 24) × 3 = 432 a year, but only 2 × 3 = 6 a month, which is the support alone.
const Lines kWebnest = {"plan,Basic,60,6", "plan,Pro,120,", "websupport,Gold,24,2"};
// DB is the number of databases one unit holds per client. The Months columns are the factors that
// turn a monthly price into a yearly one, separately for cost and sell.
const char kDealerdesk[] =
    "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n"
    "Shared,2.5,12,4,12,10,1\r\n";

// Row 0 of the resulting grid is the heading and row 1 the first plan. The tests that call
// SetCell(column, row, text) rely on this.
TextGrid Table(const std::string& csv) {
  TextGrid table;
  table.fixed_cols = 1;
  LoadPriceTable(table, csv, std::nullopt);
  return table;
}

// Builds new lists on each call, so a test can change its own and still use kStravo and kWebnest
// as the unchanged reference.
PriceLists Lists() {
  PriceLists lists;
  lists.stravo = kStravo;
  // 2 per account and 1.5 per 1000 MB: 10 accounts with 25000 MB cost 20 + 37.5 = 57.5, as a
  // one-time amount.
  lists.mailshift = {"accounts,2", "data,1.5,1000"};
  lists.webnest = kWebnest;
  lists.nodefarm = {"server,V1,100,9"};
  lists.dealerdesk = Table(kDealerdesk);
  return lists;
}

LineSource StravoSource() {
  LineSource s;
  s.service = Service::kStravo;
  s.server_size = "S2";
  s.storage_size = "T1";
  s.addons = {"Backup"};
  return s;
}

LineSource WebnestSource() {
  LineSource s;
  s.service = Service::kWebnest;
  s.plan = "Pro";
  s.support = "Gold";
  s.accounts = 3;
  return s;
}

// With 3 clients a unit holds 3 × 10 = 30 databases, so 45 databases take two units. The monthly
// cost is 2.5 × 2 units × 3 clients = 15, while the yearly cost leaves the clients out: 2.5 × 12 ×
// 2 = 60. The sell price leaves them out in both periods: 4 × 2 = 8 and 8 × 12 = 96.
LineSource DealerdeskSource() {
  LineSource s;
  s.service = Service::kDealerdesk;
  s.plan = "Shared";
  s.clients = 3;
  s.databases = 45;
  return s;
}

TEST(QuoteLines, ANewLineCarriesThePagesPricesInWords) {
  Markups markups;
  markups.Set(Service::kStravo, 20);
  // Saved from S1 with Backup ticked: the page would have moved up to S2.
  LineSource stravo = StravoSource();
  stravo.server_size = "S1";
  const NewLine line = MakeQuoteLine(stravo, Lists(), markups);
  ASSERT_TRUE(line.line) << line.error;
  EXPECT_EQ(line.line->cost, (PeriodAmounts{28, 270, 0}));
  // The line must store the corrected size, not the one passed in, because repricing starts again
  // from the stored source.
  EXPECT_EQ(line.line->source.server_size, "S2");
  EXPECT_EQ(line.line->description,
            "Stravo: Server size: S2; Storage size: T1; Add-ons: Backup; Integrations: none");
  EXPECT_EQ(line.line->markup_percent, 20);
  EXPECT_EQ(line.line->quantity, 1);
  // Without a sell price of its own, the line sells at cost plus markup. The Dealerdesk line below
  // is the opposite case: its sell price comes from the table and its markup is 0.
  EXPECT_FALSE(line.line->sell);

  const NewLine desk = MakeQuoteLine(DealerdeskSource(), Lists(), markups);
  ASSERT_TRUE(desk.line) << desk.error;
  EXPECT_EQ(desk.line->cost, (PeriodAmounts{15, 60, 0}));
  EXPECT_EQ(desk.line->sell, (PeriodAmounts{8, 96, 0}));
  EXPECT_EQ(desk.line->markup_percent, 0);
  EXPECT_EQ(desk.line->description, "Dealerdesk: Plan: Shared; 3 clients, 45 databases");

  LineSource mail;
  mail.service = Service::kMailshift;
  mail.accounts = 10;
  mail.megabytes = 25000;
  const NewLine mailshift = MakeQuoteLine(mail, Lists(), markups);
  ASSERT_TRUE(mailshift.line);
  EXPECT_EQ(mailshift.line->cost, (PeriodAmounts{0, 0, 57.5}));

  const NewLine webnest = MakeQuoteLine(WebnestSource(), Lists(), markups);
  ASSERT_TRUE(webnest.line);
  EXPECT_EQ(webnest.line->cost, (PeriodAmounts{6, 432, 0}));  // Pro has no monthly price

  // A list that is not loaded must give an error and no line, not a line that costs 0.
  PriceLists empty;
  const NewLine none = MakeQuoteLine(mail, empty, markups);
  EXPECT_FALSE(none.line);
  EXPECT_EQ(none.error, "The Mailshift price list is not loaded");
}

// A Dealerdesk line costs and sells at the price table's own amounts, to the
// cent: the page's one-decimal figures are for the eye only.
TEST(QuoteLines, DealerdeskLinesTakeThePriceTablesCents) {
  struct Case {
    const char* row;
    int clients;
    int databases;
    // Cents of one unit a month and a year: cost, then sell.
    PeriodCents cost;
    PeriodCents sell;
  };
  const Case cases[] = {
      // Sells at 19.99 a month, 11 months for the year; the page shows 20.0.
      {"Silver DB,13.45,12,19.99,11,10,1", 1, 5, {1345, 16140, 0}, {1999, 21989, 0}},
      {"Basic,2.35,12,3.49,12,10,1", 1, 10, {235, 2820, 0}, {349, 4188, 0}},
      // Two clients of 10 databases each hold 20, so 30 databases take two
      // units; the monthly cost counts both clients, the yearly one does not.
      {"Duo,5.5,12,7.99,12,10,1", 2, 30, {2200, 13200, 0}, {1598, 19176, 0}},
  };
  for (const Case& c : cases) {
    PriceLists lists = Lists();
    lists.dealerdesk = Table(std::string("Plan,Month (Cost),Months (Cost),Month (Sell),"
                                         "Months (Sell),DB,Clients\r\n") +
                             c.row + "\r\n");
    LineSource source;
    source.service = Service::kDealerdesk;
    // The plan name is whatever stands before the row's first comma, such as "Silver DB", so the
    // source always matches the table built above.
    source.plan = std::string(c.row).substr(0, std::string(c.row).find(','));
    source.clients = c.clients;
    source.databases = c.databases;
    const NewLine made = MakeQuoteLine(source, lists, Markups{});
    ASSERT_TRUE(made.line) << c.row << ": " << made.error;
    Quote quote = NewQuote("2026-12-18", "Greece", VatTreatment::kCountry, "Greece", "EUR");
    quote.lines.push_back(*made.line);
    const QuoteTotals totals = ComputeTotals(quote);
    ASSERT_FALSE(totals.error) << *totals.error;
    // Compared as whole cents, so a rounded page figure would fail: 19.99 × 11 = 219.89 must come
    // out as 21989.
    EXPECT_EQ(totals.lines[0].unit_cost, c.cost) << c.row;
    EXPECT_EQ(totals.lines[0].unit_sell, c.sell) << c.row;
    // Priced again from the same table, nothing has changed.
    EXPECT_EQ(RepriceQuote(quote, lists).changed, 0) << c.row;
  }

  // The page's start value, 0 databases, and a plan the page shows as a "0"
  // row (no sell price) make no line.
  LineSource none = DealerdeskSource();
  none.databases = 0;
  EXPECT_EQ(MakeQuoteLine(none, Lists(), Markups{}).error,
            "Enter the number of databases on the Dealerdesk page first: a line for 0 databases "
            "has nothing to sell");
  PriceLists zero = Lists();
  // Column 1 of row 1 is the monthly cost of Shared. A zero there is enough to refuse the line,
  // although the sell price is still 4.
  zero.dealerdesk.SetCell(1, 1, "0");
  EXPECT_EQ(MakeQuoteLine(DealerdeskSource(), zero, Markups{}).error,
            "The Dealerdesk plan Shared has no price: its cost, months or DB is 0");
}

TEST(QuoteRepricing, ComparesEveryLineWithTodaysLists) {
  struct Case {
    const char* what;
    LineSource source;
    // A plain function pointer, so the lambdas below cannot capture; what they need comes from
    // their argument or from the constants above.
    void (*change)(PriceLists&);
    LineRepricing::Status status;
    PeriodAmounts new_cost;
    const char* message;
  };
  using S = LineRepricing::Status;
  const Case cases[] = {
      {"nothing changed", StravoSource(), [](PriceLists&) {}, S::kUnchanged, {28, 270, 0}, ""},
      {"a server price raised",
       StravoSource(),
       [](PriceLists& l) { l.stravo[1] = "serversize,S2,4 GB,100 GB,22,60,110,210"; },
       S::kChanged,
       {30, 288, 0},
       ""},
      {"an add-on removed",
       StravoSource(),
       [](PriceLists& l) { l.stravo.pop_back(); },
       S::kMissing,
       {28, 270, 0},
       "No longer in the Stravo price list: add-on Backup"},
      {"a size and an add-on removed",
       StravoSource(),
       [](PriceLists& l) {
         // Only S1 and S2 remain. Both lost items must appear in a single message, the storage
         // size before the add-on.
         l.stravo = {kStravo[0], kStravo[1]};
       },
       S::kMissing,
       {28, 270, 0},
       "No longer in the Stravo price list: storage size T1, add-on Backup"},
      {"a plan added above",
       WebnestSource(),
       [](PriceLists& l) {
         // Starter now stands where Pro was, so a lookup by position would price the wrong plan.
         // The line has to be found by name.
         l.webnest.insert(l.webnest.begin(), {"websupport,Silver,12,1", "plan,Starter,30,3"});
       },
       S::kUnchanged,
       {6, 432, 0},
       ""},
      {"a support plan removed",
       WebnestSource(),
       [](PriceLists& l) { l.webnest.pop_back(); },
       S::kMissing,
       {6, 432, 0},
       "No longer in the Webnest price list: support plan Gold"},
      {"a Dealerdesk plan added above",
       DealerdeskSource(),
       [](PriceLists& l) {
         // Shared moves from row 1 to row 2 with its prices unchanged, so the line must follow the
         // name here too.
         l.dealerdesk = Table(
             "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n"
             "Tiny,1,12,2,12,1,1\r\nShared,2.5,12,4,12,10,1\r\n");
       },
       S::kUnchanged,
       {15, 60, 0},
       ""},
      {"a Dealerdesk price that is no number",
       DealerdeskSource(),
       [](PriceLists& l) { l.dealerdesk.SetCell(1, 1, "2,5"); },
       S::kUnavailable,
       {15, 60, 0},
       "\"2,5\" is an invalid float (price table, row 1)"},
      {"a list not loaded",
       StravoSource(),
       [](PriceLists& l) { l.stravo.clear(); },
       S::kUnavailable,
       {28, 270, 0},
       "The Stravo price list is not loaded"},
  };
  for (const Case& c : cases) {
    PriceLists lists = Lists();
    // Made before the change is applied, so that the line carries the cost of the old lists.
    const NewLine made = MakeQuoteLine(c.source, lists, Markups{});
    ASSERT_TRUE(made.line) << c.what;
    Quote quote;
    quote.lines.push_back(*made.line);
    c.change(lists);
    const Repricing r = RepriceQuote(quote, lists);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].status, c.status) << c.what;
    EXPECT_EQ(r.lines[0].old_cost, made.line->cost) << c.what;
    // A missing or unavailable line repeats its old cost here. The amount alone therefore does not
    // tell "no change" from "could not be priced"; the status does.
    EXPECT_EQ(r.lines[0].new_cost, c.new_cost) << c.what;
    EXPECT_EQ(r.lines[0].message, c.message) << c.what;
  }
}

TEST(QuoteRepricing, UpdatingTakesNewCostsAndKeepsMarkupsQuantitiesAndMissingLines) {
  PriceLists lists = Lists();
  Quote quote;
  for (const LineSource& source : {StravoSource(), WebnestSource(), DealerdeskSource()}) {
    quote.lines.push_back(*MakeQuoteLine(source, lists, Markups{}).line);
  }
  quote.lines[0].markup_percent = 30;
  quote.lines[0].quantity = 4;
  quote.lines[1].description = "Web hosting for the shop";
  quote.lines[2].quantity = 2;
  // The Stravo add-on now needs the larger server S3, Webnest's support plan is
  // dearer, and the Dealerdesk plan is gone.
  lists.stravo = {kStravo[0], kStravo[1], "serversize,S3,8 GB,200 GB,38,105,195,370", kStravo[2],
                  "addon,-,Backup,-,S3,3,8,15,28"};
  // Webnest becomes (120 + 36) × 3 = 468 a year and 3 × 3 = 9 a month.
  lists.webnest.back() = "websupport,Gold,36,3";
  lists.dealerdesk = Table(
      "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n"
      "Other,1,12,2,12,1,1\r\n");

  const Repricing r = RepriceQuote(quote, lists);
  EXPECT_EQ(r.changed, 2);
  EXPECT_EQ(r.missing, 1);
  // The banner counts changed lines only. The missing Dealerdesk line is reported through
  // r.missing and its own message.
  EXPECT_EQ(RepricingBanner(r), "Prices changed since this quote was made: 2 lines");
  EXPECT_EQ(r.lines[2].message, "No longer in the Dealerdesk price list: plan Shared");

  // ApplyRepricing changes the quote in place, so a copy is needed to show that the missing line
  // stays the same as a whole.
  const Quote saved = quote;
  ApplyRepricing(quote, r);
  // 38 + 5 + 3 = 46 a month and 370 + 50 + 28 = 448 a year. These are amounts for one unit; the
  // quantity of 4 is not multiplied in.
  EXPECT_EQ(quote.lines[0].cost, (PeriodAmounts{46, 448, 0}));
  EXPECT_EQ(quote.lines[0].source.server_size, "S3");
  // The description is rebuilt because the server size in the source moved from S2 to S3. The
  // hand-written Webnest text below survives because its source stayed the same.
  EXPECT_EQ(quote.lines[0].description,
            "Stravo: Server size: S3; Storage size: T1; Add-ons: Backup; Integrations: none");
  EXPECT_EQ(quote.lines[0].markup_percent, 30);
  EXPECT_EQ(quote.lines[0].quantity, 4);
  EXPECT_EQ(quote.lines[1].cost, (PeriodAmounts{9, 468, 0}));
  EXPECT_EQ(quote.lines[1].description, "Web hosting for the shop");  // the inputs did not move
  EXPECT_EQ(quote.lines[2], saved.lines[2]);

  // Priced again, the updated quote holds.
  const Repricing again = RepriceQuote(quote, lists);
  EXPECT_EQ(again.changed, 0);
  // Empty although the Dealerdesk line is still missing, since no line has changed.
  EXPECT_EQ(RepricingBanner(again), "");
  // Both sizes get dearer, but the line now uses S3 and counts once, which also tests the singular
  // "1 line".
  lists.stravo[1] = "serversize,S2,4 GB,100 GB,21,54,100,192";
  lists.stravo[2] = "serversize,S3,8 GB,200 GB,39,105,195,370";
  EXPECT_EQ(RepricingBanner(RepriceQuote(quote, lists)),
            "Prices changed since this quote was made: 1 line");
}

// The marks of a changed line name every amount that moves, with its period
// and both figures, the sell price and the yearly and one-time amounts too.
TEST(QuoteRepricing, MarksNameThePeriodAndBothAmounts) {
  struct Case {
    const char* what;
    LineSource source;
    void (*change)(PriceLists&);
    const char* entry;
  };
  LineSource mail;
  mail.service = Service::kMailshift;
  mail.accounts = 10;
  mail.megabytes = 25000;
  const Case cases[] = {
      {"a sell price only", DealerdeskSource(),
       [](PriceLists& l) { l.dealerdesk.SetCell(3, 1, "4.2"); },
       "Line 1, Shared: sell 8.00 \u2192 8.40 a month, sell 96.00 \u2192 100.80 a year"},
      {"a yearly price only", WebnestSource(),
       [](PriceLists& l) { l.webnest[1] = "plan,Pro,126,"; },
       "Line 1, Pro: cost 432.00 \u2192 450.00 a year, sell 432.00 \u2192 450.00 a year"},
      {"a one-time price", mail, [](PriceLists& l) { l.mailshift = {"accounts,2", "data,1.7,1000"}; },
       "Line 1, Mailshift: cost 57.50 \u2192 62.50 once, sell 57.50 \u2192 62.50 once"},
  };
  for (const Case& c : cases) {
    PriceLists lists = Lists();
    Quote quote = NewQuote("2026-12-18", "Greece", VatTreatment::kCountry, "Greece", "EUR");
    // With a markup of 0 the sell price equals the cost, so cost and sell move together for
    // Webnest and Mailshift. The Dealerdesk sell price comes from the table and moves alone: 4.2 ×
    // 2 = 8.40 a month and 8.40 × 12 = 100.80 a year.
    quote.lines.push_back(*MakeQuoteLine(c.source, lists, Markups{}).line);
    c.change(lists);
    const Repricing r = RepriceQuote(quote, lists);
    ASSERT_EQ(r.changed, 1) << c.what;
    const std::optional<RepricingMarks> marks = MarkRepricing(quote, r);
    ASSERT_TRUE(marks) << c.what;
    // The whole list is compared, so an amount that stays put must not be named, such as the 6 a
    // month of Webnest.
    EXPECT_EQ(marks->list, std::vector<std::string>{c.entry}) << c.what;
    EXPECT_TRUE(marks->lines[0].changed) << c.what;
  }
}

TEST(QuoteLines, InputsSurviveTheirTextForm) {
  LineSource stravo = StravoSource();
  // The comma and the quotes inside one name check that it is escaped and comes back as a single
  // entry.
  stravo.integrations = {"Sync, \"two-way\""};
  for (const LineSource& source : {stravo, WebnestSource(), DealerdeskSource()}) {
    EXPECT_EQ(SourceFromJson(source.service, SourceToJson(source)), source);
  }
  // Only the inputs that Webnest uses are written, with the keys in alphabetical order.
  EXPECT_EQ(SourceToJson(WebnestSource()), R"({"accounts":3,"plan":"Pro","support":"Gold"})");
  // Valid JSON of the wrong shape is refused just like broken text: an array instead of an object,
  // a string for a number, a number in a list of names.
  EXPECT_FALSE(SourceFromJson(Service::kWebnest, "[1]"));
  EXPECT_FALSE(SourceFromJson(Service::kWebnest, R"({"accounts":"3"})"));
  EXPECT_FALSE(SourceFromJson(Service::kStravo, "{\"addons\":[1]}"));
  EXPECT_FALSE(SourceFromJson(Service::kWebnest, "not json"));
}

}  // namespace
}  // namespace pricora
