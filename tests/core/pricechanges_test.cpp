/*
 * Checks how two versions of a price list are compared and how the differences are told.
 * ComparePriceList turns an old and a new text into PriceChange records, and
 * DealerdeskMarginWarnings makes the same kind of record for what a new table does to saved sell
 * prices and profits. The records then go through SortedForReport for the sentences checked here,
 * or through PriceChangesText and PriceChangesCsv for the finished reports. Both producers limit
 * how many records they return, so a flood of changes ends in a count.
 */
#include "pricing/pricechanges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fields.h"

namespace pricora {
namespace {

using Texts = std::vector<std::string>;

// The title row of a Dealerdesk table. Reports number the plan rows from 1 after it, and the
// column names in the sentences are the same as these.
const char kTitles[] = "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n";

std::string Table(const std::string& rows) { return kTitles + rows; }

// Every change as its report line, prefixed by its kind, in report order.
Texts Lines(const std::vector<PriceChange>& changes) {
  Texts out;
  // Because of this sort, the expected lists fix the report order as well as the wording: for
  // example added before removed, and increase before changed before duplicate.
  for (const PriceChange& c : SortedForReport(changes)) {
    out.push_back(std::string(PriceChangeKindName(c.kind)) + ": " + c.text);
  }
  return out;
}

// Dealerdesk plans are matched by name, so a renamed row shows as one added and one removed.
// Percentages are relative to the old price: from 2.5 to 2.75 is 0.25 / 2.5 = +10.0 %. A price
// that becomes text gets no percentage; it is malformed in the Dealerdesk cost column but a plain
// change in the Webnest monthly column, where blanks are allowed. For the bucketry list only the
// line counts are told.
TEST(ComparePriceList, EachKindOfChangeForEachKindOfList) {
  const struct {
    const char* name;
    const char* key;
    std::string old_text, new_text;
    Texts expected;
  } cases[] = {
      {"nothing changed",
       "stravo",
       "addon,-,Backup,-,S1,3,8,15,28\n",
       "addon,-,Backup,-,S1,3,8,15,28\n",
       {}},
      {"dealerdesk price up 10 %",
       "dealerdesk",
       Table("A,2.5,12,4,12,10,1\r\n"),
       Table("A,2.75,12,4,12,10,1\r\n"),
       {"increase: A, Month (Cost): 2.5 \u2192 2.75 (+10.0 %)"}},
      {"dealerdesk plan added at the top",
       "dealerdesk",
       Table("A,1,12,2,12,10,1\r\n"),
       Table("New,1,12,2,12,10,1\r\nA,1,12,2,12,10,1\r\n"),
       {"added: New is new"}},  // A only shifted: its place among the plans is the same
      {"dealerdesk plans swapped",
       "dealerdesk",
       Table("A,1,12,2,12,10,1\r\nB,1,12,2,12,10,1\r\n"),
       Table("B,1,12,2,12,10,1\r\nA,1,12,2,12,10,1\r\n"),
       {"moved: B moved from row 2 to row 1", "moved: A moved from row 1 to row 2"}},
      {"dealerdesk plan removed",
       "dealerdesk",
       Table("A,1,12,2,12,10,1\r\nB,1,12,2,12,10,1\r\n"),
       Table("A,1,12,2,12,10,1\r\n"),
       {"removed: B is gone"}},
      {"dealerdesk row renamed",
       "dealerdesk",
       Table("A,1,12,2,12,10,1\r\n"),
       Table("A2,1,12,2,12,10,1\r\n"),
       {"added: A2 is new", "removed: A is gone"}},
      {"dealerdesk duplicated name",
       "dealerdesk",
       Table("A,1,12,2,12,10,1\r\n"),
       Table("A,1,12,2,12,10,1\r\nA,3,12,2,12,10,1\r\n"),
       {"duplicate: A stands twice; row 1 is the one priced"}},
      {"dealerdesk price became text",
       "dealerdesk",
       Table("A,1,12,2,12,10,1\r\n"),
       Table("A,n/a,12,2,12,10,1\r\n"),
       {"malformed: A, Month (Cost): \"n/a\" is no number (was 1)"}},
      {"stravo price down",
       "stravo",
       "serversize,S1,2 GB,50 GB,10,27,50,96\n",
       "serversize,S1,2 GB,50 GB,8,27,50,96\n",
       {"decrease: Server size S1, Month: 10 \u2192 8 (-20.0 %)"}},
      {"stravo garbage line and added add-on",
       "stravo",
       "addon,-,Backup,-,S1,3,8,15,28\n",
       "addon,-,Backup,-,S1,3,8,15,28\n%%garbage%%\naddon,-,Sync,-,S1,1,1,1,1\n",
       {"added: Add-on Sync is new", "malformed: Line 2 is no price record: \"%%garbage%%\""}},
      {"webnest duplicate and text monthly",
       "webnest",
       "plan,Basic,60,6\nwebsupport,Gold,24,2\n",
       "plan,Basic,66,\nwebsupport,Gold,24,2\nwebsupport,Gold,30,3\n",
       {"increase: Webnest plan Basic, Annual: 60 \u2192 66 (+10.0 %)",
        "changed: Webnest plan Basic, Monthly: \"6\" \u2192 \"\"",
        "duplicate: Webnest support plan Gold stands twice; line 3 is not used"}},
      {"nodefarm record removed",
       "nodefarm",
       "server,N1,100,10\nserver,N2,200,20\n",
       "server,N1,100,10\n",
       {"removed: Nodefarm plan N2 is gone"}},
      {"mailshift block price up",
       "mailshift",
       "accounts,2\ndata,1.5,1000\n",
       "accounts,2\ndata,1.65,1000\n",
       {"increase: Data, price per block: 1.5 \u2192 1.65 (+10.0 %)"}},
      {"mailshift data line lost",
       "mailshift",
       "accounts,2\ndata,1.5,1000\n",
       "accounts,2\n",
       {"malformed: Data: line 2 is missing"}},
      {"list nothing loads",
       "bucketry",
       "a\nb\n",
       "a\nb\nc\n",
       {"changed: Changed: 2 lines before, 3 now"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The key decides how the two texts are read, while "L" is the name to show, which each change
    // has to carry.
    const std::vector<PriceChange> changes = ComparePriceList(c.key, "L", c.old_text, c.new_text);
    EXPECT_EQ(Lines(changes), c.expected);
    for (const PriceChange& change : changes) EXPECT_EQ(change.list, "L");
  }
}

// Saved sell prices belong to row positions: after the first line, "3,12" is for row 1 and "5,12"
// for row 2, so Mini on top takes over Basic's 3. For these plans the profit is sell price less
// cost, each times its months: Pro falls from 5 x 12 - 2 x 12 = 36 to 4 x 12 - 2 x 12 = 24. Basic
// rises from 24 to 48 and gets no profit warning. In the second comparison a cost of 4 leaves
// Basic at 36 - 48 = -12, hence its extra line about the loss.
TEST(DealerdeskMarginWarnings, SellPricesOnOtherPlansComeFirstThenFallingProfits) {
  const std::string before = Table("Basic,1,12,2,12,10,1\r\nPro,2,12,4,12,10,1\r\n");
  // A plan added at the top shifts both saved sell prices onto other plans.
  const std::string after =
      Table("Mini,0.5,12,1,12,10,1\r\nBasic,1,12,2,12,10,1\r\nPro,2,12,4,12,10,1\r\n");
  const std::vector<std::string> userdata = {",", "3,12", "5,12"};
  EXPECT_EQ(Lines(DealerdeskMarginWarnings("Dealerdesk", before, after, userdata)),
            (Texts{"warning: Mini now carries Month (Sell) 3, Months (Sell) 12 saved for Basic",
                   "warning: Basic now carries Month (Sell) 5, Months (Sell) 12 saved for Pro",
                   // Pro lost its saved 5 a month and sells at the list's 4 again.
                   "warning: Pro: the profit per database fell from 36.0 to 24.0"}));
  // A cost going up, no plan moved: only the profits speak.
  EXPECT_EQ(Lines(DealerdeskMarginWarnings(
                "Dealerdesk", before, Table("Basic,4,12,2,12,10,1\r\nPro,2.5,12,4,12,10,1\r\n"),
                userdata)),
            (Texts{"warning: Basic: the profit per database fell from 24.0 to -12.0",
                   "warning: Basic loses money: the profit per database is -12.0",
                   "warning: Pro: the profit per database fell from 36.0 to 30.0"}));
  // Without saved sell prices none can land on another plan, and at the list's own prices Basic
  // stays at 12 and Pro at 24.
  EXPECT_TRUE(DealerdeskMarginWarnings("Dealerdesk", before, after, {}).empty());
}

// Each plan's profit stands on its own: a plan whose price cannot be read is
// left out, and the plans below it are still compared.
TEST(DealerdeskMarginWarnings, AnUnreadablePlanHidesNoOtherWarning) {
  // The fourth line, "4,12", belongs to Pro in row 3: its profit goes from 48 - 2 x 12 = 24 to 48
  // - 3 x 12 = 12. Broken has a saved price too, but its new cost is text, so there is no second
  // profit to compare.
  const std::vector<std::string> userdata = {",", "2,12", "5,12", "4,12"};
  const std::string before =
      Table("Basic,1,12,2,12,10,1\r\nBroken,1,12,2,12,10,1\r\nPro,2,12,4,12,10,1\r\n");
  const std::string after =
      Table("Basic,1,12,2,12,10,1\r\nBroken,n/a,12,2,12,10,1\r\nPro,3,12,4,12,10,1\r\n");
  EXPECT_EQ(Lines(DealerdeskMarginWarnings("Dealerdesk", before, after, userdata)),
            (Texts{"warning: Pro: the profit per database fell from 24.0 to 12.0"}));
}

// A loss is told when it is new or deeper, not again while it stays as it was.
TEST(DealerdeskMarginWarnings, ALossIsToldWhenNewOrDeeper) {
  // Income is 2 x 12 = 24 throughout, so the costs of 1, 3, 4 and 2.5 give profits of 12, -12, -24
  // and -6. Going from -12 to -6 is still a loss but a smaller one, so nothing is said.
  const std::vector<std::string> userdata = {",", "2,12"};
  const std::string gaining = Table("Basic,1,12,2,12,10,1\r\n");
  const std::string losing = Table("Basic,3,12,2,12,10,1\r\n");
  const std::string losing_more = Table("Basic,4,12,2,12,10,1\r\n");
  const std::string losing_less = Table("Basic,2.5,12,2,12,10,1\r\n");
  const struct {
    const char* name;
    // References, so the tables they name must outlive the cases; the four strings above live
    // until the test ends.
    const std::string &before, &after;
    Texts expected;
  } cases[] = {
      {"new loss", gaining, losing,
       {"warning: Basic: the profit per database fell from 12.0 to -12.0",
        "warning: Basic loses money: the profit per database is -12.0"}},
      {"same loss", losing, losing, {}},
      {"deeper loss", losing, losing_more,
       {"warning: Basic: the profit per database fell from -12.0 to -24.0",
        "warning: Basic loses money: the profit per database is -24.0"}},
      {"smaller loss", losing, losing_less, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lines(DealerdeskMarginWarnings("Dealerdesk", c.before, c.after, userdata)),
              c.expected);
  }
}

// The warning is appended last and still has to come first under its list. The text report writes
// the list name once as a heading, while the CSV repeats it in each row. Cells holding a space or
// a comma are quoted, and values a change does not have, such as the warning's percentage, stay
// empty.
TEST(PriceChangesReport, TextAndCsvGroupPerListWithWarningsFirst) {
  std::vector<PriceChange> changes = ComparePriceList(
      "stravo", "Stravo Vaults", "addon,-,A,-,S1,1,1,1,1\n", "addon,-,A,-,S1,2,1,1,1\n");
  PriceChange warning;
  warning.list = "Stravo Vaults";
  warning.kind = PriceChange::Kind::kWarning;
  warning.item = "A";
  warning.text = "Look at A";
  changes.push_back(warning);
  EXPECT_EQ(PriceChangesText(changes),
            "Stravo Vaults\n  Look at A\n  Add-on A, Month: 1 \u2192 2 (+100.0 %)\n");
  EXPECT_EQ(PriceChangesCsv(changes),
            "List,Kind,Item,Column,Old,New,Percent,Text\r\n"
            "\"Stravo Vaults\",warning,A,,,,,\"Look at A\"\r\n"
            "\"Stravo Vaults\",increase,\"Add-on A\",Month,1,2,100.0,"
            "\"Add-on A, Month: 1 \u2192 2 (+100.0 %)\"\r\n");
}

// An item or value that a spreadsheet would run as a formula is written as
// text; a fall in price stays a number.
TEST(PriceChangesReport, CsvWritesFormulaLikeTextsAsText) {
  // A text starting with =, +, @ or - gets an apostrophe in front. The minus sign alone does not
  // decide: -8 reads as a number and stays bare, while -down does not and is marked. Where the
  // cell also needs quotes, the apostrophe goes inside them.
  PriceChange change;
  change.list = "Webnest";
  change.kind = PriceChange::Kind::kDecrease;
  change.item = "@SUM(A1)";
  change.column = "=Annual";
  change.old_value = "+cmd|' /C calc'!A0";
  change.new_value = "-8";
  change.percent = -20;
  change.text = "-down";
  EXPECT_EQ(PriceChangesCsv({change}),
            "List,Kind,Item,Column,Old,New,Percent,Text\r\n"
            "Webnest,decrease,'@SUM(A1),'=Annual,\"'+cmd|' /C calc'!A0\",-8,-20.0,'-down\r\n");
}

// The CSV carries the figures of every sentence in its own columns, the
// sentence itself beside them.
TEST(PriceChangesReport, CsvRowsCarryTheValuesOfTheirSentences) {
  // Mini takes row 1 and with it the saved 5. Basic slides to row 2, where no plan stood before,
  // so the old value reads "row 2". Its profit goes from 5 x 12 - 12 = 48 to 2 x 12 - 3 x 12 =
  // -12, which is -60 / 48 = -125.0 %.
  std::vector<PriceChange> changes =
      DealerdeskMarginWarnings("Dealerdesk", Table("Basic,1,12,2,12,10,1\r\n"),
                               Table("Mini,1,12,2,12,10,1\r\nBasic,3,12,2,12,10,1\r\n"),
                               {",", "5,12", "2,12"});
  // A second list in the same report: its rows follow the Dealerdesk ones, in the order the
  // changes were added and not by list name.
  for (PriceChange& c : ComparePriceList("bucketry", "Bucketry", "a\nb\nc\nd\ne\n", "a\nb\nc\n")) {
    changes.push_back(c);
  }
  EXPECT_EQ(PriceChangesCsv(changes),
            "List,Kind,Item,Column,Old,New,Percent,Text\r\n"
            "Dealerdesk,warning,Mini,\"Saved for\",Basic,Mini,,"
            "\"Mini now carries Month (Sell) 5, Months (Sell) 12 saved for Basic\"\r\n"
            "Dealerdesk,warning,Basic,\"Saved for\",\"row 2\",Basic,,"
            "\"Basic now carries Month (Sell) 2, Months (Sell) 12 saved for row 2\"\r\n"
            "Dealerdesk,warning,Basic,Profit,48.0,-12.0,-125.0,"
            "\"Basic: the profit per database fell from 48.0 to -12.0\"\r\n"
            "Dealerdesk,warning,Basic,Profit,48.0,-12.0,,"
            "\"Basic loses money: the profit per database is -12.0\"\r\n"
            "Bucketry,changed,,Lines,5,3,,\"Changed: 5 lines before, 3 now\"\r\n");
}

// A damaged list of many lines gives a report of bounded length: its last
// entry says how many changes were left out.
TEST(ComparePriceList, AFloodOfChangesIsCutWithACount) {
  // Builds 3000 entries for each list. Against a sell price of 4, raising the cost from 2.5 to 9
  // turns each plan's profit of 48 - 30 = 18 into 48 - 108 = -60. The userdata text begins with
  // one line that belongs to no plan, so the saved prices line up with the plan rows.
  std::string old_table = kTitles, new_table = kTitles, unreadable, userdata = ",\r\n";
  for (int i = 0; i < 3000; ++i) {
    unreadable += "line " + std::to_string(i) + "\n";
    old_table += "P" + std::to_string(i) + ",2.5,12,4,12,10,1\r\n";
    new_table += "P" + std::to_string(i) + ",9,12,4,12,10,1\r\n";
    userdata += "4,12\r\n";
  }
  const struct {
    const char* name;
    std::vector<PriceChange> changes;
    const char* last;
  } cases[] = {
      {"unreadable record lines", ComparePriceList("stravo", "Stravo Vaults", "", unreadable),
       "2001 more changes are not listed"},
      {"every plan dearer", ComparePriceList("dealerdesk", "Dealerdesk", old_table, new_table),
       "2001 more changes are not listed"},
      // Each plan's profit falls and turns negative: two warnings a plan.
      {"every plan loses money",
       DealerdeskMarginWarnings("Dealerdesk", old_table, new_table, SplitLines(userdata)),
       "5001 more warnings are not listed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The closing entry takes one of the 1000 places and leaves 999 for real changes: 3000 - 999 =
    // 2001, and with two warnings a plan 6000 - 999 = 5001. The size is asserted because front()
    // and back() need a vector that is not empty.
    ASSERT_EQ(c.changes.size(), 1000u);
    EXPECT_EQ(c.changes.back().text, c.last);
    // The closing entry has to carry the list name too, since the reports group their entries by
    // it.
    EXPECT_EQ(c.changes.back().list, c.changes.front().list);
  }
}

}  // namespace
}  // namespace pricora
