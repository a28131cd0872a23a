#pragma once
// How the command-line program writes a table: aligned text as a page shows
// it, CSV as the window's export writes it, or JSON for other programs.
#include <nlohmann/json.hpp>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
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
// `json` pretty-printed with a final line break. Text that is not UTF-8 (a
// price list saved as Latin-1: "Caf\xe9") has each byte that is no UTF-8
// written as U+FFFD, the replacement character, so that the output is
// always valid JSON.
std::string JsonText(const nlohmann::json& json);
// The table in `format`: TableText, TableCsv, or TableJson pretty-printed
// with a final line break.
std::string FormatTable(const Table& table, OutputFormat format);

// `text` as a terminal may show it: every control character but the line
// break (C0, DEL, and the C1 controls that UTF-8 writes as 0xC2 0x80 to 0x9F)
// written as an escape, "\x1b" or "\u009b", so that nothing read from a price
// list or a quote can move the cursor, retitle the window or ring the bell.
std::string PrintableText(std::string_view text);

// A stream buffer that passes what is written to `target` as PrintableText
// does, for every text the program writes to a terminal.
class PrintableBuf : public std::streambuf {
 public:
  explicit PrintableBuf(std::streambuf* target) : target_(target) {}
  ~PrintableBuf() override;
  PrintableBuf(const PrintableBuf&) = delete;
  PrintableBuf& operator=(const PrintableBuf&) = delete;

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  void Put(unsigned char c);
  void FlushLead();
  std::streambuf* target_;
  bool lead_c2_ = false;  // a 0xC2 held until the next byte says what it starts
};

}  // namespace pricora
