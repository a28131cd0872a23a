#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/csv.h"
#include "base/textgrid.h"

namespace pricora {
namespace {

TextGrid GridWithTitles(std::vector<std::string> titles, int fixed_cols) {
  TextGrid grid;
  grid.fixed_cols = fixed_cols;
  for (auto& t : titles) grid.columns.push_back(GridColumn{std::move(t), 95});
  return grid;
}

// The grid keeps its cells in one block; whatever the order of widening,
// appending, inserting, deleting and resizing, every cell must read back as a
// plain list of rows would hold it.
TEST(TextGrid, CellsStayPutThroughAnyOrderOfChanges) {
  std::mt19937 random(15);
  for (int round = 0; round < 200; ++round) {
    TextGrid grid;
    grid.fixed_cols = round % 2;
    std::vector<std::vector<std::string>> model(1);
    int serial = 0;
    for (int step = 0; step < 60; ++step) {
      const int rows = static_cast<int>(model.size());
      const int op = static_cast<int>(random() % 7);
      const std::string text = "t" + std::to_string(serial++);
      if (op == 0) {
        grid.columns.push_back(GridColumn{text, 95});
      } else if (op == 1 || op == 2) {
        const int col = static_cast<int>(random() % 8) - 1;
        const int row = static_cast<int>(random() % static_cast<unsigned>(rows + 1));
        grid.SetCell(col, row, text);
        if (col >= 0 && col < grid.ColCount() && row < rows) {
          auto& cells = model[static_cast<size_t>(row)];
          if (static_cast<int>(cells.size()) <= col) cells.resize(static_cast<size_t>(col) + 1);
          cells[static_cast<size_t>(col)] = text;
        }
      } else if (op == 3 || op == 4) {
        std::vector<std::string> cells(random() % 10);
        for (size_t k = 0; k < cells.size(); ++k) cells[k] = text + "." + std::to_string(k);
        const int at = op == 3 ? rows : static_cast<int>(random() % 4);
        grid.InsertRow(at, cells);
        model.insert(model.begin() + std::clamp(at, 1, rows), cells);
      } else if (op == 5) {
        const int row = static_cast<int>(random() % static_cast<unsigned>(rows + 1));
        grid.DeleteRow(row);
        if (row >= 1 && row < rows) model.erase(model.begin() + row);
      } else {
        const int count = static_cast<int>(random() % 6);
        if (random() % 2 == 0) {
          grid.SetRowCount(count);
          model.resize(static_cast<size_t>(std::max(1, count)));
        } else {
          grid.ReserveRows(count);
        }
        if (model.size() == 1 && static_cast<int>(model[0].size()) > grid.ColCount()) {
          model[0].resize(static_cast<size_t>(grid.ColCount()));
        }
      }
      ASSERT_EQ(grid.RowCount(), static_cast<int>(model.size()));
      for (int row = -1; row <= grid.RowCount(); ++row) {
        for (int col = -1; col < 12; ++col) {
          const bool held = row >= 0 && row < grid.RowCount() && col >= 0 &&
                            col < static_cast<int>(model[static_cast<size_t>(row)].size());
          const std::string expected =
              held ? model[static_cast<size_t>(row)][static_cast<size_t>(col)] : "";
          ASSERT_EQ(grid.Cell(col, row), expected)
              << "round " << round << ", step " << step << ", cell " << col << "," << row;
        }
      }
    }
  }
}

// A price grid reloaded after a damaged file of a thousand columns takes the
// room of the new table, not of the old one.
TEST(TextGrid, AReloadLetsGoOfAWiderTable) {
  TextGrid grid;
  grid.fixed_cols = 1;
  std::string wide = "Plan";
  for (int c = 1; c < 1000; ++c) wide += ",t" + std::to_string(c);
  wide += "\r\n" + wide + "\r\n";
  LoadGridFromCsv(grid, wide);
  ASSERT_EQ(grid.ColCount(), 1000);
  std::string narrow = "Plan,Price\r\n";
  for (int r = 0; r < 1000; ++r) narrow += "P" + std::to_string(r) + ",1.5\r\n";
  LoadGridFromCsv(grid, narrow);
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.RowCount(), 1001);
  EXPECT_EQ(grid.Cell(1, 1000), "1.5");
  EXPECT_EQ(grid.Cell(2, 1000), "");
  EXPECT_LE(grid.CellsHeld(), 2u * 1002);
  ClearGridRows(grid);
  EXPECT_LE(grid.CellsHeld(), 2u);
}

// GridColumnByTitle, checked against the index made for many look-ups,
// which must give the same answer.
int FindColumn(const TextGrid& grid, const std::string& title) {
  const int found = GridColumnByTitle(grid, title);
  EXPECT_EQ(ColumnsByTitle(grid).Find(title), found) << title;
  return found;
}

TEST(GridColumnByTitle, IgnoresCaseAndSpaces) {
  for (const char* title : {"Month (Sell)", "month(sell)", "MONTH (SELL) ", " Mon th(Sell)"}) {
    SCOPED_TRACE(title);
    TextGrid grid = GridWithTitles({"Month (Cost)", title, "DB"}, 1);
    EXPECT_EQ(FindColumn(grid, "Month (Sell)"), 2);
    EXPECT_EQ(FindColumn(grid, "monthsell"), -1);  // brackets still count
  }
}

TEST(GridColumnByTitle, LastMatchAndFixedColumnOffset) {
  TextGrid with_fixed = GridWithTitles({"DB", "Clients", "db"}, 1);
  with_fixed.SetCell(0, 0, "DB");  // the fixed column's title is not a definition
  EXPECT_EQ(FindColumn(with_fixed, "DB"), 3);
  EXPECT_EQ(FindColumn(with_fixed, "Clients"), 2);
  EXPECT_EQ(FindColumn(with_fixed, "Profit"), -1);

  TextGrid plain = GridWithTitles({"Services", "Cost"}, 0);
  EXPECT_EQ(FindColumn(plain, "cost"), 1);
  EXPECT_EQ(FindColumn(TextGrid{}, "Cost"), -1);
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
