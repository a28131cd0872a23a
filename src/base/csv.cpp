// CSV reading and writing of a TextGrid. The reader follows RFC 4180 (comma
// delimiter, quoted fields with doubled quotes, line breaks inside quotes) but
// accepts any of CR LF, LF or a lone CR as the end of a record, since price
// lists arrive from several editors. The writer quotes only where it must, so
// that plain numbers and names stay readable by the simple line readers.
#include "base/csv.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "base/numbers.h"

#include "base/fields.h"

namespace pricora {

namespace {

// The characters that end a field that did not open with a quote.
constexpr std::array<bool, 256> kEndsField = [] {
  std::array<bool, 256> ends{};
  ends[','] = ends['\r'] = ends['\n'] = true;
  return ends;
}();

struct Record {
  // Views into the text read, or into `made` for a field that is no plain
  // piece of it (one that opened with a quote): most fields are never copied
  // before the grid keeps them.
  std::vector<std::string_view> fields;
  std::deque<std::string> made;  // a deque keeps each text where it is
  bool blank = true;             // no character at all between the record's line ends
};

// Splits the text into records, handing each to `take` as soon as it ends;
// `take` returns false to stop reading, so a huge file is never held twice. A quote opens a quoted
// field only at the start of a field; elsewhere it is an ordinary character. Text after a closing
// quote up to the next comma is kept as it is, and an unterminated quoted field
// runs to the end of the text: damaged files load as well as they can.
template <class Take>
void ParseCsv(std::string_view text, Take take) {
  Record rec;
  bool stop = false;
  // The field being read: a piece of the text, or, once a quote opened it,
  // text of its own.
  std::string_view piece;
  bool quoted = false;
  std::string field;
  size_t i = 0;
  const size_t n = text.size();
  bool at_field_start = true;

  auto end_field = [&] {
    if (quoted) {
      rec.fields.emplace_back(rec.made.emplace_back(std::move(field)));
      field.clear();
      quoted = false;
    } else {
      rec.fields.push_back(piece);
    }
    piece = {};
    at_field_start = true;
  };
  auto end_record = [&] {
    end_field();
    stop = !take(rec);
    // The lists keep their room: the next record is mostly as wide.
    rec.fields.clear();
    if (!rec.made.empty()) rec.made.clear();
    rec.blank = true;
  };

  while (i < n && !stop) {
    char c = text[i];
    if (at_field_start && c == '"') {
      rec.blank = false;
      at_field_start = false;
      quoted = true;
      ++i;
      // Runs of ordinary characters are copied whole, up to the next quote.
      while (i < n) {
        const size_t quote = text.find('"', i);
        if (quote == std::string::npos) {
          field.append(text, i, n - i);
          i = n;
          break;
        }
        field.append(text, i, quote - i);
        if (quote + 1 < n && text[quote + 1] == '"') {
          field += '"';
          i = quote + 2;
          continue;
        }
        i = quote + 1;  // closing quote
        break;
      }
      continue;
    }
    if (c == ',') {
      rec.blank = false;
      end_field();
      ++i;
    } else if (c == '\r' || c == '\n') {
      end_record();
      i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
    } else {
      rec.blank = false;
      at_field_start = false;
      // A table look-up a character: find_first_of looks each character up
      // in the set with a library call, which made it the reader's largest cost.
      size_t end = i;
      while (end < n && !kEndsField[static_cast<unsigned char>(text[end])]) ++end;
      // A field that did not open with a quote is this one run.
      if (quoted) {
        field.append(text, i, end - i);
      } else {
        piece = text.substr(i, end - i);
      }
      i = end;
    }
  }
  // A last record without a line end; a final line break adds nothing.
  if (!stop && !rec.blank) end_record();
}

// memchr jumps from line end to line end, where std::count looked at every
// character in turn.
size_t CountLineFeeds(std::string_view text) {
  size_t count = 0;
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    ++count;
  }
  return count;
}

bool NeedsQuotes(std::string_view field) {
  for (char ch : field) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == ' ' || c == '"' || c == ',') return true;
  }
  return false;
}

// `opens_text`: the field is the first of the whole text, where a reader drops
// a byte-order mark; quoted, a title that begins with one keeps it.
void AppendField(std::string& out, std::string_view field, bool opens_text = false) {
  if (!NeedsQuotes(field) && !(opens_text && StartsWithUtf8Bom(field))) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

bool LoadGridFromCsv(TextGrid& grid, const std::string& csv_text) {
  // Start from an empty table: only the title row, with no stale text in the
  // title row's cells (they are read back as column titles otherwise).
  const int old_cols = grid.ColCount();
  grid.SetRowCount(1);
  for (int c = 0; c < old_cols; ++c) grid.SetCell(c, 0, "");
  grid.columns.clear();

  // A byte-order mark would become part of the first title and hide it.
  const bool bom = StartsWithUtf8Bom(csv_text);
  bool whole = true;
  bool have_titles = false;
  const std::string_view text =
      bom ? std::string_view(csv_text).substr(3) : std::string_view(csv_text);
  // One row per line at most: once the titles give the width, the cells are
  // made room for at once.
  const size_t lines = CountLineFeeds(text);
  ParseCsv(text, [&](Record& rec) {
    if (rec.blank) return true;
    if (rec.fields.size() > static_cast<size_t>(kMaxGridColumns)) {
      rec.fields.resize(static_cast<size_t>(kMaxGridColumns));
      whole = false;
    }
    if (!have_titles) {
      have_titles = true;
      for (size_t k = 0; k < rec.fields.size(); ++k) {
        if (static_cast<int>(k) < grid.fixed_cols) {
          grid.SetCell(static_cast<int>(k), 0, rec.fields[k]);
        } else {
          grid.columns.push_back(GridColumn{std::string(rec.fields[k]), grid.default_width});
        }
      }
      grid.ReserveRows(static_cast<int>(std::min<size_t>(lines, kMaxGridRows)) + 1);
      return true;
    }
    if (grid.RowCount() > kMaxGridRows) {
      whole = false;
      return false;
    }
    // A row longer than the title line gets untitled columns for its extra fields.
    while (grid.ColCount() < static_cast<int>(rec.fields.size())) {
      grid.columns.push_back(GridColumn{std::string(), grid.default_width});
    }
    grid.AppendRow(rec.fields);
    return true;
  });
  return whole;
}

bool IsFormulaLike(std::string_view cell) {
  if (cell.empty()) return false;
  const char first = cell.front();
  if (first != '=' && first != '+' && first != '-' && first != '@' && first != '\t' &&
      first != '\r') {
    return false;
  }
  if (first != '+' && first != '-') return true;
  // A signed number, as it stands (no spaces around it), or a percentage.
  std::string_view number = cell;
  if (number.back() == '%') number.remove_suffix(1);
  return number.empty() || number.back() == ' ' || !IsNumber(number);
}

std::string NeutralCell(std::string_view cell) {
  return IsFormulaLike(cell) ? "'" + std::string(cell) : std::string(cell);
}

std::string SaveGridForSpreadsheet(const TextGrid& grid) {
  std::string out = "\xEF\xBB\xBF";
  const int cols = grid.ColCount();
  auto append = [&out](std::string_view field) {
    const bool quoted = std::any_of(field.begin(), field.end(), [](char c) {
      return c == ';' || c == '"' || static_cast<unsigned char>(c) < 32;
    });
    if (quoted) out += '"';
    for (char c : field) {
      if (c == '"') out += '"';
      out += c;
    }
    if (quoted) out += '"';
  };
  auto append_line = [&](auto&& cell, bool numbers) {
    for (int c = 0; c < cols; ++c) {
      if (c > 0) out += ';';
      std::string text(cell(c));
      if (numbers && IsNumber(text)) {
        std::replace(text.begin(), text.end(), '.', ',');
      } else {
        text = NeutralCell(text);
      }
      // A line of one empty field would be an empty line, which is skipped.
      if (cols == 1 && text.empty()) {
        out += "\"\"";
      } else {
        append(text);
      }
    }
    out += "\r\n";
  };
  append_line([&](int c) { return grid.ColumnTitle(c); }, false);
  for (int r = 1; r < grid.RowCount(); ++r) {
    append_line([&](int c) { return grid.Cell(c, r); }, true);
  }
  return out;
}

namespace {

// `neutral`: every formula-like field behind a "'" (NeutralCell).
std::string WriteCsv(const TextGrid& grid, bool neutral) {
  std::string out;
  const int cols = grid.ColCount();
  auto field = [&](std::string_view text) {
    if (neutral && IsFormulaLike(text)) {
      AppendField(out, NeutralCell(text), out.empty());
    } else {
      AppendField(out, text, out.empty());
    }
  };
  // A line of one empty field would be an empty line, which readers skip: such
  // a field is written as "" so that its row survives.
  auto append_line = [&](auto&& cell) {
    if (cols == 1 && cell(0).empty()) {
      out += "\"\"";
    } else {
      for (int c = 0; c < cols; ++c) {
        if (c > 0) out += ',';
        field(cell(c));
      }
    }
    out += "\r\n";
  };
  append_line([&](int c) { return grid.ColumnTitle(c); });
  for (int r = 1; r < grid.RowCount(); ++r) {
    append_line([&](int c) { return grid.Cell(c, r); });
  }
  return out;
}

}  // namespace

std::string SaveGridToCsv(const TextGrid& grid) { return WriteCsv(grid, false); }

std::string ExportGridToCsv(const TextGrid& grid) { return WriteCsv(grid, true); }

}  // namespace pricora
