/*
 * Keeps a table of text in rows that may be shorter than the table is wide: a cell its row does
 * not reach reads as empty text, and writing one widens that row. Row 0 stays first through
 * inserts and deletes, and it supplies the titles of the fixed columns on the left, while the
 * other titles come from the column definitions.
 */
#include "common/textgrid.h"

#include <algorithm>

namespace pricora {

namespace {
// Cell returns a reference, so its out-of-range answer must be a string that outlives the call.
const std::string kEmpty;
}

void TextGrid::SetRowCount(int count) { rows_.resize(static_cast<size_t>(std::max(1, count))); }

void TextGrid::ReserveRows(int count) { rows_.reserve(static_cast<size_t>(std::max(1, count))); }

const std::string& TextGrid::Cell(int col, int row) const {
  if (row < 0 || row >= RowCount() || col < 0) return kEmpty;
  const auto& r = rows_[static_cast<size_t>(row)];
  if (col >= static_cast<int>(r.size())) return kEmpty;
  return r[static_cast<size_t>(col)];
}

void TextGrid::SetCell(int col, int row, std::string text) {
  if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount()) return;
  auto& r = rows_[static_cast<size_t>(row)];
  // A row grows to the full width at once, not a cell at a time.
  if (col >= static_cast<int>(r.size())) r.resize(static_cast<size_t>(ColCount()));
  r[static_cast<size_t>(col)] = std::move(text);
}

std::string TextGrid::ColumnTitle(int col) const {
  if (col < fixed_cols) return Cell(col, 0);
  // Definitions are numbered after the fixed columns: with fixed_cols 1, column 3 takes definition
  // 2.
  int def = col - fixed_cols;
  if (def < 0 || def >= static_cast<int>(columns.size())) return {};
  return columns[static_cast<size_t>(def)].title;
}

int TextGrid::ColumnWidth(int col) const {
  if (col < 0 || col >= ColCount()) return 0;
  return col < fixed_cols ? fixed_width : columns[static_cast<size_t>(col - fixed_cols)].width;
}

void TextGrid::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= ColCount()) return;
  if (col < fixed_cols) {
    fixed_width = width;
  } else {
    columns[static_cast<size_t>(col - fixed_cols)].width = width;
  }
}

void TextGrid::AppendRow(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }

void TextGrid::InsertRow(int row, std::vector<std::string> cells) {
  // Row 0 is never pushed down: 0 or less becomes 1, and with 5 rows a 9 becomes 5, which appends.
  row = std::clamp(row, 1, RowCount());
  rows_.insert(rows_.begin() + row, std::move(cells));
}

void TextGrid::DeleteRow(int row) {
  if (row < 1 || row >= RowCount()) return;
  rows_.erase(rows_.begin() + row);
}

std::vector<std::string> TextGrid::RowCells(int row) const {
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(ColCount()));
  // Going through Cell pads a short row with empty texts up to the full width.
  for (int c = 0; c < ColCount(); ++c) out.push_back(Cell(c, row));
  return out;
}

}  // namespace pricora
