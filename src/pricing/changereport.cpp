// The report of price changes as a person reads it: sorted, as text and as CSV.
#include <algorithm>

#include "base/csv.h"
#include "base/numbers.h"
#include "base/textgrid.h"
#include "pricing/pricechanges.h"

namespace pricora {

namespace {

// The numeric values of the enumerators are the sort key, so they decide the order of the changes
// within one list.
int Rank(PriceChange::Kind kind) { return static_cast<int>(kind); }

}  // namespace

const char* PriceChangeKindName(PriceChange::Kind kind) {
  switch (kind) {
    case PriceChange::Kind::kWarning:
      return "warning";
    case PriceChange::Kind::kIncrease:
      return "increase";
    case PriceChange::Kind::kDecrease:
      return "decrease";
    case PriceChange::Kind::kAdded:
      return "added";
    case PriceChange::Kind::kRemoved:
      return "removed";
    case PriceChange::Kind::kChanged:
      return "changed";
    case PriceChange::Kind::kMoved:
      return "moved";
    case PriceChange::Kind::kDuplicate:
      return "duplicate";
    case PriceChange::Kind::kMalformed:
      return "malformed";
  }
  // A kind that matches no case above reads as "changed", so the caller never gets a null pointer.
  return "changed";
}

std::vector<PriceChange> SortedForReport(std::vector<PriceChange> changes) {
  // Collects each list name once, in order of first appearance: changes for B, A, B give {B, A},
  // so both B changes come before A's.
  std::vector<std::string> lists;
  for (const PriceChange& c : changes) {
    if (std::find(lists.begin(), lists.end(), c.list) == lists.end()) lists.push_back(c.list);
  }
  auto list_rank = [&lists](const std::string& list) {
    return std::find(lists.begin(), lists.end(), list) - lists.begin();
  };
  // The sort is stable, so changes of the same list and kind keep the order they came in.
  std::stable_sort(changes.begin(), changes.end(), [&](const PriceChange& a, const PriceChange& b) {
    if (a.list != b.list) return list_rank(a.list) < list_rank(b.list);
    return Rank(a.kind) < Rank(b.kind);
  });
  return changes;
}

std::string PriceChangesText(const std::vector<PriceChange>& changes) {
  std::string text;
  std::string list;
  for (const PriceChange& c : SortedForReport(changes)) {
    // The empty-text test gives the first change its heading even when its list name is empty and
    // so equals the initial `list`.
    if (c.list != list || text.empty()) {
      list = c.list;
      text += (text.empty() ? "" : "\n") + list + "\n";
    }
    text += "  " + c.text + "\n";
  }
  return text;
}

std::string PriceChangesCsv(const std::vector<PriceChange>& changes) {
  TextGrid grid;
  grid.columns = {{"List", 0}, {"Kind", 0},    {"Item", 0}, {"Column", 0},
                  {"Old", 0},  {"New", 0},     {"Percent", 0}, {"Text", 0}};
  for (const PriceChange& c : SortedForReport(changes)) {
    // The values must follow the order of the columns above. A change without a percentage leaves
    // that cell empty, which keeps it distinct from a zero.
    grid.AppendRow({c.list, PriceChangeKindName(c.kind), c.item, c.column, c.old_value, c.new_value,
                    c.percent ? FormatFixed1(*c.percent) : "", c.text});
  }
  return ExportGridToCsv(grid);
}

}  // namespace pricora
