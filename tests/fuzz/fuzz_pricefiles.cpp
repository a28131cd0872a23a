// The record files and the price table, read as the loader reads them and then
// run through every page calculation with inputs the pages can give. Whatever
// the files hold, a calculation ends with its rows, or with one of its defined
// errors: a number that does not parse (ConvertError and its message) or the
// few messages its contract names. Anything else (another exception, a crash,
// undefined behaviour) is a finding.
//
// Input: sections separated by lines of "%%": the page inputs (bytes read as
// small numbers), stravo.csv, mailshift.csv, webnest.csv, nodefarm.csv,
// dealerdesk.csv, userdata.csv. A section that is not there is a missing file.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fields.h"
#include "base/numbers.h"
#include "base/textgrid.h"
#include "fuzz/fuzz_check.h"
#include "pricing/dealerdesk.h"
#include "pricing/pages.h"
#include "pricing/pricefiles.h"
#include "pricing/totals.h"
#include "pricing/vat.h"

namespace {

using namespace pricora;

// Reads the page inputs from the first section, byte by byte; 0 when it runs out.
class Inputs {
 public:
  explicit Inputs(std::string_view bytes) : bytes_(bytes) {}
  unsigned Next() { return pos_ < bytes_.size() ? static_cast<unsigned char>(bytes_[pos_++]) : 0u; }
  unsigned Next16() { return Next() | (Next() << 8); }
  unsigned Next32() { return Next16() | (Next16() << 16); }
  // An index into a list of `count` entries, or -1 (no selection).
  int Index(size_t count) {
    const unsigned b = Next();
    return count == 0 || b == 255 ? -1 : static_cast<int>(b % count);
  }
  bool Bit() {
    if (bit_ == 0) {
      byte_ = Next();
      bit_ = 8;
    }
    --bit_;
    return (byte_ >> bit_) & 1;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
  unsigned byte_ = 0;
  int bit_ = 0;
};

std::vector<std::optional<std::string>> Sections(std::string_view text) {
  std::vector<std::optional<std::string>> parts(7);
  size_t k = 0;
  size_t start = 0;
  while (k < parts.size()) {
    const size_t mark = text.find("\n%%\n", start);
    parts[k++] =
        std::string(text.substr(start, mark == std::string_view::npos ? text.npos : mark - start));
    if (mark == std::string_view::npos) break;
    start = mark + 4;
  }
  return parts;
}

// SplitLines against an independent reading: every CR LF, LF or lone CR ends a
// line, and a text that does not end with a line break ends one more.
void CheckSplitLines(const std::string& text, const std::vector<std::string>& lines) {
  std::string expected;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      expected += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      expected += text[i];
    }
  }
  if (!expected.empty() && expected.back() != '\n') expected += '\n';
  std::string joined;
  for (const std::string& line : lines) {
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    joined += line;
    joined += '\n';
  }
  FUZZ_CHECK(joined == expected);
}

std::vector<std::string> Lines(const std::optional<std::string>& text) {
  if (!text) return {};
  std::vector<std::string> lines = SplitLines(*text);
  CheckSplitLines(*text, lines);
  return lines;
}

// The message of a number that does not parse: the quoted text (short, no
// control characters), then "is an invalid float" or "is an invalid integer",
// possibly followed by where the text was found.
// The quoted text may itself hold "\" is an invalid ", so every place where the
// quote could end is tried.
bool IsInvalidNumberMessage(const std::string& message) {
  if (message.empty() || message[0] != '"') return false;
  for (size_t end = message.find("\" is an invalid ", 1); end != std::string::npos && end <= 1 + 43;
       end = message.find("\" is an invalid ", end + 1)) {
    const std::string_view kind = std::string_view(message).substr(end + 16);
    if (kind.rfind("float", 0) == 0 || kind.rfind("integer", 0) == 0) return true;
  }
  return false;
}

bool IsPrintable(const std::string& message) {
  for (unsigned char c : message) {
    if (c < 32 || c == 127) return false;
  }
  return true;
}

void CheckError(const std::optional<std::string>& error, std::vector<std::string> allowed) {
  if (!error) return;
  FUZZ_CHECK(IsPrintable(*error));
  FUZZ_CHECK(error->size() <= 200);
  bool known = IsInvalidNumberMessage(*error);
  for (const std::string& text : allowed) known = known || *error == text;
  if (!known) std::fprintf(stderr, "unexpected error: %s\n", fuzz::Shown(*error).c_str());
  FUZZ_CHECK(known);
}

// The totals rows of every country: the totals are finite numbers, and nothing
// stops their block.
void CheckTotals(const PageOutcome& outcome, size_t columns) {
  if (outcome.error) return;
  FUZZ_CHECK(outcome.totals.size() == columns);
  for (const double total : outcome.totals) FUZZ_CHECK(std::isfinite(total));
  FUZZ_CHECK(outcome.amounts.size() == outcome.rows.size());
  for (const std::string& country : VATCountryNames()) {
    const auto rows = TotalsRows(outcome.totals, country);
    FUZZ_CHECK(rows.size() == 3);
    for (const auto& row : rows) FUZZ_CHECK(row.size() == columns + 1);
  }
}

void CheckStravo(const std::vector<std::string>& lines, Inputs& in) {
  StravoInputs inputs = StravoInputsFor(lines);
  inputs.server_index = in.Index(inputs.server_sizes.size());
  inputs.storage_index = in.Index(inputs.storage_sizes.size());
  for (size_t i = 0; i < inputs.addons.size(); ++i) inputs.addon_ticked.push_back(in.Bit());
  for (size_t i = 0; i < inputs.integrations.size(); ++i) {
    inputs.integration_ticked.push_back(in.Bit());
  }
  const StravoOutcome out = StravoCalculate(lines, inputs);
  // A price that does not parse is never an error on this page; a sum beyond
  // the double range is, as an invalid number, and leaves no totals.
  CheckError(out.error, {});
  if (out.error) FUZZ_CHECK(out.totals.empty());
  FUZZ_CHECK(out.server_index >= -1 &&
             out.server_index < static_cast<int>(inputs.server_sizes.size()));
  FUZZ_CHECK(out.storage_index >= -1 &&
             out.storage_index < static_cast<int>(inputs.storage_sizes.size()));
  // A floor never moves a selection back.
  if (inputs.server_index >= 0) FUZZ_CHECK(out.server_index >= inputs.server_index);
  if (inputs.storage_index >= 0) FUZZ_CHECK(out.storage_index >= inputs.storage_index);
  for (const auto& row : out.rows) FUZZ_CHECK(row.size() == 5);
  CheckTotals(out, 4);
}

void CheckMailShift(const std::vector<std::string>& lines, Inputs& in) {
  const int accounts = 1 + static_cast<int>(in.Next() % 100);
  const int megabytes = 1000 + static_cast<int>(in.Next32() % (100000000 - 1000 + 1));
  const PageOutcome out = MailShiftCalculate(lines, accounts, megabytes);
  CheckError(out.error, {"The Mailshift price list has no data line",
                         "The Mailshift price list gives a block size of 0"});
  CheckTotals(out, 1);
}

void CheckPlans(const std::vector<std::string>& lines, const PlanSchema& file, Inputs& in) {
  const PlanChoices choices = ParsePlanChoices(lines, file);
  FUZZ_CHECK(choices.plans.size() == choices.plan_lines.size());
  FUZZ_CHECK(!choices.supports.empty() && choices.supports[0] == "None");
  const int plan = in.Index(choices.plans.size());
  const int support = in.Index(choices.supports.size());
  const int accounts = 1 + static_cast<int>(in.Next() % 100);
  const PageOutcome out =
      PlanCalculate(lines, plan < 0 ? -1 : choices.plan_lines[static_cast<size_t>(plan)],
                    plan < 0 ? "" : choices.plans[static_cast<size_t>(plan)],
                    support < 0 ? "" : choices.supports[static_cast<size_t>(support)], accounts);
  CheckError(out.error, {});
  CheckTotals(out, 2);
}

void CheckDealerDesk(const std::optional<std::string>& table,
                     const std::optional<std::string>& userdata, Inputs& in) {
  if (!table) return;
  TextGrid prices;
  prices.fixed_cols = 1;
  std::optional<std::vector<std::string>> user_lines;
  if (userdata) user_lines = Lines(userdata);
  LoadPriceTable(prices, *table, user_lines);
  const int clients = 1 + static_cast<int>(in.Next16() % 10000);
  const int databases = static_cast<int>(in.Next16() % 1001);
  const CalcOutcome out = DealerDeskCalculate(prices, clients, databases);
  CheckError(
      out.error,
      {"Price list has no \"Month (Cost)\" column", "Price list has no \"Months (Cost)\" column",
       "Price list has no \"Month (Sell)\" column", "Price list has no \"Months (Sell)\" column",
       "Price list has no \"DB\" column", "Price list has no \"Clients\" column"});
  FUZZ_CHECK(out.grid.RowCount() == prices.RowCount());
  FUZZ_CHECK(out.grid.ColCount() == 6);
  // Every amount shown reads back as a number.
  if (!out.error) {
    for (int r = 1; r < out.grid.RowCount(); ++r) {
      for (int c = 1; c < 6; ++c) {
        const std::string_view cell = out.grid.Cell(c, r);
        FUZZ_CHECK(cell.empty() || IsNumber(cell));
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::optional<std::string>> files = Sections(text);
  Inputs in(files[0] ? std::string_view(*files[0]) : std::string_view());
  CheckStravo(Lines(files[1]), in);
  CheckMailShift(Lines(files[2]), in);
  CheckPlans(Lines(files[3]), kWebNestSchema, in);
  CheckPlans(Lines(files[4]), kNodeFarmSchema, in);
  CheckDealerDesk(files[5], files[6], in);
  return 0;
}
