#pragma once
// A grid's table as CSV text and back.
#include <string>
#include <string_view>

#include "base/textgrid.h"

namespace pricora {

// CSV (RFC 4180, comma): the first line gives the titles (the fixed column's
// title cell, then one column definition per further field), every further
// non-empty line one row. Column definitions are rebuilt with the grid's
// default width; the fixed-column setting is kept. A UTF-8 byte-order mark at
// the start is dropped. Returns false when the table had more columns or rows
// than kMaxGridColumns or kMaxGridRows allow and was cut to them.
bool LoadGridFromCsv(TextGrid& grid, const std::string& csv_text);
// Titles line, then rows 1..last; a field holding a space, a double quote, a
// comma or a character below 32 is quoted (inner quotes doubled); lines end CR LF.
// A line whose only field is empty is written as "", so that it is not read
// back as an empty line and lost; a first title that begins with a UTF-8
// byte-order mark is quoted, so that the reader does not drop the mark.
std::string SaveGridToCsv(const TextGrid& grid);

// Whether a spreadsheet would take `cell` for a formula and run it: it begins
// with "=", "+", "-", "@", a tab or a carriage return, and is not a plain
// number ("-21.00", "+5" and "-2.5%" are numbers and stay so).
bool IsFormulaLike(std::string_view cell);
// The cell as a file meant for a spreadsheet holds it: a formula-like one
// behind a "'", which spreadsheets read as "this is text"; any other as it is.
std::string NeutralCell(std::string_view cell);
// SaveGridToCsv for a file a person opens in a spreadsheet (the exports): every
// title and cell neutral. The program's own data files are written with
// SaveGridToCsv, so that what they hold is read back as it was.
std::string ExportGridToCsv(const TextGrid& grid);
// The same table as spreadsheets of decimal-comma countries open it with a
// double-click: UTF-8 with a byte-order mark (so that "€" and "ü" are read
// as such), fields separated by ";", and every cell that is a number written
// with a decimal comma ("35.96" gives "35,96"); titles and text stay as they
// are, but neutral (NeutralCell). A field holding a ";", a double quote or a
// character below 32 is quoted (inner quotes doubled); lines end CR LF.
std::string SaveGridForSpreadsheet(const TextGrid& grid);

}  // namespace pricora
