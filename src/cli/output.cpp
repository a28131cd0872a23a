/*
 * Turns a Table of strings into aligned text, CSV or JSON, and writes control characters as
 * escapes for a terminal. FormatTable picks the form; text and CSV go through a TextGrid built by
 * AsGrid, while JSON takes the cells as they are. PrintableText escapes a whole string at once;
 * PrintableBuf applies the same rule to a stream byte by byte, so it has to remember a 0xC2
 * between calls. A change to the rule has to be made in both.
 */
#include "cli/output.h"

#include <algorithm>
#include <cstdio>

#include "base/csv.h"
#include "base/tabletext.h"
#include "base/textgrid.h"

namespace pricora {

namespace {

TextGrid AsGrid(const Table& table) {
  TextGrid grid;
  for (const std::string& title : table.titles) {
    // Taken before push_back, so it is the index of the column being added; a column with no entry
    // in `kinds` becomes text.
    const size_t col = grid.columns.size();
    grid.columns.push_back(
        GridColumn{title, 100, col < table.kinds.size() ? table.kinds[col] : ColumnKind::kText});
  }
  for (const auto& row : table.rows) grid.AppendRow(row);
  return grid;
}

// Columns a terminal gives the text: one per character, not per byte.
size_t DisplayWidth(const std::string& text) {
  size_t width = 0;
  for (unsigned char c : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: "é" is 0xC3 0xA9 and
    // counts as 1.
    if ((c & 0xC0) != 0x80) ++width;
  }
  return width;
}

// Tabs and line breaks inside a cell would break the alignment of every
// column after it; they show as spaces, and other control characters as
// escapes.
std::string OneLine(std::string text) {
  // Has to come before PrintableText, because IsControl lets "\n" through.
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; },
                  ' ');
  return PrintableText(text);
}

bool IsControl(unsigned char c) { return (c < 0x20 && c != '\n') || c == 0x7f; }

std::string Escape(const char* form, unsigned char c) {
  char text[8];
  std::snprintf(text, sizeof text, form, c);
  return text;
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {
        out += Escape("\\u%04x", next);
        ++i;
        continue;
      }
    }
    if (IsControl(c)) {
      out += Escape("\\x%02x", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

PrintableBuf::~PrintableBuf() { FlushLead(); }

PrintableBuf::int_type PrintableBuf::overflow(int_type ch) {
  // No put area is set, so characters arrive here one by one; eof carries none, and not_eof keeps
  // the call from reading as a failure.
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  Put(static_cast<unsigned char>(traits_type::to_char_type(ch)));
  return ch;
}

int PrintableBuf::sync() {
  FlushLead();
  return target_->pubsync();
}

void PrintableBuf::Put(unsigned char c) {
  auto write = [this](const std::string& text) {
    target_->sputn(text.data(), static_cast<std::streamsize>(text.size()));
  };
  // A 0xC2 held from the last call is settled first: followed by 0x9B it becomes one escape,
  // followed by 0xA9 it is passed on and 0xA9 is handled below.
  if (lead_c2_) {
    lead_c2_ = false;
    if (c >= 0x80 && c <= 0x9F) {
      write(Escape("\\u%04x", c));
      return;
    }
    target_->sputc(static_cast<char>(0xC2));
  }
  if (c == 0xC2) {
    lead_c2_ = true;
  } else if (IsControl(c)) {
    write(Escape("\\x%02x", c));
  } else {
    target_->sputc(static_cast<char>(c));
  }
}

// Passes on a 0xC2 still waiting for its second byte; without this a stream that ends in 0xC2
// would lose it.
void PrintableBuf::FlushLead() {
  if (!lead_c2_) return;
  lead_c2_ = false;
  target_->sputc(static_cast<char>(0xC2));
}

std::optional<OutputFormat> OutputFormatFromName(const std::string& name) {
  if (name == "text") return OutputFormat::kText;
  if (name == "csv") return OutputFormat::kCsv;
  if (name == "json") return OutputFormat::kJson;
  return std::nullopt;
}

std::string TableText(const Table& table) {
  const size_t cols = table.titles.size();
  const std::vector<bool> amounts = RightAlignedColumns(AsGrid(table));
  std::vector<std::vector<std::string>> lines;
  lines.push_back(table.titles);
  for (const auto& row : table.rows) lines.push_back(row);
  for (auto& line : lines) {
    // Cuts or fills the row to the number of titles, so that line[c] below stays in range.
    line.resize(cols);
    for (std::string& cell : line) cell = OneLine(cell);
  }
  std::vector<size_t> widths(cols, 0);
  for (const auto& line : lines) {
    for (size_t c = 0; c < cols; ++c) widths[c] = std::max(widths[c], DisplayWidth(line[c]));
  }
  auto write_line = [&](const std::vector<std::string>& line) {
    std::string text;
    for (size_t c = 0; c < cols; ++c) {
      const std::string pad(widths[c] - DisplayWidth(line[c]), ' ');
      const bool right = c < amounts.size() && amounts[c];
      if (c > 0) text += "  ";
      text += right ? pad + line[c] : line[c] + (c + 1 < cols ? pad : "");
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text + "\n";
  };
  std::string text = write_line(lines[0]);
  std::vector<std::string> rule;
  for (size_t w : widths) rule.push_back(std::string(w, '-'));
  text += write_line(rule);
  for (size_t i = 1; i < lines.size(); ++i) text += write_line(lines[i]);
  return text;
}

std::string TableCsv(const Table& table) { return ExportGridToCsv(AsGrid(table)); }

nlohmann::json TableJson(const Table& table) {
  // An explicit array, so that a table without rows gives [] and not null.
  nlohmann::json rows = nlohmann::json::array();
  for (const auto& row : table.rows) rows.push_back(row);
  return {{"columns", table.titles}, {"rows", rows}};
}

std::string JsonText(const nlohmann::json& json) {
  // With nlohmann's default handler, dump would throw on text that is not UTF-8.
  return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::string FormatTable(const Table& table, OutputFormat format) {
  switch (format) {
    case OutputFormat::kText:
      return TableText(table);
    case OutputFormat::kCsv:
      return TableCsv(table);
    case OutputFormat::kJson:
      break;
  }
  return JsonText(TableJson(table));
}

}  // namespace pricora
