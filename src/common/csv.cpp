// CSV reading and writing of a TextGrid. The reader follows RFC 4180 (comma
// delimiter, quoted fields with doubled quotes, line breaks inside quotes) but
// accepts any of CR LF, LF or a lone CR as the end of a record, since price
// lists arrive from several editors. The writer quotes only where it must, so
// that plain numbers and names stay readable by the simple line readers.
#include <string>
#include <vector>

#include "common/textgrid.h"

namespace pricora {

namespace {

struct Record {
  std::vector<std::string> fields;
  bool blank = true;  // no character at all between the record's line ends
};

// Splits the whole text into records. A quote opens a quoted field only at the
// start of a field; elsewhere it is an ordinary character. Text after a closing
// quote up to the next comma is kept as it is, and an unterminated quoted field
// runs to the end of the text: damaged files load as well as they can.
std::vector<Record> ParseCsv(const std::string& text) {
  std::vector<Record> records;
  Record rec;
  std::string field;
  size_t i = 0;
  const size_t n = text.size();
  bool at_field_start = true;

  auto end_field = [&] {
    rec.fields.push_back(std::move(field));
    field.clear();
    at_field_start = true;
  };
  auto end_record = [&] {
    end_field();
    records.push_back(std::move(rec));
    rec = Record{};
  };

  while (i < n) {
    char c = text[i];
    if (at_field_start && c == '"') {
      rec.blank = false;
      at_field_start = false;
      ++i;
      while (i < n) {
        if (text[i] == '"') {
          if (i + 1 < n && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;  // closing quote
          break;
        }
        field += text[i++];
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
      field += c;
      ++i;
    }
  }
  // A last record without a line end; a final line break adds nothing.
  if (!rec.blank) end_record();
  return records;
}

bool NeedsQuotes(const std::string& field) {
  for (char ch : field) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == ' ' || c == '"' || c == ',') return true;
  }
  return false;
}

void AppendField(std::string& out, const std::string& field) {
  if (!NeedsQuotes(field)) {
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

void LoadGridFromCsv(TextGrid& grid, const std::string& csv_text) {
  // Start from an empty table: only the title row, with no stale text in the
  // title row's cells (they are read back as column titles otherwise).
  const int old_cols = grid.ColCount();
  grid.SetRowCount(1);
  for (int c = 0; c < old_cols; ++c) grid.SetCell(c, 0, "");
  grid.columns.clear();

  // A byte-order mark would become part of the first title and hide it.
  const bool bom = csv_text.compare(0, 3, "\xEF\xBB\xBF") == 0;
  bool have_titles = false;
  for (Record& rec : ParseCsv(bom ? csv_text.substr(3) : csv_text)) {
    if (rec.blank) continue;
    if (!have_titles) {
      have_titles = true;
      for (size_t k = 0; k < rec.fields.size(); ++k) {
        if (static_cast<int>(k) < grid.fixed_cols) {
          grid.SetCell(static_cast<int>(k), 0, std::move(rec.fields[k]));
        } else {
          grid.columns.push_back(GridColumn{std::move(rec.fields[k]), grid.default_width});
        }
      }
      continue;
    }
    // A row longer than the title line gets untitled columns for its extra fields.
    while (grid.ColCount() < static_cast<int>(rec.fields.size())) {
      grid.columns.push_back(GridColumn{std::string(), grid.default_width});
    }
    grid.AppendRow(std::move(rec.fields));
  }
}

std::string SaveGridToCsv(const TextGrid& grid) {
  std::string out;
  const int cols = grid.ColCount();
  for (int c = 0; c < cols; ++c) {
    if (c > 0) out += ',';
    AppendField(out, grid.ColumnTitle(c));
  }
  out += "\r\n";
  for (int r = 1; r < grid.RowCount(); ++r) {
    for (int c = 0; c < cols; ++c) {
      if (c > 0) out += ',';
      AppendField(out, grid.Cell(c, r));
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace pricora
