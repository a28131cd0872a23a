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

std::vector<bool> AmountColumns(const TextGrid& grid) {
  std::vector<bool> amounts;
  for (int col = 0; col < grid.ColCount(); ++col) {
    int filled = 0;
    int numbers = 0;
    for (int row = 1; row < grid.RowCount(); ++row) {
      const std::string_view text = grid.Cell(col, row);
      if (text.empty()) continue;
      ++filled;
      if (IsNumber(text)) ++numbers;
    }
    // A majority, so that one "n/a" price does not turn a column of amounts
    // into a ragged left-aligned one.
    amounts.push_back(filled > 0 && numbers * 2 > filled);
  }
  return amounts;
}

TextGrid WithAmountsInTwoDecimals(TextGrid table) {
  const std::vector<bool> amounts = AmountColumns(table);
  for (int col = 1; col < table.ColCount(); ++col) {
    if (!amounts[static_cast<size_t>(col)]) continue;
    for (int row = 1; row < table.RowCount(); ++row) {
      double value = 0;
      if (!TryStrToFloat(table.Cell(col, row), value)) continue;
      double rounded = RoundTo2(value);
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
