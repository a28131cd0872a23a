/*
 * Turns a grid into other forms: selected cells as tab-separated text, a flag per column for right
 * alignment, and a copy whose money cells are written with two decimals. Row 0 holds the titles,
 * so data rows start at 1. The functions share no state, and the caller's grid is never changed.
 */
#include "base/tabletext.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>

#include "base/numbers.h"

namespace pricora {

namespace {

std::string OneLineField(std::string_view field) {
  std::string text(field);
  // A tab or line break inside a cell would read as the start of a new field or row, so each
  // becomes a space.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return text;
}

}  // namespace

std::string SelectionAsTabText(const TextGrid& grid, const std::vector<GridCell>& cells) {
  const int col_count = grid.ColCount();
  std::set<std::pair<int, int>> selected;  // (row, col)
  std::set<int> rows;
  std::set<int> cols;
  for (const GridCell& cell : cells) {
    if (cell.row < 1 || cell.row >= grid.RowCount() || cell.col < 0 || cell.col >= col_count) {
      continue;
    }
    // The sets drop a cell listed twice, which the whole-row count below relies on, and put rows
    // and columns in grid order whatever the order of selection.
    selected.emplace(cell.row, cell.col);
    rows.insert(cell.row);
    cols.insert(cell.col);
  }
  if (selected.empty()) return {};

  // Whole rows: every selected row has all of its columns selected.
  const bool whole_rows = static_cast<int>(cols.size()) == col_count &&
                          selected.size() == rows.size() * static_cast<size_t>(col_count);

  std::vector<std::string> lines;
  auto add_line = [&lines, &cols](auto field_of) {
    std::string line;
    bool first = true;
    for (int col : cols) {
      if (!first) line += '\t';
      first = false;
      line += OneLineField(field_of(col));
    }
    lines.push_back(std::move(line));
  };
  if (whole_rows) add_line([&grid](int col) { return grid.ColumnTitle(col); });
  // Each line has a field for every column in the selection, empty where that row's cell is not
  // selected, so values stay under each other when the selection has gaps.
  for (int row : rows) {
    add_line([&](int col) {
      return selected.count({row, col}) != 0 ? grid.Cell(col, row) : std::string_view();
    });
  }

  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

std::vector<bool> RightAlignedColumns(const TextGrid& grid) {
  std::vector<bool> right;
  for (int col = 0; col < grid.ColCount(); ++col) {
    right.push_back(grid.ColumnKindAt(col) != ColumnKind::kText);
  }
  return right;
}

TextGrid WithAmountsInTwoDecimals(TextGrid table, const std::vector<RowAmounts>& amounts) {
  // The first entry of amounts belongs to row 1; rows and columns beyond the amounts keep their
  // text.
  for (int row = 1; row < table.RowCount() && static_cast<size_t>(row) <= amounts.size(); ++row) {
    const RowAmounts& cells = amounts[static_cast<size_t>(row - 1)];
    for (int col = 0; col < table.ColCount() && static_cast<size_t>(col) < cells.size(); ++col) {
      const std::optional<double>& amount = cells[static_cast<size_t>(col)];
      if (!amount || table.ColumnKindAt(col) != ColumnKind::kMoney) continue;
      // Rounded before to_chars, which would round the binary value: 1.005 is held slightly below
      // itself and would print as 1.00 instead of 1.01.
      double rounded = RoundTo2(*amount);
      if (rounded == 0) rounded = 0;  // no "-0.00"
      char text[400];  // the longest fixed double with two decimals fits
      // to_chars never looks at the locale: the point stays a point.
      const auto written =
          std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, 2);
      if (written.ec == std::errc()) table.SetCell(col, row, std::string_view(text, written.ptr - text));
    }
  }
  return table;
}

std::string ExportFileName(const std::string& page, const std::string& date,
                           const std::string& extension) {
  return page + "-" + date + "." + extension;
}

}  // namespace pricora
