#pragma once
// The content of a string grid, kept apart from any window so that the page
// calculations can read and write it in plain code. The on-screen grid holds one
// of these and shows it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pricora {

// What a column holds, said where the column is made, so that whoever shows
// or prints it never guesses from its text: amounts of money and quantities
// stand right-aligned, texts left.
enum class ColumnKind : uint8_t { kText, kMoney, kQuantity };

struct GridColumn {
  std::string title;
  int width = 100;
  ColumnKind kind = ColumnKind::kText;
};

// Row 0 is the title row. With a fixed first column (fixed_cols == 1), grid
// column 0 holds the row titles and Cell(0, 0) is that column's title; the
// column definitions describe grid columns fixed_cols .. ColCount()-1 and carry
// their titles, so the title row's own cells in those columns hold no text.
class TextGrid {
 public:
  int fixed_cols = 0;
  int fixed_width = 100;  // width of the fixed column, when there is one
  int default_width = 100;
  std::vector<GridColumn> columns;

  int ColCount() const { return fixed_cols + static_cast<int>(columns.size()); }
  int RowCount() const { return row_count_; }
  // Never below 1: the title row always stays. New rows are empty. Down to the
  // title row, the grid lets go of the room earlier rows took, and of the
  // title row's cells beyond ColCount().
  void SetRowCount(int count);
  // Makes room for `count` rows of ColCount() cells in all without changing the
  // content, so that appending that many costs no re-allocation of the cells.
  // A grid of only its title row is first fitted as by SetRowCount(1).
  void ReserveRows(int count);
  // The cells the grid holds memory for, used or not.
  size_t CellsHeld() const { return cells_.capacity(); }
  // The bytes the grid holds for texts too long to sit in their cell, those of
  // texts since rewritten or deleted included (see below).
  size_t TextBytesHeld() const { return text_.capacity(); }

  // Out-of-range reads give the empty text; out-of-range writes are ignored.
  // The text read stays valid until the grid is next changed; `text` may be
  // one read from this grid.
  std::string_view Cell(int col, int row) const;
  void SetCell(int col, int row, std::string_view text);

  // Title of a grid column: the fixed column's title cell or the definition's title.
  std::string ColumnTitle(int col) const;
  // Kind of a grid column: the definition's; the fixed column's is text.
  ColumnKind ColumnKindAt(int col) const;
  // Width of a grid column: fixed_width or the definition's width. Out-of-range
  // reads give 0; out-of-range writes are ignored.
  int ColumnWidth(int col) const;
  void SetColumnWidth(int col, int width);

  void AppendRow(const std::vector<std::string>& cells);
  // The same for texts kept elsewhere, such as the fields of a file being read.
  void AppendRow(std::span<const std::string_view> cells);
  void InsertRow(int row, const std::vector<std::string>& cells);
  void DeleteRow(int row);                           // row 0 cannot be deleted
  std::vector<std::string> RowCells(int row) const;  // ColCount() texts

 private:
  // Eight bytes a cell. A text of up to seven bytes sits in the cell itself,
  // its length in the last byte; a longer one sits in `text_` (its length as a
  // LEB128 number, then its bytes) and the cell's first seven bytes give where.
  // A price list is mostly short amounts, so most cells cost their eight bytes
  // and nothing else, where a std::string a cell cost 32 bytes at least.
  struct Slot {
    std::array<char, 8> bytes{};  // all zero: the empty text
  };
  static constexpr size_t kShortText = 7;
  static constexpr char kLongText = 8;  // last byte of a cell whose text is in text_
  static constexpr uint64_t kPositionMask = (uint64_t{1} << 56) - 1;
  // The eight bytes as one number, the first byte lowest, and back.
  static uint64_t Word(const Slot& slot);
  static Slot FromWord(uint64_t word);

  static std::string_view TextOf(const Slot& slot, const std::string& text);
  static Slot ShortSlot(std::string_view text);
  Slot Store(std::string_view text);
  // Counts a cell's text in text_ as waste once the cell lets go of it.
  void Release(const Slot& slot);
  void ReleaseRows(int first, int end);
  // Rewriting cells leaves their old texts behind in text_; once they are
  // more than half of it, the live texts are copied into a new buffer, so
  // that a cell rewritten any number of times holds a bounded room.
  void CompactIfWasteful();
  void Compact();
  // Whether `text` lies in this grid's own cells or buffer.
  bool Holds(std::string_view text) const;
  template <class Texts>
  void PutRow(int row, const Texts& cells);

  // The cells sit row after row in one block, `stride_` cells to a row, so a
  // table of many rows costs one allocation rather than one per row. The
  // stride grows with the widest row or column count written, and fits
  // ColCount() again when the grid is cleared to its title row; cells beyond a
  // row's texts are empty.
  void Widen(int cols);
  // Lays the cells out `stride` to a row, keeping each row's first cells.
  void Relayout(int stride);
  void FitTitleRow();
  Slot& At(int col, int row) {
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(stride_) +
                  static_cast<size_t>(col)];
  }

  std::vector<Slot> cells_;
  std::string text_;
  size_t waste_ = 0;  // bytes of text_ that no cell refers to
  int stride_ = 0;
  int row_count_ = 1;
  int reserved_rows_ = 0;
};

// Grid column index of the last column definition whose title equals `title`
// once both are lower-cased (A-Z only) and stripped of every space; -1 if none.
int GridColumnByTitle(const TextGrid& grid, const std::string& title);

// GridColumnByTitle for many look-ups in one grid: each title is keyed once,
// so finding every column of a wide table costs no time in the square of its
// width. Holds no reference to the grid.
class ColumnsByTitle {
 public:
  explicit ColumnsByTitle(const TextGrid& grid);
  // The same answer as GridColumnByTitle(grid, title).
  int Find(const std::string& title) const;

 private:
  std::unordered_map<std::string, int> columns_;
};
// Deletes every row below the title row.
void ClearGridRows(TextGrid& grid);
// What ClearGridRows leaves of a copy of `grid` (its settings, column
// definitions and title row), without copying the rows on the way: the start
// of a table that replaces the one shown.
TextGrid GridWithoutRows(const TextGrid& grid);
// Sum of the cells of column `col` (every row, the title row included) that parse
// as decimal numbers; other cells are skipped.
double SumGridColumn(const TextGrid& grid, int col);
// Position of the last entry equal to `text` exactly, or -1.
int ComboIndexOf(const std::vector<std::string>& items, const std::string& text);

// The most columns and data rows a grid takes from a CSV table: far above any
// price list, low enough that a damaged file cannot stall the window.
inline constexpr int kMaxGridColumns = 1000;
inline constexpr int kMaxGridRows = 100000;

}  // namespace pricora
