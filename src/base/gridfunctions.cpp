/*
 * Finds columns by title, clears or copies a grid down to its title row, and adds up a column.
 * Both title lookups compare through TitleKey and count the fixed columns in, so with one fixed
 * column the first entry of grid.columns is column 1.
 */
#include "base/fields.h"
#include "base/numbers.h"
#include "base/textgrid.h"

namespace pricora {

namespace {

// Titles are typed by hand in the price lists, so "Month (Sell)", "month(sell)"
// and "MONTH (SELL) " all name the same column.
std::string TitleKey(const std::string& title) {
  std::string key = LowerAscii(title);
  std::erase(key, ' ');
  return key;
}

}  // namespace

int GridColumnByTitle(const TextGrid& grid, const std::string& title) {
  const std::string wanted = TitleKey(title);
  // Searched from the end so that the last of several equal titles is found, the same one
  // ColumnsByTitle keeps.
  for (int i = static_cast<int>(grid.columns.size()) - 1; i >= 0; --i) {
    if (TitleKey(grid.columns[static_cast<size_t>(i)].title) == wanted) {
      return grid.fixed_cols + i;
    }
  }
  return -1;
}

ColumnsByTitle::ColumnsByTitle(const TextGrid& grid) {
  // The last definition of a title wins, as in GridColumnByTitle.
  for (size_t i = 0; i < grid.columns.size(); ++i) {
    columns_[TitleKey(grid.columns[i].title)] = grid.fixed_cols + static_cast<int>(i);
  }
}

int ColumnsByTitle::Find(const std::string& title) const {
  auto found = columns_.find(TitleKey(title));
  return found == columns_.end() ? -1 : found->second;
}

void ClearGridRows(TextGrid& grid) { grid.SetRowCount(1); }

TextGrid GridWithoutRows(const TextGrid& grid) {
  TextGrid empty;
  empty.fixed_cols = grid.fixed_cols;
  empty.fixed_width = grid.fixed_width;
  empty.default_width = grid.default_width;
  empty.columns = grid.columns;
  for (int c = 0; c < empty.ColCount(); ++c) empty.SetCell(c, 0, grid.Cell(c, 0));
  return empty;
}

double SumGridColumn(const TextGrid& grid, int col) {
  double sum = 0;
  for (int row = 0; row < grid.RowCount(); ++row) {
    const std::string_view cell = grid.Cell(col, row);
    // Row 0 is read too; a title or blank that is not a number is skipped, since StrToFloat would
    // throw on it.
    if (IsNumber(cell)) sum += StrToFloat(cell);
  }
  return sum;
}

// Compares exactly, case and spaces included; the last of equal items wins, and -1 means none.
int ComboIndexOf(const std::vector<std::string>& items, const std::string& text) {
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    if (items[static_cast<size_t>(i)] == text) return i;
  }
  return -1;
}

}  // namespace pricora
