#include "base/textgrid.h"

#include <algorithm>
#include <iterator>

namespace pricora {

namespace {
const std::string kEmpty;
}

void TextGrid::Relayout(int stride) {
  const auto old_stride = static_cast<size_t>(stride_);
  const auto new_stride = static_cast<size_t>(stride);
  const auto kept = static_cast<std::ptrdiff_t>(std::min(old_stride, new_stride));
  std::vector<std::string> cells;
  cells.reserve(new_stride * static_cast<size_t>(std::max(row_count_, reserved_rows_)));
  cells.resize(new_stride * static_cast<size_t>(row_count_));
  for (size_t r = 0; r < static_cast<size_t>(row_count_); ++r) {
    const auto from = cells_.begin() + static_cast<std::ptrdiff_t>(r * old_stride);
    std::move(from, from + kept, cells.begin() + static_cast<std::ptrdiff_t>(r * new_stride));
  }
  cells_ = std::move(cells);
  stride_ = stride;
}

void TextGrid::Widen(int cols) {
  if (cols <= stride_) return;
  // Rows longer than the ones before them arrive one at a time (a CSV row with
  // an extra field); growing by half at least keeps moving the table rare.
  int stride = cols;
  if (row_count_ > 1) stride = std::max(cols, std::min(stride_ + stride_ / 2, kMaxGridColumns));
  Relayout(stride);
}

void TextGrid::FitTitleRow() {
  // A grid cleared for a new table must not keep the width or the room that
  // an earlier, wider or longer one needed: a reload after a damaged file of
  // a thousand columns would otherwise give every new row a thousand cells.
  reserved_rows_ = 0;
  if (stride_ != ColCount()) Relayout(ColCount());
  cells_.shrink_to_fit();
}

void TextGrid::SetRowCount(int count) {
  Widen(ColCount());
  row_count_ = std::max(1, count);
  cells_.resize(static_cast<size_t>(row_count_) * static_cast<size_t>(stride_));
  if (row_count_ == 1) FitTitleRow();
}

void TextGrid::ReserveRows(int count) {
  if (row_count_ == 1) {
    FitTitleRow();
  } else {
    Widen(ColCount());
  }
  reserved_rows_ = std::max(1, count);
  cells_.reserve(static_cast<size_t>(reserved_rows_) * static_cast<size_t>(stride_));
}

const std::string& TextGrid::Cell(int col, int row) const {
  if (row < 0 || row >= row_count_ || col < 0 || col >= stride_) return kEmpty;
  return cells_[static_cast<size_t>(row) * static_cast<size_t>(stride_) + static_cast<size_t>(col)];
}

void TextGrid::SetCell(int col, int row, std::string text) {
  if (row < 0 || row >= row_count_ || col < 0 || col >= ColCount()) return;
  if (col >= stride_) Widen(ColCount());
  cells_[static_cast<size_t>(row) * static_cast<size_t>(stride_) + static_cast<size_t>(col)] =
      std::move(text);
}

std::string TextGrid::ColumnTitle(int col) const {
  if (col < fixed_cols) return Cell(col, 0);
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

void TextGrid::AppendRow(std::vector<std::string> cells) {
  InsertRow(row_count_, std::move(cells));
}

void TextGrid::InsertRow(int row, std::vector<std::string> cells) {
  row = std::clamp(row, 1, row_count_);
  Widen(std::max(ColCount(), static_cast<int>(cells.size())));
  const auto stride = static_cast<size_t>(stride_);
  const auto at = cells_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * stride);
  const auto placed = cells_.insert(at, stride, std::string());
  std::move(cells.begin(), cells.end(), placed);
  ++row_count_;
}

void TextGrid::DeleteRow(int row) {
  if (row < 1 || row >= row_count_) return;
  const auto stride = static_cast<size_t>(stride_);
  const auto first =
      cells_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * stride);
  cells_.erase(first, first + static_cast<std::ptrdiff_t>(stride));
  --row_count_;
}

std::vector<std::string> TextGrid::RowCells(int row) const {
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(ColCount()));
  for (int c = 0; c < ColCount(); ++c) out.push_back(Cell(c, row));
  return out;
}

}  // namespace pricora
