#include "cli/output.h"

#include <algorithm>

#include "base/csv.h"
#include "base/tabletext.h"
#include "base/textgrid.h"

namespace pricora {

namespace {

TextGrid AsGrid(const Table& table) {
  TextGrid grid;
  for (const std::string& title : table.titles) {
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
    if ((c & 0xC0) != 0x80) ++width;
  }
  return width;
}

// Tabs and line breaks inside a cell would break the alignment of every
// column after it; they show as spaces.
std::string OneLine(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; },
                  ' ');
  return text;
}

}  // namespace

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

std::string TableCsv(const Table& table) { return SaveGridToCsv(AsGrid(table)); }

nlohmann::json TableJson(const Table& table) {
  nlohmann::json rows = nlohmann::json::array();
  for (const auto& row : table.rows) rows.push_back(row);
  return {{"columns", table.titles}, {"rows", rows}};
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
  return TableJson(table).dump(2) + "\n";
}

}  // namespace pricora
