// The comparison of two versions of a price list, as a fetch runs it on what
// the service sent: whatever the lists hold, it ends (no exception), reports
// each list by its own name, stays within kMaxChangesPerList entries however
// many lines changed, says nothing for identical lists, and its report goes
// out as text and as a CSV that reads back row for row (a formula-like name
// behind a "'", as every export writes it).
//
// Input: a byte that picks the list (Dealerdesk, Stravo, Mailshift, Webnest,
// Nodefarm, or one that nothing loads), then the old list, the new list and
// userdata.csv, separated by lines of "%%".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/csv.h"
#include "base/fields.h"
#include "base/textgrid.h"
#include "fuzz/fuzz_check.h"
#include "pricing/pricechanges.h"

namespace {

using namespace pricora;

std::vector<std::string> Sections(std::string_view text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (parts.size() < 2) {
    const size_t mark = text.find("\n%%\n", start);
    if (mark == std::string_view::npos) break;
    parts.emplace_back(text.substr(start, mark - start));
    start = mark + 4;
  }
  parts.emplace_back(text.substr(start));
  parts.resize(3);
  return parts;
}

void CheckChanges(const std::vector<PriceChange>& changes, const std::string& name) {
  FUZZ_CHECK(changes.size() <= kMaxChangesPerList);
  for (const PriceChange& c : changes) {
    FUZZ_CHECK(c.list == name);
    FUZZ_CHECK(!c.text.empty());
    FUZZ_CHECK(c.kind >= PriceChange::Kind::kWarning && c.kind <= PriceChange::Kind::kMalformed);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kKeys[] = {"dealerdesk", "stravo",   "mailshift",
                                      "webnest",    "nodefarm", "bucketry"};
  static const char* const kNames[] = {"Dealerdesk", "Stravo Vaults", "Mailshift",
                                       "Webnest",    "Nodefarm",      "Bucketry"};
  const size_t which = data[0] % 6;
  const std::vector<std::string> parts =
      Sections(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  const std::string& old_text = parts[0];
  const std::string& new_text = parts[1];
  const std::string name = kNames[which];

  std::vector<PriceChange> changes = ComparePriceList(kKeys[which], name, old_text, new_text);
  CheckChanges(changes, name);
  FUZZ_CHECK(changes.empty() == (old_text == new_text));
  FUZZ_CHECK(ComparePriceList(kKeys[which], name, new_text, new_text).empty());

  if (which == 0) {
    const std::vector<PriceChange> warnings =
        DealerdeskMarginWarnings(name, old_text, new_text, SplitLines(parts[2]));
    CheckChanges(warnings, name);
    for (const PriceChange& w : warnings) FUZZ_CHECK(w.kind == PriceChange::Kind::kWarning);
    changes.insert(changes.begin(), warnings.begin(), warnings.end());
  }

  // The report: a block of lines per list, and a CSV row per change under
  // its titles.
  const std::string text = PriceChangesText(changes);
  FUZZ_CHECK(text.empty() == changes.empty());
  TextGrid back;
  LoadGridFromCsv(back, PriceChangesCsv(changes));
  FUZZ_CHECK(back.ColCount() == 8);
  FUZZ_CHECK(back.RowCount() == static_cast<int>(changes.size()) + 1);
  const std::vector<PriceChange> sorted = SortedForReport(changes);
  for (size_t i = 0; i < sorted.size(); ++i) {
    // A report is opened in a spreadsheet: a formula-like name stands behind a "'".
    FUZZ_CHECK(back.Cell(0, static_cast<int>(i) + 1) == NeutralCell(sorted[i].list));
    FUZZ_CHECK(back.Cell(2, static_cast<int>(i) + 1) == NeutralCell(sorted[i].item));
  }
  return 0;
}
