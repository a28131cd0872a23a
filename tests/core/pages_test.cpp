/*
 * Checks three price calculations, StravoCalculate, MailShiftCalculate and PlanCalculate, against
 * small price lists held as comma-separated lines. Each call takes the lines and the user's
 * choices and returns text rows for the grid, numeric totals and an optional error; the Stravo
 * outcome adds the selections after any forced move, the size labels and the notices. A
 * calculation that stops with an error leaves its totals empty but keeps the rows finished before
 * it, while one with nothing to price gives zero totals and no error. Cells and messages are
 * compared as exact text, so wording and number formatting are part of what is fixed here.
 */
#include "pricing/pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/numbers.h"

namespace pricora {
namespace {

using Lines = std::vector<std::string>;
using Cells = std::vector<std::string>;

// Totals as the grid shows them.
Cells Shown(const std::vector<double>& totals) {
  Cells texts;
  // Comparing texts avoids an exact comparison of doubles: 2 x 3 plus 3 x 0.1 has to read "6.3"
  // whatever its last binary digits are.
  for (const double total : totals) texts.push_back(FloatToStr(total));
  return texts;
}

// ---------------------------------------------------------------- Stravo

const Lines kStravoExample = {
    "serversize,S1,2 GB,50 GB,10,27,50,96",
    "serversize,S2,4 GB,100 GB,20,54,100,192",
    "storagesize,T1,1 TB,5,14,27,50",
    "addon,-,Backup,-,S2,3,8,15,28",
};

// The choices that go with kStravoExample. Items are looked up by name, so these names must match
// field 1 of the size lines and field 2 of the add-on line. The server argument is an index into
// server_sizes, 0 for S1 and 1 for S2.
StravoInputs ExampleInputs(int server, bool backup_ticked) {
  StravoInputs in;
  in.server_sizes = {"S1", "S2"};
  in.server_index = server;
  in.storage_sizes = {"T1"};
  in.storage_index = 0;
  in.addons = {"Backup"};
  in.addon_ticked = {backup_ticked};
  return in;
}

// Backup needs S2, so a start at S1 moves the server from index 0 to 1 before anything is priced.
// The rows therefore carry S2's prices, and the first total is 20 + 5 + 3 = 28 rather than 10 + 5
// + 3 = 18.
TEST(Stravo, TickingAnAddOnMovesTheServerUpAndPricesEveryChosenItem) {
  StravoOutcome out = StravoCalculate(kStravoExample, ExampleInputs(0, true));
  EXPECT_FALSE(out.error);
  EXPECT_EQ(out.server_index, 1);
  EXPECT_EQ(out.storage_index, 0);
  EXPECT_EQ(out.rows, (TextRows{{"S2", "20", "54", "100", "192"},
                                {"T1", "5", "14", "27", "50"},
                                {"Backup", "3", "8", "15", "28"}}));
  EXPECT_EQ(Shown(out.totals), (Cells{"28", "76", "142", "270"}));
  EXPECT_EQ(out.server_label, "4 GB RAM\r\n100 GB Disk");
  EXPECT_EQ(out.storage_label, "1 TB");
}

TEST(Stravo, UntickingKeepsTheMovedServer) {
  // From S1, the tick moves the server to S2; the untick then starts from the
  // selection as the tick left it, and a floor never moves it back.
  const StravoOutcome ticked = StravoCalculate(kStravoExample, ExampleInputs(0, true));
  // The second call starts from this index. Had the tick not moved the server, the untick would
  // have nothing to keep, so the test ends here in that case.
  ASSERT_EQ(ticked.server_index, 1);
  const StravoOutcome out =
      StravoCalculate(kStravoExample, ExampleInputs(ticked.server_index, false));
  EXPECT_EQ(out.server_index, 1);
  EXPECT_EQ(out.rows, (TextRows{{"S2", "20", "54", "100", "192"}, {"T1", "5", "14", "27", "50"}}));
  // Each total is the ticked one less Backup's price: 28 - 3 = 25, 76 - 8 = 68, 142 - 15 = 127 and
  // 270 - 28 = 242.
  EXPECT_EQ(Shown(out.totals), (Cells{"25", "68", "127", "242"}));
}

// Sizes S1 < S2 < S3 and C1 < C2; each add-on or integration needs the size in field 4.
const Lines kFloorLines = {
    "serversize,S1,1 GB,10 GB,1,1,1,1", "serversize,S2,2 GB,20 GB,2,2,2,2",
    "serversize,S3,4 GB,40 GB,3,3,3,3", "storagesize,C1,1 TB,1,1,1,1",
    "storagesize,C2,2 TB,2,2,2,2",      "addon,-,Small,-,S1,0,0,0,0",
    "addon,-,Mid,-,S2,0,0,0,0",         "addon,-,Big,-,S3,0,0,0,0",
    "addon,-,Odd,-,S9,0,0,0,0",         "integration,-,Sync,-,C2,0,0,0,0",
    "integration,-,Share,-,C1,0,0,0,0",
};

// A starting selection with its ticked items, and the selection and notices expected once the
// floors are applied. An index of -1 means nothing is selected, on the way in as well as on the
// way out.
struct FloorCase {
  const char* name;
  int server_index;
  Lines addons;  // all ticked, in list order
  int storage_index;
  Lines integrations;  // all ticked, in list order
  int want_server;
  int want_storage;
  Lines notices;  // what the user is told of the moves
};

// The selection ends at the largest size that a ticked item needs, so the order of the items makes
// no difference: Big then Mid and Mid then Big both lead from S1 to S3. A needed size that is not
// among the entries (Odd wants S9) and an item without a line (Gone) leave the selection alone and
// give no notice.
TEST(Stravo, SizeFloorsOnlyMoveTheSelectionForwardAndSaySo) {
  // One notice covers the whole move of a selector. With Mid ahead of Big the server is still
  // reported as raised straight from S1 to S3, naming Big as the item behind the final size, and
  // S2 is not mentioned.
  const char* s1_s3 = "Server size raised from S1 to S3: Big needs S3";
  const char* c1_c2 = "Storage size raised from C1 to C2: Sync needs C2";
  const FloorCase cases[] = {
      {"earlier size leaves the selection", 2, {"Small"}, 1, {"Share"}, 2, 1, {}},
      {"later size moves it",
       0,
       {"Mid"},
       0,
       {"Sync"},
       1,
       1,
       {"Server size raised from S1 to S2: Mid needs S2", c1_c2}},
      {"same size keeps it", 1, {"Mid"}, 1, {"Sync"}, 1, 1, {}},
      {"two needs, later first in list", 0, {"Big", "Mid"}, 0, {"Sync", "Share"}, 2, 1,
       {s1_s3, c1_c2}},
      {"two needs, later last in list", 0, {"Mid", "Big"}, 0, {"Share", "Sync"}, 2, 1,
       {s1_s3, c1_c2}},
      {"needed size not an entry", 1, {"Odd"}, 0, {}, 1, 0, {}},
      {"no selection takes the needed size",
       -1,
       {"Small"},
       -1,
       {"Share"},
       0,
       0,
       {"Server size raised from none to S1: Small needs S1",
        "Storage size raised from none to C1: Share needs C1"}},
      {"no selection and no such entry", -1, {"Odd"}, -1, {}, -1, -1, {}},
      {"unknown add-on needs nothing", 0, {"Gone"}, 0, {"Gone"}, 0, 0, {}},
  };
  for (const FloorCase& c : cases) {
    SCOPED_TRACE(c.name);
    StravoInputs in;
    in.server_sizes = {"S1", "S2", "S3"};
    in.server_index = c.server_index;
    in.storage_sizes = {"C1", "C2"};
    in.storage_index = c.storage_index;
    in.addons = c.addons;
    // The ticks run parallel to the names, so each vector of flags takes its length from its own
    // vector of names.
    in.addon_ticked.assign(c.addons.size(), true);
    in.integrations = c.integrations;
    in.integration_ticked.assign(c.integrations.size(), true);
    StravoOutcome out = StravoCalculate(kFloorLines, in);
    EXPECT_EQ(out.server_index, c.want_server);
    EXPECT_EQ(out.storage_index, c.want_storage);
    EXPECT_EQ(out.notices, c.notices);
    // The rows are built from the moved selections.
    ASSERT_FALSE(out.rows.empty());
    // With want_server at -1 there is no size name to index. The first row of that case belongs to
    // the Odd add-on, which gets its row although its size S9 is unknown.
    if (c.want_server >= 0) {
      EXPECT_EQ(out.rows[0][0], in.server_sizes[c.want_server]);
    }
  }
}

// The server row comes first, then storage, add-ons and integrations, the last two in the order of
// the input names. An unticked item has no effect at all: Mid gives no row, and Sync gives none
// and does not raise the storage from C1 to C2.
TEST(Stravo, RowsComeInSelectorThenListOrderAndOnlyForTickedItems) {
  StravoInputs in;
  in.server_sizes = {"S1", "S2", "S3"};
  in.server_index = 2;
  in.storage_sizes = {"C1", "C2"};
  in.storage_index = 0;  // the unticked Sync would need C2
  in.addons = {"Small", "Mid", "Big"};
  in.addon_ticked = {true, false, true};
  in.integrations = {"Sync", "Share"};
  in.integration_ticked = {false, true};
  StravoOutcome out = StravoCalculate(kFloorLines, in);
  Cells names;
  for (const auto& row : out.rows) names.push_back(row[0]);
  EXPECT_EQ(out.storage_index, 0);
  EXPECT_EQ(names, (Cells{"S3", "C1", "Small", "Big", "Share"}));
  EXPECT_EQ(out.server_label, "4 GB RAM\r\n40 GB Disk");
  EXPECT_EQ(out.storage_label, "1 TB");
}

// Row cells repeat the list's text, so "96.00" keeps its zeros and "n/a" and the empty field stay
// as they are. In the totals such texts count as nothing and are no error: the first column is 5 +
// 3 = 8 and the last is 96 + 0.5 = 96.5.
TEST(Stravo, PriceTextsStandAsWrittenAndOnlyNumbersAreSummed) {
  const Lines lines = {
      "serversize,S1,2 GB,50 GB,n/a,2.5,100,96.00",
      "storagesize,T1,1 TB,5,10,27,",
      "addon,-,Backup,-,S1,3,0,15,0.5",
  };
  StravoInputs in;
  in.server_sizes = {"S1"};
  in.server_index = 0;
  in.storage_sizes = {"T1"};
  in.storage_index = 0;
  in.addons = {"Backup"};
  in.addon_ticked = {true};
  StravoOutcome out = StravoCalculate(lines, in);
  EXPECT_FALSE(out.error);
  EXPECT_EQ(out.rows[0], (Cells{"S1", "n/a", "2.5", "100", "96.00"}));
  EXPECT_EQ(out.rows[1], (Cells{"T1", "5", "10", "27", ""}));
  EXPECT_EQ(Shown(out.totals), (Cells{"8", "12.5", "142", "96.5"}));
}

TEST(Stravo, MissingSelectionsOrLinesLeaveRowsAndLabelsOut) {
  // No storage entries at all: no storage row, the storage label keeps its caption.
  StravoInputs no_storage;
  no_storage.server_sizes = {"S1", "S2"};
  no_storage.server_index = 0;
  StravoOutcome out = StravoCalculate(kStravoExample, no_storage);
  EXPECT_EQ(out.rows, (TextRows{{"S1", "10", "27", "50", "96"}}));
  EXPECT_EQ(out.server_label, "2 GB RAM\r\n50 GB Disk");
  EXPECT_FALSE(out.storage_label);
  EXPECT_EQ(Shown(out.totals), (Cells{"10", "27", "50", "96"}));

  // Names left from an older list: nothing matches, so nothing is priced.
  StravoInputs stale;
  stale.server_sizes = {"X1"};
  stale.server_index = 0;
  stale.storage_sizes = {"Y1"};
  stale.storage_index = 0;
  stale.addons = {"Gone"};
  stale.addon_ticked = {true};
  stale.integrations = {"Lost"};
  stale.integration_ticked = {true};
  // Index 0 is a valid selection in both lists here, but X1 and Y1 have no line to price. A name
  // without a match is passed over, and all four totals are still present as zeros.
  out = StravoCalculate(kStravoExample, stale);
  EXPECT_TRUE(out.rows.empty());
  EXPECT_FALSE(out.server_label);
  EXPECT_FALSE(out.storage_label);
  EXPECT_EQ(Shown(out.totals), (Cells{"0", "0", "0", "0"}));
  EXPECT_FALSE(out.error);

  // No server selected must not look up the empty name, which here would find
  // the title line (its field 1 is empty).
  const Lines with_blank = {"kind,,ram,disk,m,q,s,a", "serversize,S1,2 GB,50 GB,10,27,50,96"};
  out = StravoCalculate(with_blank, StravoInputs{});
  EXPECT_TRUE(out.rows.empty());
  EXPECT_FALSE(out.server_label);
  EXPECT_EQ(out.server_index, -1);
  EXPECT_EQ(Shown(out.totals), (Cells{"0", "0", "0", "0"}));
}

// ---------------------------------------------------------------- Mailshift

struct MailCase {
  const char* name;
  Lines lines;
  int accounts;
  int megabytes;
  TextRows rows;
  // A single total, the account cost plus the data cost.
  Cells totals;
};

// The account cost is the number of accounts times the whole price in field 1 of the first line.
// The data cost is megabytes divided by the block size in field 2, times the block price in field
// 1, with the fraction kept: 1500 / 1000 x 1.5 = 2.25. The account product has to be wider than 32
// bits, since 100 x 2147483647 = 214748364700.
TEST(Mailshift, PricesAccountsAndDataVolume) {
  const MailCase cases[] = {
      {"worked example",
       {"accounts,2", "data,1.5,1000"},
       10,
       25000,
       {{"10 Accounts", "20"}, {"25000 MB", "37.5"}},
       {"57.5"}},
      {"one account keeps the plural",
       {"accounts,2", "data,1.5,1000"},
       1,
       1000,
       {{"1 Accounts", "2"}, {"1000 MB", "1.5"}},
       {"3.5"}},
      {"part of a block is not rounded up",
       {"accounts,0", "data,1.5,1000"},
       1,
       1500,
       {{"1 Accounts", "0"}, {"1500 MB", "2.25"}},
       {"2.25"}},
      {"account cost beyond 32 bits",
       {"accounts,2147483647", "data,0,1000"},
       100,
       1000,
       {{"100 Accounts", "214748364700"}, {"1000 MB", "0"}},
       {"214748364700"}},
      {"further lines are not read",
       {"accounts,3", "data,0.1,1000", "junk,x,y"},
       2,
       3000,
       {{"2 Accounts", "6"}, {"3000 MB", "0.3"}},
       {"6.3"}},
  };
  for (const MailCase& c : cases) {
    SCOPED_TRACE(c.name);
    PageOutcome out = MailShiftCalculate(c.lines, c.accounts, c.megabytes);
    EXPECT_FALSE(out.error);
    EXPECT_EQ(out.rows, c.rows);
    EXPECT_EQ(Shown(out.totals), c.totals);
  }
}

// An empty list is no error, even with 5 accounts asked for. It still gives one total, unlike the
// stops tested below, which give none.
TEST(Mailshift, NothingLoadedGivesAZeroTotal) {
  PageOutcome out = MailShiftCalculate({}, 5, 1000);
  EXPECT_FALSE(out.error);
  EXPECT_TRUE(out.rows.empty());
  EXPECT_EQ(Shown(out.totals), (Cells{"0"}));
}

struct MailErrorCase {
  const char* name;
  Lines lines;
  // 0 when the account price itself fails, 1 when the account row was already written.
  size_t rows_kept;
  std::string error;
};

// The messages fix the order of reading: account price, presence of the data line, block size,
// block price. In "data,y,x" both fields are bad and the message names x, the size, so reading the
// price first would change what the user is told. A block size of 0 is a valid integer but cannot
// be divided by, so it has a message of its own.
TEST(Mailshift, StopsWithAMessageAndKeepsTheRowsBefore) {
  const MailErrorCase cases[] = {
      {"account price not whole",
       {"accounts,2.5", "data,1.5,1000"},
       0,
       "\"2.5\" is an invalid integer"},
      {"account price missing", {"accounts", "data,1.5,1000"}, 0, "\"\" is an invalid integer"},
      {"no data line", {"accounts,2"}, 1, "The Mailshift price list has no data line"},
      {"block size read before block price",
       {"accounts,2", "data,y,x"},
       1,
       "\"x\" is an invalid integer"},
      {"block price not a number",
       {"accounts,2", "data,1;5,1000"},
       1,
       "\"1;5\" is an invalid float"},
      {"block size of zero",
       {"accounts,2", "data,1.5,0"},
       1,
       "The Mailshift price list gives a block size of 0"},
  };
  for (const MailErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    PageOutcome out = MailShiftCalculate(c.lines, 10, 25000);
    // Stops the test when no error is set, because the next line dereferences it.
    ASSERT_TRUE(out.error);
    EXPECT_EQ(*out.error, c.error);
    EXPECT_EQ(out.rows.size(), c.rows_kept);
    if (c.rows_kept > 0) {
      EXPECT_EQ(out.rows[0], (Cells{"10 Accounts", "20"}));
    }
    EXPECT_TRUE(out.totals.empty());
  }
}

// ---------------------------------------------------------------- Webnest and Nodefarm

const Lines kPlans = {
    "plan,Basic,60,6",
    "plan,Pro,120,",
    "plan,Lite,30,n/a",
    "websupport,Gold,24,2",
};

struct PlanCase {
  const char* name;
  // Index of the priced line, counted from 0 over all lines of the list; the support plan is found
  // by its name instead.
  int plan_index;
  std::string plan;
  std::string support;
  TextRows rows;
  Cells totals;
};

// Field 2 is the annual price and field 3 the monthly one, each times the 3 accounts: Basic gives
// 60 x 3 = 180 and 6 x 3 = 18. A monthly field that is empty or no number leaves a blank cell and
// adds nothing, so Pro with Gold has a monthly total of 6 from Gold alone. Without a matching
// support line there is no second row.
TEST(Plans, PricePlanAndSupportPerAccount) {
  const PlanCase cases[] = {
      {"Basic with Gold",
       0,
       "Basic",
       "Gold",
       {{"3x Basic", "180", "18"}, {"3x Gold", "72", "6"}},
       {"252", "24"}},
      {"empty monthly field",
       1,
       "Pro",
       "Gold",
       {{"3x Pro", "360", ""}, {"3x Gold", "72", "6"}},
       {"432", "6"}},
      {"non-numeric monthly field", 2, "Lite", "None", {{"3x Lite", "90", ""}}, {"90", "0"}},
      {"support None", 1, "Pro", "None", {{"3x Pro", "360", ""}}, {"360", "0"}},
      {"support not chosen", 0, "Basic", "", {{"3x Basic", "180", "18"}}, {"180", "18"}},
      {"support name with no line",
       0,
       "Basic",
       "Platinum",
       {{"3x Basic", "180", "18"}},
       {"180", "18"}},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    PageOutcome out = PlanCalculate(kPlans, c.plan_index, c.plan, c.support, 3);
    EXPECT_FALSE(out.error);
    EXPECT_EQ(out.rows, c.rows);
    EXPECT_EQ(Shown(out.totals), c.totals);
  }
}

// The totals are the sums of the multiplied prices: for 3 accounts the annual one is 37.5 + 0.3 =
// 37.8. As a double, 3 x 0.1 is slightly more than 0.3, so these cells also check that the
// formatting drops such noise.
TEST(Plans, AccountsMultiplyEveryCellAndTotal) {
  const Lines lines = {"server,V1,12.5,1.25", "serversupport,Care,0.1,0.3"};
  const struct {
    int accounts;
    TextRows rows;
    Cells totals;
  } cases[] = {
      {1, {{"1x V1", "12.5", "1.25"}, {"1x Care", "0.1", "0.3"}}, {"12.6", "1.55"}},
      {2, {{"2x V1", "25", "2.5"}, {"2x Care", "0.2", "0.6"}}, {"25.2", "3.1"}},
      {3, {{"3x V1", "37.5", "3.75"}, {"3x Care", "0.3", "0.9"}}, {"37.8", "4.65"}},
      {4, {{"4x V1", "50", "5"}, {"4x Care", "0.4", "1.2"}}, {"50.4", "6.2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accounts);
    PageOutcome out = PlanCalculate(lines, 0, "V1", "Care", c.accounts);
    EXPECT_FALSE(out.error);
    EXPECT_EQ(out.rows, c.rows);
    EXPECT_EQ(Shown(out.totals), c.totals);
  }
}

TEST(Plans, SupportIsFoundByNameInAnyLine) {
  // The first line with that name in field 1 wins, even when it is a plan line.
  const Lines lines = {"plan,Basic,60,6", "websupport,Basic,24,2"};
  // The websupport line would give 24 x 3 = 72 and 2 x 3 = 6. The lookup stops at the plan line
  // before it, so 180 and 18 appear twice.
  PageOutcome out = PlanCalculate(lines, 0, "Basic", "Basic", 3);
  EXPECT_EQ(out.rows, (TextRows{{"3x Basic", "180", "18"}, {"3x Basic", "180", "18"}}));
  EXPECT_EQ(Shown(out.totals), (Cells{"360", "36"}));
}

// An index outside the lines, such as 4 for the four lines of kPlans, is no error. Gold does have
// a line there, but support is priced only alongside a plan, so it gives no row either.
TEST(Plans, NoPlanGivesAnEmptyGridWithZeroTotals) {
  const struct {
    const char* name;
    Lines lines;
    int plan_index;
  } cases[] = {
      {"nothing selected", kPlans, -1},
      {"past the last line", kPlans, 4},
      {"nothing loaded", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageOutcome out = PlanCalculate(c.lines, c.plan_index, "", "Gold", 2);
    EXPECT_FALSE(out.error);
    EXPECT_TRUE(out.rows.empty());
    EXPECT_EQ(Shown(out.totals), (Cells{"0", "0"}));
  }
}

// The annual price must be a number, unlike the monthly one, which may be blank or text. This
// holds for the plan line and for the support line.
TEST(Plans, AnnualPriceThatIsNoNumberStops) {
  // A title line ahead of the plans: plan entry 0 is priced from it.
  const Lines titled = {"kind,name,annual,monthly", "plan,Basic,60,6", "websupport,Gold,24,2"};
  PageOutcome out = PlanCalculate(titled, 0, "Basic", "Gold", 3);
  ASSERT_TRUE(out.error);
  EXPECT_EQ(*out.error, "\"annual\" is an invalid float");
  EXPECT_TRUE(out.rows.empty());
  EXPECT_TRUE(out.totals.empty());

  // A bad support price keeps the plan row written before it.
  const Lines bad_support = {"server,V1,60,6", "serversupport,Care,1;5,2"};
  out = PlanCalculate(bad_support, 0, "V1", "Care", 1);
  ASSERT_TRUE(out.error);
  EXPECT_EQ(*out.error, "\"1;5\" is an invalid float");
  EXPECT_EQ(out.rows, (TextRows{{"1x V1", "60", "6"}}));
  EXPECT_TRUE(out.totals.empty());
}

}  // namespace
}  // namespace pricora

namespace pricora {
namespace {

// Amounts and totals beyond the double range are invalid numbers that name the
// price behind them and where it stands, never a silent "INF" or 0; the rows
// computed before stay.
TEST(Overflow, AmountsBeyondTheDoubleRangeNameTheirPrice) {
  // A double ends near 1.8e308, so 1e308 can be read, but 3 x 1e308 and 1e308 + 1.5e308 do not
  // fit. For a sum the message names the price that took it over the limit, with its line counted
  // from 1. The list name passed as the last argument gives the part in brackets; calls without it
  // get the bare message. The outcomes are computed while this table is built, before any
  // SCOPED_TRACE names a case.
  const struct {
    const char* name;
    PageOutcome out;
    size_t rows;
    const char* message;
  } cases[] = {
      {"plan annual", PlanCalculate({"plan,Basic,1e308,1"}, 0, "Basic", "None", 3, "webnest.csv"),
       0, "\"1e308\" is an invalid float (webnest.csv, line 1)"},
      {"plan monthly", PlanCalculate({"plan,Basic,1,1e308"}, 0, "Basic", "None", 3, "webnest.csv"),
       0, "\"1e308\" is an invalid float (webnest.csv, line 1)"},
      {"plan totals",
       PlanCalculate({"server,N1,1e308,1", "serversupport,Care,1.5e308,1"}, 0, "N1", "Care", 1,
                     "nodefarm.csv"),
       2, "\"1.5e308\" is an invalid float (nodefarm.csv, line 2)"},
      {"mailshift data",
       MailShiftCalculate({"accounts,2", "data,1e308,1"}, 1, 25000, "mailshift.csv"), 1,
       "\"1e308\" is an invalid float (mailshift.csv, line 2)"},
      {"mailshift account price",
       MailShiftCalculate({"accounts,abc", "data,1,1"}, 1, 1000, "mailshift.csv"), 0,
       "\"abc\" is an invalid integer (mailshift.csv, line 1)"},
      {"stravo totals",
       [] {
         StravoInputs in;
         in.server_sizes = {"S1"};
         in.server_index = 0;
         in.storage_sizes = {"T1"};
         in.storage_index = 0;
         // The two first prices fit one by one, so both rows are written; only their sum, 2.2e308,
         // is out of range.
         StravoOutcome out = StravoCalculate(
             {"serversize,S1,x,y,1e308,1,1,1", "storagesize,T1,z,1.2e308,1,1,1"}, in, "stravo.csv");
         // Converted to the common outcome type so that one loop can check all three calculations;
         // the selections, labels and notices play no part here.
         return PageOutcome(out);
       }(),
       2, "\"1.2e308\" is an invalid float (stravo.csv, line 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.out.error);
    EXPECT_EQ(*c.out.error, c.message);
    EXPECT_EQ(c.out.rows.size(), c.rows);
    EXPECT_TRUE(c.out.totals.empty());
    // The rows that stay must not show an overflowed amount either. A product out of range stops
    // the calculation before its row is written, as the counts of 0 for the two plan cases show.
    for (const auto& row : c.out.rows) {
      for (const std::string& cell : row) EXPECT_EQ(cell.find("INF"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace pricora
