#include "base/textgrid.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <type_traits>

namespace pricora {

namespace {

// Below this much waste a grid never compacts: a small grid edited now and
// then would otherwise copy its texts on nearly every write.
constexpr size_t kMinWasteToCompact = 4096;

// Bytes of the LEB128 number that gives a text's length in the buffer.
size_t LengthBytes(size_t length) {
  size_t bytes = 1;
  for (length >>= 7; length != 0; length >>= 7) ++bytes;
  return bytes;
}

// `bytes` bytes read as a little-endian number: byte k of the text becomes
// byte k of the number, whatever the machine's order.
template <size_t bytes>
uint64_t LoadLittle(const char* from) {
  if constexpr (std::endian::native == std::endian::little) {
    std::conditional_t<bytes == 4, uint32_t, uint16_t> value = 0;
    static_assert(sizeof value == bytes);
    std::memcpy(&value, from, bytes);
    return value;
  } else {
    uint64_t value = 0;
    for (size_t i = bytes; i-- > 0;) value = value << 8 | static_cast<unsigned char>(from[i]);
    return value;
  }
}

}  // namespace

std::string_view TextGrid::TextOf(const Slot& slot, const std::string& text) {
  const auto last = static_cast<unsigned char>(slot.bytes[7]);
  if (last <= kShortText) return {slot.bytes.data(), last};
  auto at = static_cast<size_t>(Word(slot) & kPositionMask);
  size_t length = 0;
  for (unsigned shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(text[at++]);
    length |= static_cast<size_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
  }
  return {text.data() + at, length};
}

uint64_t TextGrid::Word(const Slot& slot) {
  if constexpr (std::endian::native == std::endian::little) {
    return std::bit_cast<uint64_t>(slot);
  } else {
    uint64_t word = 0;
    for (size_t i = 8; i-- > 0;) word = word << 8 | static_cast<unsigned char>(slot.bytes[i]);
    return word;
  }
}

TextGrid::Slot TextGrid::FromWord(uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    return std::bit_cast<Slot>(word);
  } else {
    Slot slot;
    for (size_t i = 0; i < 8; ++i, word >>= 8) slot.bytes[i] = static_cast<char>(word & 0xFF);
    return slot;
  }
}

// The cell is put together in a register from two loads that may overlap:
// byte-wise copies into memory that is then read whole as the cell stall the
// processor, and a library call costs more than the copy.
TextGrid::Slot TextGrid::ShortSlot(std::string_view text) {
  const size_t n = text.size();
  const char* from = text.data();
  uint64_t word = uint64_t{n} << 56;
  if (n >= 4) {
    word |= LoadLittle<4>(from) | LoadLittle<4>(from + n - 4) << (8 * (n - 4));
  } else if (n >= 2) {
    word |= LoadLittle<2>(from) | LoadLittle<2>(from + n - 2) << (8 * (n - 2));
  } else if (n == 1) {
    word |= static_cast<unsigned char>(from[0]);
  }
  return FromWord(word);
}

TextGrid::Slot TextGrid::Store(std::string_view text) {
  const size_t n = text.size();
  if (n <= kShortText) return ShortSlot(text);
  const Slot slot = FromWord(uint64_t{text_.size()} | uint64_t{kLongText} << 56);
  size_t length = text.size();
  for (; length >= 0x80; length >>= 7) text_ += static_cast<char>(0x80 | (length & 0x7F));
  text_ += static_cast<char>(length);
  text_.append(text);
  return slot;
}

void TextGrid::Release(const Slot& slot) {
  if (static_cast<unsigned char>(slot.bytes[7]) <= kShortText) return;
  const size_t length = TextOf(slot, text_).size();
  waste_ += LengthBytes(length) + length;
}

void TextGrid::ReleaseRows(int first, int end) {
  const auto from = cells_.begin() + static_cast<std::ptrdiff_t>(first) * stride_;
  const auto to = cells_.begin() + static_cast<std::ptrdiff_t>(end) * stride_;
  for (auto slot = from; slot != to; ++slot) Release(*slot);
}

void TextGrid::CompactIfWasteful() {
  if (waste_ >= kMinWasteToCompact && waste_ * 2 > text_.size()) Compact();
}

void TextGrid::Compact() {
  const std::string old = std::move(text_);
  text_ = std::string();
  text_.reserve(old.size() - waste_);
  waste_ = 0;
  for (Slot& slot : cells_) {
    if (static_cast<unsigned char>(slot.bytes[7]) > kShortText) slot = Store(TextOf(slot, old));
  }
}

bool TextGrid::Holds(std::string_view text) const {
  const std::less<const char*> before;
  auto within = [&](const char* first, const char* last) {
    return !before(text.data(), first) && before(text.data(), last);
  };
  return within(text_.data(), text_.data() + text_.size()) ||
         (!cells_.empty() && within(cells_.front().bytes.data(), cells_.back().bytes.data() + 8));
}

void TextGrid::Relayout(int stride) {
  const auto old_stride = static_cast<size_t>(stride_);
  const auto new_stride = static_cast<size_t>(stride);
  const size_t kept = std::min(old_stride, new_stride);
  const auto rows = static_cast<size_t>(row_count_);
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = kept; c < old_stride; ++c) Release(cells_[r * old_stride + c]);
  }
  std::vector<Slot> cells;
  cells.reserve(new_stride * static_cast<size_t>(std::max(row_count_, reserved_rows_)));
  cells.resize(new_stride * rows);
  for (size_t r = 0; r < rows; ++r) {
    const auto from = cells_.begin() + static_cast<std::ptrdiff_t>(r * old_stride);
    std::copy(from, from + static_cast<std::ptrdiff_t>(kept),
              cells.begin() + static_cast<std::ptrdiff_t>(r * new_stride));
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
  Compact();
  text_.shrink_to_fit();
}

void TextGrid::SetRowCount(int count) {
  Widen(ColCount());
  const int rows = std::max(1, count);
  if (rows < row_count_) ReleaseRows(rows, row_count_);
  row_count_ = rows;
  cells_.resize(static_cast<size_t>(row_count_) * static_cast<size_t>(stride_));
  if (row_count_ == 1) {
    FitTitleRow();
  } else {
    CompactIfWasteful();
  }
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

std::string_view TextGrid::Cell(int col, int row) const {
  if (row < 0 || row >= row_count_ || col < 0 || col >= stride_) return {};
  return TextOf(
      cells_[static_cast<size_t>(row) * static_cast<size_t>(stride_) + static_cast<size_t>(col)],
      text_);
}

void TextGrid::SetCell(int col, int row, std::string_view text) {
  if (row < 0 || row >= row_count_ || col < 0 || col >= ColCount()) return;
  // A text read from this grid moves when the cells are laid out anew or the
  // buffer grows; a short one is copied out before anything else changes.
  if ((col >= stride_ || text.size() > kShortText) && Holds(text)) {
    const std::string copy(text);
    SetCell(col, row, copy);
    return;
  }
  if (col >= stride_) Widen(ColCount());
  Slot& slot = At(col, row);
  Release(slot);
  slot = Store(text);
  CompactIfWasteful();
}

ColumnKind TextGrid::ColumnKindAt(int col) const {
  const int def = col - fixed_cols;
  if (def < 0 || def >= static_cast<int>(columns.size())) return ColumnKind::kText;
  return columns[static_cast<size_t>(def)].kind;
}

std::string TextGrid::ColumnTitle(int col) const {
  if (col < fixed_cols) return std::string(Cell(col, 0));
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

template <class Texts>
void TextGrid::PutRow(int row, const Texts& cells) {
  row = std::clamp(row, 1, row_count_);
  Widen(std::max(ColCount(), static_cast<int>(cells.size())));
  const auto stride = static_cast<size_t>(stride_);
  const size_t first = static_cast<size_t>(row) * stride;
  if (row == row_count_) {
    cells_.resize(cells_.size() + stride);
  } else {
    cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(first), stride, Slot{});
  }
  for (size_t k = 0; k < cells.size(); ++k) cells_[first + k] = Store(cells[k]);
  ++row_count_;
}

void TextGrid::AppendRow(const std::vector<std::string>& cells) { PutRow(row_count_, cells); }

void TextGrid::AppendRow(std::span<const std::string_view> cells) { PutRow(row_count_, cells); }

void TextGrid::InsertRow(int row, const std::vector<std::string>& cells) { PutRow(row, cells); }

void TextGrid::DeleteRow(int row) {
  if (row < 1 || row >= row_count_) return;
  ReleaseRows(row, row + 1);
  const auto stride = static_cast<size_t>(stride_);
  const auto first =
      cells_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * stride);
  cells_.erase(first, first + static_cast<std::ptrdiff_t>(stride));
  --row_count_;
  CompactIfWasteful();
}

std::vector<std::string> TextGrid::RowCells(int row) const {
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(ColCount()));
  for (int c = 0; c < ColCount(); ++c) out.emplace_back(Cell(c, row));
  return out;
}

}  // namespace pricora
