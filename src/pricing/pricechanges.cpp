#include "pricing/pricechanges.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "base/csv.h"
#include "base/fields.h"
#include "base/numbers.h"
#include "base/textgrid.h"
#include "pricing/dealerdesk.h"
#include "pricing/pricefiles.h"
#include "pricing/schema.h"

namespace pricora {

namespace {

using Kind = PriceChange::Kind;

std::string Quoted(std::string_view text) { return "\"" + QuoteForMessage(text) + "\""; }

std::string PercentText(double percent) {
  const std::string shown = FormatFixed1(percent);
  return (percent >= 0 ? "+" : "") + shown + " %";
}

// One compared price: an increase, a decrease, a text change, or a number
// that became something the pages cannot read.
// `may_be_text`: a price the pages allow to be text (a plan's monthly price),
// whose text is a change, not a fault.
// `before` and `after`: the numbers the two values are, where they are numbers.
PriceChange Difference(const std::string& list, const std::string& item,
                       const std::string& column, const std::string& old_value,
                       const std::string& new_value, std::optional<double> before_number,
                       std::optional<double> after_number, bool may_be_text) {
  PriceChange change;
  change.list = list;
  change.item = item;
  change.column = column;
  change.old_value = old_value;
  change.new_value = new_value;
  const std::string where = item + (column.empty() ? "" : ", " + column);
  const bool old_number = before_number.has_value();
  const bool new_number = after_number.has_value();
  const double before = before_number.value_or(0);
  const double after = after_number.value_or(0);
  if (old_number && new_number) {
    change.kind = after > before   ? Kind::kIncrease
                  : after < before ? Kind::kDecrease
                                   : Kind::kChanged;
    change.text = where + ": " + old_value + " \u2192 " + new_value;
    if (before != 0) {
      change.percent = (after - before) / std::fabs(before) * 100;
      change.text += " (" + PercentText(*change.percent) + ")";
    }
  } else if (old_number && !may_be_text) {
    change.kind = Kind::kMalformed;
    change.text = where + ": " + Quoted(new_value) + " is no number (was " + old_value + ")";
  } else {
    change.kind = Kind::kChanged;
    change.text = where + ": " + Quoted(old_value) + " \u2192 " + Quoted(new_value);
  }
  return change;
}

// The number a price text of a list is, if it is one.
std::optional<double> NumberIn(const std::string& text) {
  double value = 0;
  return TryStrToFloat(text, value) ? std::optional<double>(value) : std::nullopt;
}

// Two prices as the lists write them.
PriceChange PriceDifference(const std::string& list, const std::string& item,
                            const std::string& column, const std::string& old_value,
                            const std::string& new_value, bool may_be_text = false) {
  return Difference(list, item, column, old_value, new_value, NumberIn(old_value),
                    NumberIn(new_value), may_be_text);
}

// Two amounts the program worked out (a plan's profit), shown with one decimal.
PriceChange AmountDifference(const std::string& list, const std::string& item,
                             const std::string& column, double before, double after) {
  return Difference(list, item, column, FormatFixed1(before), FormatFixed1(after), before, after,
                    false);
}

PriceChange Simple(const std::string& list, Kind kind, const std::string& item,
                   const std::string& text) {
  PriceChange change;
  change.list = list;
  change.kind = kind;
  change.item = item;
  change.text = text;
  return change;
}

// The changes of one list as they are found, held to kMaxChangesPerList:
// past that they are only counted, so a damaged list costs no more memory
// than a sane one, and the last entry kept says how many were left out.
class ChangeList {
 public:
  void push_back(PriceChange change) {
    if (changes_.size() < kMaxChangesPerList) changes_.push_back(std::move(change));
    ++found_;
  }
  bool empty() const { return found_ == 0; }
  std::vector<PriceChange> Take(const std::string& list, Kind kind) {
    if (found_ > changes_.size()) {
      changes_.resize(kMaxChangesPerList - 1);
      const size_t more = found_ - changes_.size();
      changes_.push_back(Simple(list, kind, "",
                                std::to_string(more) + " more " +
                                    (kind == Kind::kWarning ? "warnings" : "changes") +
                                    " are not listed"));
    }
    return std::move(changes_);
  }

 private:
  std::vector<PriceChange> changes_;
  size_t found_ = 0;
};

// ---- The Dealerdesk table ----

TextGrid ReadTable(const std::string& text) {
  TextGrid grid;
  grid.fixed_cols = 1;
  LoadGridFromCsv(grid, text);
  return grid;
}

// Plan title -> first row holding it.
std::map<std::string, int> RowsByTitle(const TextGrid& grid) {
  std::map<std::string, int> rows;
  for (int r = 1; r < grid.RowCount(); ++r) rows.emplace(grid.Cell(0, r), r);
  return rows;
}

void CompareTables(const std::string& list, const std::string& old_text,
                   const std::string& new_text, ChangeList& out) {
  const TextGrid before = ReadTable(old_text);
  const TextGrid after = ReadTable(new_text);
  const std::map<std::string, int> old_rows = RowsByTitle(before);
  const std::map<std::string, int> new_rows = RowsByTitle(after);

  // Columns by title, as the page finds them (case and spaces aside).
  const ColumnsByTitle old_columns(before), new_columns(after);
  std::vector<std::pair<std::string, std::pair<int, int>>> common_columns;
  for (size_t c = 0; c < after.columns.size(); ++c) {
    const std::string& title = after.columns[c].title;
    const int old_col = old_columns.Find(title);
    if (old_col < 0) {
      out.push_back(Simple(list, Kind::kChanged, "", "The column " + Quoted(title) + " is new"));
    } else if (new_columns.Find(title) == after.fixed_cols + static_cast<int>(c)) {
      common_columns.push_back({title, {old_col, after.fixed_cols + static_cast<int>(c)}});
    }
  }
  for (const GridColumn& column : before.columns) {
    if (new_columns.Find(column.title) < 0) {
      out.push_back(
          Simple(list, Kind::kChanged, "", "The column " + Quoted(column.title) + " is gone"));
    }
  }

  // The price columns a new plan is computed from, where the new list has them.
  std::vector<std::pair<const char*, int>> input_columns;
  for (const char* input : DealerDeskInputTitles) {
    const int col = GridColumnByTitle(after, input);
    if (col >= 0) input_columns.push_back({input, col});
  }

  std::set<std::string> seen;
  for (int r = 1; r < after.RowCount(); ++r) {
    const std::string title(after.Cell(0, r));
    if (!seen.insert(title).second) {
      out.push_back(Simple(list, Kind::kDuplicate, title,
                           title + " stands twice; row " + std::to_string(new_rows.at(title)) +
                               " is the one priced"));
      continue;
    }
    auto found = old_rows.find(title);
    if (found == old_rows.end()) {
      out.push_back(Simple(list, Kind::kAdded, title, title + " is new"));
      // A new plan whose prices the page cannot read would stop its calculation.
      for (const auto& [input, col] : input_columns) {
        const std::string_view cell = after.Cell(col, r);
        double ignored = 0;
        if (!TryStrToFloat(cell, ignored)) {
          out.push_back(Simple(list, Kind::kMalformed, title,
                               title + ", " + input + ": " + Quoted(cell) + " is no number"));
        }
      }
      continue;
    }
    const int old_r = found->second;
    for (const auto& [column, cols] : common_columns) {
      const std::string_view was = before.Cell(cols.first, old_r);
      const std::string_view now = after.Cell(cols.second, r);
      if (was != now) {
        out.push_back(PriceDifference(list, title, column, std::string(was), std::string(now)));
      }
    }
  }
  // A plan has moved when its place among the plans both lists share changed:
  // plans added or removed above it shift it without moving it.
  std::vector<std::string> old_order, new_order;
  for (int r = 1; r < before.RowCount(); ++r) {
    const std::string title(before.Cell(0, r));
    if (new_rows.count(title) > 0 && old_rows.at(title) == r) old_order.push_back(title);
  }
  for (int r = 1; r < after.RowCount(); ++r) {
    const std::string title(after.Cell(0, r));
    if (old_rows.count(title) > 0 && new_rows.at(title) == r) new_order.push_back(title);
  }
  std::map<std::string, size_t> old_place;
  for (size_t i = 0; i < old_order.size(); ++i) old_place.emplace(old_order[i], i);
  for (size_t i = 0; i < new_order.size(); ++i) {
    const std::string& title = new_order[i];
    if (old_place.at(title) == i) continue;
    const int old_r = old_rows.at(title);
    const int new_r = new_rows.at(title);
    PriceChange moved = Simple(
        list, Kind::kMoved, title,
        title + " moved from row " + std::to_string(old_r) + " to row " + std::to_string(new_r));
    moved.old_value = std::to_string(old_r);
    moved.new_value = std::to_string(new_r);
    out.push_back(moved);
  }
  for (int r = 1; r < before.RowCount(); ++r) {
    const std::string title(before.Cell(0, r));
    if (new_rows.count(title) == 0 && old_rows.at(title) == r) {
      out.push_back(Simple(list, Kind::kRemoved, title, title + " is gone"));
    }
  }
}

// ---- Record files ----

struct Record {
  const RecordKind* kind;
  std::string name;
  const std::string* line;
  int line_number;  // from 1
};

// Records of known kinds, the first of a kind and name winning as in the
// pages' look-ups; `duplicates` and `unknown` collect the rest.
std::map<std::pair<std::string, std::string>, Record> ReadRecords(
    const std::vector<std::string>& lines, const std::vector<RecordKind>& kinds,
    std::vector<Record>* duplicates, std::vector<int>* unknown) {
  std::map<std::pair<std::string, std::string>, Record> records;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string kind = GetField(lines[i], 0);
    auto k = std::find_if(kinds.begin(), kinds.end(),
                          [&kind](const RecordKind& rk) { return kind == rk.kind; });
    if (k == kinds.end()) {
      if (!lines[i].empty() && unknown != nullptr) unknown->push_back(static_cast<int>(i) + 1);
      continue;
    }
    Record record{&*k, GetField(lines[i], k->name_field), &lines[i], static_cast<int>(i) + 1};
    auto [it, inserted] = records.emplace(std::make_pair(kind, record.name), record);
    if (!inserted && duplicates != nullptr) duplicates->push_back(record);
  }
  return records;
}

void CompareRecords(const std::string& key, const std::string& list, const std::string& old_text,
                    const std::string& new_text, ChangeList& out) {
  const std::vector<RecordKind> kinds = RecordKindsOf(key);
  const std::vector<std::string> old_lines = SplitLines(old_text);
  const std::vector<std::string> new_lines = SplitLines(new_text);
  std::vector<Record> duplicates;
  std::vector<int> new_unknown;
  const auto before = ReadRecords(old_lines, kinds, nullptr, nullptr);
  const auto after = ReadRecords(new_lines, kinds, &duplicates, &new_unknown);

  std::set<std::string> old_other(old_lines.begin(), old_lines.end());
  for (int n : new_unknown) {
    const std::string& line = new_lines[static_cast<size_t>(n - 1)];
    if (old_other.count(line) == 0) {
      PriceChange bad = Simple(list, Kind::kMalformed, "",
                               "Line " + std::to_string(n) + " is no price record: " + Quoted(line));
      bad.new_value = line;
      out.push_back(bad);
    }
  }
  // Records are named as the pages name them, not by their kinds in the file.
  auto item_of = [&kinds](const std::string& kind, const std::string& name) {
    for (const RecordKind& k : kinds) {
      if (kind == k.kind) return std::string(k.caption) + " " + name;
    }
    return kind + " " + name;
  };
  for (const Record& d : duplicates) {
    const std::string item = item_of(d.kind->kind, d.name);
    out.push_back(
        Simple(list, Kind::kDuplicate, item,
               item + " stands twice; line " + std::to_string(d.line_number) + " is not used"));
  }
  for (const auto& [id, record] : after) {
    const std::string item = item_of(id.first, id.second);
    auto found = before.find(id);
    if (found == before.end()) {
      out.push_back(Simple(list, Kind::kAdded, item, item + " is new"));
    }
    for (const PriceField& price : record.kind->prices) {
      const std::string now = GetField(*record.line, price.field);
      double ignored = 0;
      if (found == before.end()) {
        if (!price.may_be_text && !TryStrToFloat(now, ignored)) {
          out.push_back(Simple(list, Kind::kMalformed, item,
                               item + ", " + price.title + ": " + Quoted(now) +
                                   " is no number (line " + std::to_string(record.line_number) +
                                   ")"));
        }
        continue;
      }
      const std::string was = GetField(*found->second.line, price.field);
      if (was == now) continue;
      out.push_back(PriceDifference(list, item, price.title, was, now, price.may_be_text));
    }
  }
  for (const auto& [id, record] : before) {
    if (after.count(id) == 0) {
      const std::string item = item_of(id.first, id.second);
      out.push_back(Simple(list, Kind::kRemoved, item, item + " is gone"));
    }
  }
}

// ---- Mailshift: two positional lines ----

void CompareMailshift(const std::string& list, const std::string& old_text,
                      const std::string& new_text, ChangeList& out) {
  const std::vector<std::string> before = SplitLines(old_text);
  const std::vector<std::string> after = SplitLines(new_text);
  const MailShiftSchema& s = kMailShiftSchema;
  const PricePlace places[] = {s.account_price, s.block_price, s.block_size};
  auto field = [](const std::vector<std::string>& lines, const PricePlace& p) {
    const auto line = static_cast<size_t>(p.line);
    return line < lines.size() ? GetField(lines[line], p.field) : "";
  };
  std::set<int> missing;
  for (const PricePlace& p : places) {
    if (static_cast<size_t>(p.line) >= after.size()) {
      if (!missing.insert(p.line).second) continue;
      out.push_back(
          Simple(list, Kind::kMalformed, p.item,
                 std::string(p.item) + ": line " + std::to_string(p.line + 1) + " is missing"));
      continue;
    }
    const std::string was = field(before, p);
    const std::string now = field(after, p);
    if (was != now) out.push_back(PriceDifference(list, p.item, p.title, was, now));
  }
}

}  // namespace

std::vector<PriceChange> ComparePriceList(const std::string& key, const std::string& name,
                                          const std::string& old_text,
                                          const std::string& new_text) {
  if (old_text == new_text) return {};
  ChangeList out;
  if (key == PriceListKeys[kDealerDeskList]) {
    CompareTables(name, old_text, new_text, out);
  } else if (key == PriceListKeys[kMailShiftList]) {
    CompareMailshift(name, old_text, new_text, out);
  } else if (!RecordKindsOf(key).empty()) {
    CompareRecords(key, name, old_text, new_text, out);
  } else {
    const size_t before = SplitLines(old_text).size();
    const size_t after = SplitLines(new_text).size();
    PriceChange changed = Simple(
        name, Kind::kChanged, "",
        "Changed: " + std::to_string(before) + " lines before, " + std::to_string(after) + " now");
    changed.column = "Lines";
    changed.old_value = std::to_string(before);
    changed.new_value = std::to_string(after);
    out.push_back(changed);
  }
  // A change of line ends or spacing only: still say that the list changed.
  if (out.empty()) out.push_back(Simple(name, Kind::kChanged, "", "Changed, no price moved"));
  return out.Take(name, Kind::kChanged);
}

std::vector<PriceChange> DealerdeskMarginWarnings(const std::string& name,
                                                  const std::string& old_text,
                                                  const std::string& new_text,
                                                  const std::vector<std::string>& userdata) {
  if (userdata.empty()) return {};
  ChangeList out;
  TextGrid before = ReadTable(old_text);
  TextGrid after = ReadTable(new_text);

  // Sell prices sit on row positions: row r of the new list takes line r.
  const int rows = std::min(after.RowCount(), static_cast<int>(userdata.size()));
  for (int r = 1; r < rows; ++r) {
    // The two sell prices, month and months, in the fields userdata.csv keeps them.
    const std::string month = GetField(userdata[static_cast<size_t>(r)], 0);
    const std::string months = GetField(userdata[static_cast<size_t>(r)], 1);
    if (month.empty() && months.empty()) continue;
    const std::string now(after.Cell(0, r));
    const std::string was(before.Cell(0, r));  // empty beyond the old list's rows
    if (now == was) continue;
    // The prices are named by their columns, as the price table shows them.
    const std::string prices = std::string(DealerDeskInputTitles[kUserDataInputs[0]]) + " " +
                               month + ", " + DealerDeskInputTitles[kUserDataInputs[1]] + " " +
                               months;
    const std::string saved_for = was.empty() ? "row " + std::to_string(r) : was;
    PriceChange w =
        Simple(name, Kind::kWarning, now, now + " now carries " + prices + " saved for " + saved_for);
    w.column = "Saved for";
    w.old_value = saved_for;
    w.new_value = now;
    out.push_back(w);
  }

  ApplyUserData(before, userdata);
  ApplyUserData(after, userdata);
  // Each plan is priced on its own: the page's calculation stops at the first
  // price it cannot read, and a plan below an unreadable one still needs its
  // warning. A plan that cannot be priced has no profit to compare.
  auto profits = [](const TextGrid& prices) {
    std::map<std::string, double> by_title;
    TextGrid one;
    one.fixed_cols = prices.fixed_cols;
    one.columns = prices.columns;
    one.SetRowCount(1);
    for (int c = 0; c < prices.ColCount(); ++c) one.SetCell(c, 0, prices.Cell(c, 0));
    for (int r = 1; r < prices.RowCount(); ++r) {
      one.SetRowCount(1);
      one.AppendRow(prices.RowCells(r));
      const DealerDeskRow row = DealerDeskRowFigures(one, 1, 1, 1);
      if (row.figures) by_title.emplace(prices.Cell(0, r), ShownProfit(*row.figures));
    }
    return by_title;
  };
  const std::map<std::string, double> old_profit = profits(before);
  const std::map<std::string, double> new_profit = profits(after);
  for (int r = 1; r < after.RowCount(); ++r) {
    const std::string title(after.Cell(0, r));
    auto now = new_profit.find(title);
    if (now == new_profit.end()) continue;
    auto was = old_profit.find(title);
    if (was != old_profit.end() && now->second < was->second) {
      PriceChange w = AmountDifference(name, title, "Profit", was->second, now->second);
      w.kind = Kind::kWarning;
      w.text = title + ": the profit per database fell from " + w.old_value + " to " + w.new_value;
      out.push_back(w);
    }
    // A loss that was there before and did not deepen is old news: warned
    // on every fetch it would drown the warnings that are new.
    const bool new_loss =
        was == old_profit.end() || was->second >= 0 || now->second < was->second;
    if (now->second < 0 && new_loss) {
      PriceChange w =
          Simple(name, Kind::kWarning, title,
                 title + " loses money: the profit per database is " + FormatFixed1(now->second));
      w.column = "Profit";
      if (was != old_profit.end()) w.old_value = FormatFixed1(was->second);
      w.new_value = FormatFixed1(now->second);
      out.push_back(w);
    }
  }
  return out.Take(name, Kind::kWarning);
}

std::vector<PriceChange> ListChanges(int index, const std::string& old_text,
                                     const std::string& new_text,
                                     const std::vector<std::string>& userdata) {
  const std::string name = PriceListNames[static_cast<size_t>(index)];
  std::vector<PriceChange> changes;
  // The user's own prices come first: they go wrong without the user doing anything.
  if (index == kDealerDeskList && old_text != new_text) {
    changes = DealerdeskMarginWarnings(name, old_text, new_text, userdata);
  }
  for (PriceChange& c :
       ComparePriceList(PriceListKeys[static_cast<size_t>(index)], name, old_text, new_text)) {
    changes.push_back(std::move(c));
  }
  return changes;
}

}  // namespace pricora
