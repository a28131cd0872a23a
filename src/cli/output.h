#pragma once
// How the command-line program writes a table: aligned text as a page shows
// it, CSV as the window's export writes it, or JSON for other programs.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/textgrid.h"

namespace pricora {

enum class OutputFormat { kText, kCsv, kJson };
// "text", "csv", "json"; std::nullopt for any other word.
std::optional<OutputFormat> OutputFormatFromName(const std::string& name);

struct Table {
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> rows;
  // What each column holds, as the command that made it knows; a column
  // beyond the list holds text.
  std::vector<ColumnKind> kinds;
};

// The titles, a rule of dashes, then every row; columns two spaces apart,
// each as wide as its widest cell, and the columns of money and quantities
// aligned to the right. Every line ends in "\n".
std::string TableText(const Table& table);
// The titles line, then the rows, quoted as the window's "Export CSV" quotes
// them, lines ended by CR LF.
std::string TableCsv(const Table& table);
// {"columns": [titles], "rows": [[cells]]}.
nlohmann::json TableJson(const Table& table);
// The table in `format`: TableText, TableCsv, or TableJson pretty-printed
// with a final line break.
std::string FormatTable(const Table& table, OutputFormat format);

}  // namespace pricora
