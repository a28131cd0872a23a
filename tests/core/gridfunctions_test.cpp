#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/textgrid.h"

namespace pricora {
namespace {

TextGrid GridWithTitles(std::vector<std::string> titles, int fixed_cols) {
  TextGrid grid;
  grid.fixed_cols = fixed_cols;
  for (auto& t : titles) grid.columns.push_back(GridColumn{std::move(t), 95});
  return grid;
}

TEST(GridColumnByTitle, IgnoresCaseAndSpaces) {
  for (const char* title : {"Month (Sell)", "month(sell)", "MONTH (SELL) ", " Mon th(Sell)"}) {
    SCOPED_TRACE(title);
    TextGrid grid = GridWithTitles({"Month (Cost)", title, "DB"}, 1);
    EXPECT_EQ(GridColumnByTitle(grid, "Month (Sell)"), 2);
    EXPECT_EQ(GridColumnByTitle(grid, "monthsell"), -1);  // brackets still count
  }
}

TEST(GridColumnByTitle, LastMatchAndFixedColumnOffset) {
  TextGrid with_fixed = GridWithTitles({"DB", "Clients", "db"}, 1);
  with_fixed.SetCell(0, 0, "DB");  // the fixed column's title is not a definition
  EXPECT_EQ(GridColumnByTitle(with_fixed, "DB"), 3);
  EXPECT_EQ(GridColumnByTitle(with_fixed, "Clients"), 2);
  EXPECT_EQ(GridColumnByTitle(with_fixed, "Profit"), -1);

  TextGrid plain = GridWithTitles({"Services", "Cost"}, 0);
  EXPECT_EQ(GridColumnByTitle(plain, "cost"), 1);
  EXPECT_EQ(GridColumnByTitle(TextGrid{}, "Cost"), -1);
}

TEST(ClearGridRows, KeepsOnlyTheTitleRow) {
  TextGrid grid = GridWithTitles({"Services", "Cost"}, 0);
  grid.SetCell(0, 0, "title");
  grid.AppendRow({"a", "1"});
  grid.AppendRow({"b", "2"});
  ClearGridRows(grid);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.Cell(0, 0), "title");
  ClearGridRows(grid);
  EXPECT_EQ(grid.RowCount(), 1);
}

TEST(SumGridColumn, AddsTheCellsThatAreNumbers) {
  TextGrid grid = GridWithTitles({"Services", "Cost"}, 0);
  grid.SetCell(1, 0, "Cost");
  grid.AppendRow({"a", "10"});
  grid.AppendRow({"b", "n.a."});
  grid.AppendRow({"c", "2.5"});
  grid.AppendRow({"d", ""});
  grid.AppendRow({"e", "1,5"});
  EXPECT_DOUBLE_EQ(SumGridColumn(grid, 1), 12.5);
  EXPECT_EQ(SumGridColumn(grid, 0), 0);
  EXPECT_EQ(SumGridColumn(grid, 7), 0);  // no such column

  grid.SetCell(1, 0, "3");  // the title row counts too
  EXPECT_DOUBLE_EQ(SumGridColumn(grid, 1), 15.5);
}

TEST(ComboIndexOf, LastExactEntry) {
  const std::vector<std::string> items = {"None", "Gold", "gold", "Gold"};
  EXPECT_EQ(ComboIndexOf(items, "Gold"), 3);
  EXPECT_EQ(ComboIndexOf(items, "None"), 0);
  EXPECT_EQ(ComboIndexOf(items, "GOLD"), -1);
  EXPECT_EQ(ComboIndexOf({}, ""), -1);
}

}  // namespace
}  // namespace pricora
