/*
 * Feeds small hand-built price grids and a client and database count to DealerDeskCalculate, then
 * checks the grid and the optional error it returns. Prices builds the input and Results reads
 * back the five figures of one row, so tests compare plain texts. The early tests pin down the
 * unit count, the rounding to one decimal and the rows that come out as zero. The later ones pin
 * down which error is reported and how much of the result is filled when the calculation stops.
 */
#include "pricing/dealerdesk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pricora {
namespace {

const std::vector<std::string> kPriceTitles = {
    "Month (Cost)", "Months (Cost)", "Month (Sell)", "Months (Sell)", "DB", "Clients"};

// A price grid shaped like a loaded dealerdesk.csv: fixed column of plan names,
// then one column per title; each row is {name, MC, NC, MS, NS, DB, CL}.
TextGrid Prices(const std::vector<std::vector<std::string>>& rows,
                const std::vector<std::string>& titles = kPriceTitles) {
  TextGrid grid;
  grid.fixed_cols = 1;
  // Cells are addressed column first, then row. Row 0 holds the titles, so the first appended row
  // is row 1.
  grid.SetCell(0, 0, "Plan");
  for (const auto& t : titles) grid.columns.push_back(GridColumn{t, 95});
  for (const auto& r : rows) grid.AppendRow(r);
  return grid;
}

// The five result cells of a row.
std::vector<std::string> Results(const TextGrid& grid, int row) {
  std::vector<std::string> cells;
  for (int c = 1; c <= 5; ++c) cells.emplace_back(grid.Cell(c, row));
  return cells;
}

using Cells = std::vector<std::string>;

TEST(DealerDesk, ResultGridLayout) {
  CalcOutcome out = DealerDeskCalculate(Prices({{"Small", "1", "12", "2", "12", "10", "1"}}), 1, 0);
  const TextGrid& g = out.grid;
  EXPECT_FALSE(out.error);
  EXPECT_EQ(g.fixed_cols, 1);
  const char* const titles[] = {"DB/Month", "DB/Year", "DB/Month (Sell)", "DB/Year (Sell)",
                                "Profit"};
  ASSERT_EQ(g.columns.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(g.columns[i].title, titles[i]);
    EXPECT_EQ(g.columns[i].width, 95);
  }
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(g.Cell(0, 1), "Small");
  // dbSpinEdit's start value 0 needs no units at all.
  EXPECT_EQ(Results(g, 1), (Cells{"0.0", "0.0", "0.0", "0.0", "0.0"}));
}

// Units are rounded up. With CL 1 a unit holds DB times clients, with CL 5 or 1.5 just DB. First
// case: 45 / (10 * 3) needs 2 units, so 2.5 * 2 * 3 clients = 15.0 a month, but 2.5 * 2 * 12 =
// 60.0 a year without the clients. Selling gives 4 * 2 = 8.0 and 8 * 12 = 96.0, and the profit is
// 96 - 60 = 36.0.
TEST(DealerDesk, WorkedValues) {
  // Profit comes from the rounded texts: 0.46 and 0.74 become 0.5 and 0.7, which leaves 0.2, where
  // the raw difference 0.28 would round to 0.3.
  const struct {
    const char* name;
    std::vector<std::string> row;
    int clients, databases;
    Cells results;
  } cases[] = {
      {"not shared",
       {"A", "2.5", "12", "4", "12", "10", "1"},
       3,
       45,
       {"15.0", "60.0", "8.0", "96.0", "36.0"}},
      {"shared by five",
       {"A", "2.5", "12", "4", "12", "10", "5"},
       3,
       45,
       {"37.5", "150.0", "20.0", "240.0", "90.0"}},
      {"31 over 30 needs two units",
       {"A", "1", "1", "1", "1", "30", "1"},
       1,
       31,
       {"2.0", "2.0", "2.0", "2.0", "0.0"}},
      {"30 over 30 needs one unit",
       {"A", "1", "1", "1", "1", "30", "1"},
       1,
       30,
       {"1.0", "1.0", "1.0", "1.0", "0.0"}},
      {"CL 1.5 is shared",
       {"A", "1", "1", "1", "1", "10", "1.5"},
       3,
       25,
       {"9.0", "3.0", "3.0", "3.0", "0.0"}},
      {"profit from rounded texts",
       {"A", "0.46", "1", "0.74", "1", "1", "1"},
       1,
       1,
       {"0.5", "0.5", "0.7", "0.7", "0.2"}},
      {"loss is negative",
       {"A", "3", "12", "2", "12", "10", "1"},
       1,
       5,
       {"3.0", "36.0", "2.0", "24.0", "-12.0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CalcOutcome out = DealerDeskCalculate(Prices({c.row}), c.clients, c.databases);
    EXPECT_FALSE(out.error);
    EXPECT_EQ(Results(out.grid, 1), c.results);
  }
}

// A zero row has "0" in both cost cells and blanks after them, unlike a calculated zero, which
// reads "0.0". Cost is compared as text, so "0.0" is still calculated and earns 4 * 2 * 12 = 96.0,
// while a DB of zero in either spelling gives a zero row.
TEST(DealerDesk, ZeroRows) {
  TextGrid prices = Prices({
      {"cost 0", "0", "x", "x", "x", "x", "x"},  // nothing else is parsed
      {"months 0", "2", "0", "4", "12", "10", "1"},
      {"db 0", "2", "12", "4", "12", "0", "1"},
      {"db 0.0", "2", "12", "4", "12", "0.0", "1"},  // no division by zero
      {"sell 0", "2", "12", "0", "12", "10", "1"},   // only cost texts count
      {"cost 0.0", "0.0", "12", "4", "12", "10", "1"},
  });
  CalcOutcome out = DealerDeskCalculate(prices, 1, 20);
  EXPECT_FALSE(out.error);
  const Cells zero_row = {"0", "0", "", "", ""};
  EXPECT_EQ(Results(out.grid, 1), zero_row);
  EXPECT_EQ(Results(out.grid, 2), zero_row);
  EXPECT_EQ(Results(out.grid, 3), zero_row);
  EXPECT_EQ(Results(out.grid, 4), zero_row);
  EXPECT_EQ(Results(out.grid, 5), (Cells{"4.0", "48.0", "0.0", "0.0", "-48.0"}));
  EXPECT_EQ(Results(out.grid, 6), (Cells{"0.0", "0.0", "8.0", "96.0", "96.0"}));
  EXPECT_EQ(out.grid.Cell(0, 4), "db 0.0");

  // With no clients a not-shared unit holds nothing either.
  CalcOutcome no_clients =
      DealerDeskCalculate(Prices({{"A", "1", "1", "1", "1", "10", "1"}}), 0, 5);
  EXPECT_FALSE(no_clients.error);
  EXPECT_EQ(Results(no_clients.grid, 1), zero_row);
}

// Without plan rows a missing title is no error, so even a grid with no title columns passes.
TEST(DealerDesk, TitleOnlyGridGivesTitleOnlyResult) {
  for (const auto& titles : {kPriceTitles, std::vector<std::string>{}}) {
    CalcOutcome out = DealerDeskCalculate(Prices({}, titles), 3, 45);
    EXPECT_FALSE(out.error);
    EXPECT_EQ(out.grid.RowCount(), 1);
    EXPECT_EQ(out.grid.columns.size(), 5u);
  }
}

TEST(DealerDesk, BadNumberStopsAndKeepsEarlierRows) {
  TextGrid prices = Prices({
      {"A", "1", "12", "2", "12", "10", "1"},
      {"B", "1", "12", "2", "12", "10", "abc"},
      {"C", "1", "12", "2", "12", "10", "1"},
  });
  prices.SetCell(3, 2, "");  // MS of B: parsed before CL, so it is the one reported
  CalcOutcome out = DealerDeskCalculate(prices, 1, 5);
  ASSERT_TRUE(out.error);
  EXPECT_EQ(*out.error, "\"\" is an invalid float (price table, row 2)");
  EXPECT_EQ(out.grid.RowCount(), 4);
  EXPECT_EQ(Results(out.grid, 1), (Cells{"1.0", "12.0", "2.0", "24.0", "12.0"}));
  EXPECT_EQ(out.grid.Cell(0, 2), "B");
  EXPECT_EQ(Results(out.grid, 2), (Cells{"", "", "", "", ""}));
  // Row C was not reached, so even its name is blank, though the result already has a row for it.
  EXPECT_EQ(out.grid.RowCells(3), (Cells{"", "", "", "", "", ""}));

  prices.SetCell(3, 2, "2");
  out = DealerDeskCalculate(prices, 1, 5);
  ASSERT_TRUE(out.error);
  EXPECT_EQ(*out.error, "\"abc\" is an invalid float (price table, row 2)");
}

// Amounts beyond the double range are invalid numbers too: the message names
// the price text behind them, and the rows before stay complete.
TEST(DealerDesk, AnAmountBeyondTheDoubleRangeStopsLikeABadNumber) {
  // The texts are within the double range; it is the arithmetic that leaves it: 1e308 * 12 months,
  // 2 * 1e308 months, 1.7e308 * 2 units and 5 / 1e-320 units.
  const struct {
    std::vector<std::string> row;
    int databases;
    const char* message;
  } cases[] = {
      {{"B", "1e308", "12", "2", "12", "10", "1"}, 5, "\"1e308\" is an invalid float"},
      {{"B", "1", "12", "2", "1e308", "10", "1"}, 5, "\"1e308\" is an invalid float"},
      {{"B", "1", "12", "1.7e308", "1", "10", "1"}, 15, "\"1.7e308\" is an invalid float"},
      {{"B", "2", "12", "2", "12", "1e-320", "1"}, 5, "\"1e-320\" is an invalid float"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    CalcOutcome out = DealerDeskCalculate(Prices({{"A", "1", "12", "2", "12", "10", "1"}, c.row}),
                                          1, c.databases);
    ASSERT_TRUE(out.error);
    EXPECT_EQ(*out.error, std::string(c.message) + " (price table, row 2)");
    EXPECT_FALSE(Results(out.grid, 1)[0].empty());
    EXPECT_EQ(out.grid.RowCells(2), (Cells{"B", "", "", "", "", ""}));
  }
}

TEST(DealerDesk, ColumnsFoundByTitleInAnyOrderAndCase) {
  // Matching ignores case and the blank before the bracket, and the x under Notes is not parsed.
  // The figures are those of the first case in WorkedValues.
  TextGrid prices = Prices(
      {{"A", "1", "x", "10", "12", "12", "4", "2.5"}},
      {"clients", "Notes", "db", "MONTHS (SELL)", "months(cost)", "Month (Sell)", "month (cost)"});
  CalcOutcome out = DealerDeskCalculate(prices, 3, 45);
  EXPECT_FALSE(out.error);
  EXPECT_EQ(Results(out.grid, 1), (Cells{"15.0", "60.0", "8.0", "96.0", "36.0"}));
}

TEST(DealerDesk, MissingTitleIsReportedByName) {
  std::vector<std::string> titles = kPriceTitles;
  titles.erase(titles.begin() + 4);  // no "DB"
  // Row A has cost "0" and would be a zero row, yet its cells stay blank, because the titles are
  // looked up before a row is calculated.
  CalcOutcome out = DealerDeskCalculate(
      Prices({{"A", "0", "12", "2", "12", "1"}, {"B", "1", "12", "2", "12", "1"}}, titles), 1, 5);
  ASSERT_TRUE(out.error);
  EXPECT_EQ(*out.error, "Price list has no \"DB\" column");
  EXPECT_EQ(out.grid.RowCount(), 3);
  EXPECT_EQ(out.grid.columns.size(), 5u);
  EXPECT_EQ(out.grid.RowCells(1), (Cells{"A", "", "", "", "", ""}));
  EXPECT_EQ(out.grid.RowCells(2), (Cells{"B", "", "", "", "", ""}));

  // Of several missing titles, the first in the order of kPriceTitles is reported.
  out = DealerDeskCalculate(Prices({{"A"}}, {"DB"}), 1, 5);
  ASSERT_TRUE(out.error);
  EXPECT_EQ(*out.error, "Price list has no \"Month (Cost)\" column");
}

}  // namespace
}  // namespace pricora
