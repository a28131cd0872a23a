#pragma once
// Taking a grid's figures elsewhere: the text a spreadsheet pastes, the name a
// saved copy proposes, and the content of a printed sheet. Plain texts only;
// the windows gather the inputs and show or paint the result.
#include <optional>
#include <string>
#include <vector>

#include "base/textgrid.h"

namespace pricora {

// One cell of a grid: a grid column and a TextGrid row (row 0 is the title row).
struct GridCell {
  int col = 0;
  int row = 0;
};

// The selected cells as tab-separated text, one line per row that holds a
// selected cell, in row order. The block spans every column that holds a
// selected cell, in column order; a cell of the block that is not selected is
// an empty field. When every selected row is selected whole (all its grid
// columns), the first line holds the column titles, so a spreadsheet gets a
// headed table. A tab or line break inside a cell becomes a space: it would
// otherwise push the following figures into other cells. Lines are joined by
// "\n" with none after the last. Cells of the title row or outside the grid are
// ignored; no cell at all gives the empty text.
std::string SelectionAsTabText(const TextGrid& grid, const std::vector<GridCell>& cells);

// Which grid columns stand right-aligned: those of money and quantities, as
// their kinds say.
std::vector<bool> RightAlignedColumns(const TextGrid& grid);

// The amount behind each cell of a row, cell for cell: none for a cell that
// holds no number (a name, a price the file leaves empty or gives as a word).
using RowAmounts = std::vector<std::optional<double>>;

// The table as paper shows money: every cell of a money column that has an
// amount in `amounts` (one entry per row from row 1 on) written from that
// amount with two decimals, rounded as RoundTo2 rounds (423.45625 gives
// "423.46", 20 gives "20.00"). Titles, other columns and every cell without
// an amount stay as they are.
TextGrid WithAmountsInTwoDecimals(TextGrid table, const std::vector<RowAmounts>& amounts);

// "<page>-<date>.<extension>", the name a saved copy of a page proposes, such
// as "Mailshift-2024-05-31.csv". `date` is written yyyy-mm-dd by the caller.
std::string ExportFileName(const std::string& page, const std::string& date,
                           const std::string& extension);

// Everything one printed sheet of a page shows, from top to bottom.
struct PrintSheet {
  std::string program;              // "Pricora"
  std::string date;                 // "2024-05-31"
  std::string page;                 // "Mailshift"
  std::vector<std::string> inputs;  // what produced the figures, in words
  TextGrid table;                   // the grid: titles and every row
  std::optional<std::string> vat;   // the VAT country and rate, on pages with VAT totals
  std::vector<std::string> notes;   // closing lines below the VAT line, such as a quote's notes
};

}  // namespace pricora
