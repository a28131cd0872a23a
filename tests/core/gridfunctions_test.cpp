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

// The grid keeps its cells in one block, short texts in the cells themselves
// and longer ones in one buffer that rewrites leave waste in until it is
// compacted; whatever the order of widening, appending, inserting, deleting,
// resizing and copying a cell into another, every cell must read back as a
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
      const int op = static_cast<int>(random() % 8);
      // Texts that fit in a cell, that just do not, and long ones (whose
      // length takes two bytes in the buffer), so that compacting happens.
      std::string text = "t" + std::to_string(serial++);
      const unsigned size = random() % 4;
      if (size == 1) text += std::string(6, 'x');
      if (size == 2) text += std::string(100 + random() % 300, static_cast<char>('a' + step % 26));
      if (op == 7) {
        // A cell copied from the grid itself, to a place that may widen it.
        const int from_col = static_cast<int>(random() % 8) - 1;
        const int from_row = static_cast<int>(random() % static_cast<unsigned>(rows + 1));
        const int col = static_cast<int>(random() % 9) - 1;
        const int row = static_cast<int>(random() % static_cast<unsigned>(rows + 1));
        const bool held = from_row < rows && from_col >= 0 &&
                          from_col < static_cast<int>(model[static_cast<size_t>(from_row)].size());
        const std::string copied =
            held ? model[static_cast<size_t>(from_row)][static_cast<size_t>(from_col)] : "";
        grid.SetCell(col, row, grid.Cell(from_col, from_row));
        if (col >= 0 && col < grid.ColCount() && row < rows) {
          auto& cells = model[static_cast<size_t>(row)];
          if (static_cast<int>(cells.size()) <= col) cells.resize(static_cast<size_t>(col) + 1);
          cells[static_cast<size_t>(col)] = copied;
        }
      } else if (op == 0) {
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

// Rewrites leave their old texts behind in the grid's buffer; any number of
// them must leave it about the size of the texts it holds.
TEST(TextGrid, ChurnKeepsTheTextRoomBounded) {
  const std::string kept(300, 'k');
  const struct {
    const char* what;
    void (*churn)(TextGrid&, int);
  } cases[] = {
      {"rewriting a cell",
       [](TextGrid& g, int i) { g.SetCell(1, 1, std::string(100 + i % 50, 'a')); }},
      {"appending and deleting a row",
       [](TextGrid& g, int i) {
         g.AppendRow({std::string(200 + i % 50, 'b'), "x"});
         g.DeleteRow(g.RowCount() - 1);
       }},
      {"growing and shrinking",
       [](TextGrid& g, int i) {
         g.SetRowCount(4);
         g.SetCell(0, 3, std::string(150 + i % 50, 'c'));
         g.SetRowCount(3);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextGrid grid = GridWithTitles({"Plan", "Price"}, 0);
    grid.SetRowCount(3);
    grid.SetCell(0, 2, kept);
    for (int i = 0; i < 20000; ++i) c.churn(grid, i);
    EXPECT_LE(grid.TextBytesHeld(), 16u * 1024);
    EXPECT_EQ(grid.Cell(0, 2), kept);
    EXPECT_EQ(grid.RowCount(), 3);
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

TEST(GridWithoutRows, IsWhatClearingACopyLeaves) {
  TextGrid grid = GridWithTitles({"Month", "Year"}, 1);
  grid.fixed_width = 140;
  grid.default_width = 80;
  grid.SetCell(0, 0, "Plan, with a title longer than a cell holds");
  grid.AppendRow({"Basic", "5", "60", "beyond the columns"});
  TextGrid cleared = grid;
  ClearGridRows(cleared);
  const TextGrid empty = GridWithoutRows(grid);
  EXPECT_EQ(empty.RowCount(), 1);
  EXPECT_EQ(empty.RowCells(0), cleared.RowCells(0));
  EXPECT_EQ(empty.Cell(0, 0), "Plan, with a title longer than a cell holds");
  EXPECT_EQ(empty.Cell(3, 0), "");
  EXPECT_EQ(empty.fixed_cols, 1);
  EXPECT_EQ(empty.fixed_width, 140);
  EXPECT_EQ(empty.default_width, 80);
  EXPECT_EQ(empty.ColumnTitle(2), "Year");
  EXPECT_EQ(empty.ColumnWidth(2), 95);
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
