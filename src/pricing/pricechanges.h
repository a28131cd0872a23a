#pragma once
// What a fetch changed: the old and new text of one price list compared the
// way the pages read it, and, for the Dealerdesk list, what the change does to
// the reseller's own sell prices. Pure functions: they read nothing from disk
// and never change a file.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pricora {

// The most entries ComparePriceList, or DealerdeskMarginWarnings, gives for
// one list: far more than a reseller reads, and few enough that a damaged list
// of 16 MB cannot flood the report window with millions of rows. When there
// were more, the last of them says how many were left out ("4001 more changes
// are not listed", of the kind of that call's own entries).
inline constexpr size_t kMaxChangesPerList = 1000;

struct PriceChange {
  // In the order a report shows them within one list.
  enum class Kind {
    kWarning,    // the reseller must look: a sell price on another plan, a loss
    kIncrease,   // a price went up
    kDecrease,   // a price went down
    kAdded,      // a plan or record is new
    kRemoved,    // a plan or record is gone
    kChanged,    // a text changed, or a price is no number any more
    kMoved,      // a plan stands at another position
    kDuplicate,  // a name stands twice; the first one is used
    kMalformed,  // a line the pages cannot read
  };
  std::string list;  // the list's display name: "Dealerdesk", "Stravo Vaults"
  Kind kind = Kind::kChanged;
  std::string item;    // the plan or record: "Shared Pro", "addon Daily Backup"
  std::string column;  // the price column: "Month (Cost)", "Annual"; may be empty
  std::string old_value;
  std::string new_value;
  std::optional<double> percent;  // for numbers: the change in percent of the old value
  std::string text;               // the change in one sentence, as the report shows it
};

// Short name of a kind, for a CSV export: "warning", "increase", ...
const char* PriceChangeKindName(PriceChange::Kind kind);

// Compares two versions of one catalogue list. `key` is its file key
// ("dealerdesk", "stravo", "mailshift", "webnest", "nodefarm", or one of the
// lists nothing loads) and `name` its display name.
// - dealerdesk: a CSV table whose rows are matched by plan title; every cell
//   that changed, old -> new, with the percent where both are numbers; plans
//   added, removed and moved to another position.
// - stravo, webnest, nodefarm: records matched by kind and name (the fields
//   the pages look them up by); records added and removed, and changed prices.
// - mailshift: its two positional prices and the block size.
// - any other list: whether it changed, with both line counts.
// Lines the pages cannot use (a known kind with a price that is no number, a
// CSV row of another width) are reported as malformed, never a crash; a name
// that stands twice as a duplicate. Nothing changed gives an empty list; a
// list of many changes gives at most kMaxChangesPerList entries.
std::vector<PriceChange> ComparePriceList(const std::string& key, const std::string& name,
                                          const std::string& old_text, const std::string& new_text);

// What a new Dealerdesk list does to the user's own sell prices (the lines of
// userdata.csv, which are tied to row positions), with those prices laid over
// both lists as the loader lays them:
// - first, every plan that now carries a saved sell price that was saved for
//   another plan (plans added, removed or reordered above it);
// - then every plan whose profit per database (the page's "Profit" at 1
//   client and 1 database) fell, and every plan whose profit is negative now.
// All are kWarning, at most kMaxChangesPerList of them. Empty when the user
// has no userdata.csv lines.
std::vector<PriceChange> DealerdeskMarginWarnings(const std::string& name,
                                                  const std::string& old_text,
                                                  const std::string& new_text,
                                                  const std::vector<std::string>& userdata);

// Everything a report says of catalogue list `index` going from `old_text` to
// `new_text`: for the Dealerdesk list, when its text changed, what that does
// to the user's sell prices (DealerdeskMarginWarnings) first, then
// ComparePriceList. The one rule of the report after a fetch and of
// `pricora-cli changes`: an unchanged list warns of nothing, what it did to
// the sell prices was told when it came.
std::vector<PriceChange> ListChanges(int index, const std::string& old_text,
                                     const std::string& new_text,
                                     const std::vector<std::string>& userdata);

// The report as plain text, grouped per list in the order given, warnings
// first within each list, then increases, decreases, added and removed.
std::string PriceChangesText(const std::vector<PriceChange>& changes);
// The same order, one CSV row per change: list, kind, item, column, old, new, percent.
std::string PriceChangesCsv(const std::vector<PriceChange>& changes);
// Stable order for display: per list in first-seen order, then by kind.
std::vector<PriceChange> SortedForReport(std::vector<PriceChange> changes);

}  // namespace pricora
