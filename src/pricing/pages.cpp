#include "pricing/pages.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "base/fields.h"
#include "base/numbers.h"
#include "base/textgrid.h"
#include "pricing/pricefiles.h"
#include "pricing/schema.h"

namespace pricora {

const char* const MailShiftResultTitles[2] = {"Services", "Cost"};
const char* const PlanResultTitles[3] = {"Services", "Anual", "Monthly"};

ColumnKind ResultColumnKind(int col) {
  return col == 0 ? ColumnKind::kText : ColumnKind::kMoney;
}

std::vector<std::string> StravoResultTitles() {
  std::vector<std::string> titles = {"Services & Addons"};
  for (const PriceField& price : kStravoSchema.server_size.prices) titles.push_back(price.title);
  return titles;
}

namespace {

// " (webnest.csv, line 3)": where a bad price stands, when the file is known.
std::string Where(const std::string& file, int line) {
  if (file.empty() || line < 0) return "";
  return " (" + file + ", line " + std::to_string(line + 1) + ")";
}

// "\"<text>\" is an invalid float" for a price that cannot stand as an amount.
std::string InvalidFloat(const std::string& text, const std::string& file, int line) {
  return InvalidFloatMessage(text) + Where(file, line);
}

// Column sums by the result grids' own rule: cells that are no numbers (empty
// monthly cells, "n/a" prices) add nothing. A sum beyond the double range is no
// total: the error names the largest price of that column and its line
// (`row_lines` gives each row's line, -1 when unknown), never a silent 0.
// `price_text` gives the price in the file behind a cell. `totals` is set
// only when every column summed; on error it stays as it was.
std::optional<std::string> ColumnTotals(
    const std::vector<RowAmounts>& amounts, const std::vector<int>& row_lines,
    const std::string& file, int first, int count, std::vector<double>& totals,
    const std::function<std::string(size_t row, int col)>& price_text) {
  std::vector<double> sums;
  for (int col = first; col < first + count; ++col) {
    double sum = 0;
    size_t largest = 0;
    double largest_size = -1;
    for (size_t r = 0; r < amounts.size(); ++r) {
      if (static_cast<size_t>(col) >= amounts[r].size()) continue;
      const std::optional<double>& value = amounts[r][static_cast<size_t>(col)];
      if (!value) continue;
      sum += *value;
      if (std::fabs(*value) > largest_size) {
        largest_size = std::fabs(*value);
        largest = r;
      }
    }
    if (!std::isfinite(sum)) {
      const int line = largest < row_lines.size() ? row_lines[largest] : -1;
      return InvalidFloat(price_text(largest, col), file, line);
    }
    sums.push_back(sum);
  }
  totals = std::move(sums);
  return std::nullopt;
}

// The amounts of a row of texts as a file gives them: each cell that is a
// number, read once as the row is made.
RowAmounts AmountsOf(const std::vector<std::string>& row) {
  RowAmounts amounts;
  amounts.reserve(row.size());
  for (const std::string& cell : row) {
    double value = 0;
    amounts.push_back(TryStrToFloat(cell, value) ? std::optional<double>(value) : std::nullopt);
  }
  amounts.front().reset();  // the name
  return amounts;
}

bool IsSelected(const std::vector<std::string>& items, int index) {
  return index >= 0 && static_cast<size_t>(index) < items.size();
}

bool IsTicked(const std::vector<bool>& ticks, size_t i) { return i < ticks.size() && ticks[i]; }

// Last position of each size name among the selector's entries.
std::unordered_map<std::string_view, int> LastPositions(const std::vector<std::string>& sizes) {
  std::unordered_map<std::string_view, int> last;
  for (size_t i = 0; i < sizes.size(); ++i) last[sizes[i]] = static_cast<int>(i);
  return last;
}

// Moves `index` up to the smallest size that every ticked item names in its
// needed-size field. A needed size that is not an entry gives -1, which still "moves"
// an empty selection to -1 and leaves any real selection alone.
// Returns the item whose needed size the selection ended on when it moved up,
// nullptr when it stayed.
const std::string* ApplySizeFloor(const std::vector<std::string>& lines,
                                  const FieldLineIndex& by_name,
                                  const std::vector<std::string>& items,
                                  const std::vector<bool>& ticks,
                                  const std::vector<std::string>& sizes, int& index) {
  const std::unordered_map<std::string_view, int> positions = LastPositions(sizes);
  const std::string* raised_by = nullptr;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!IsTicked(ticks, i)) continue;
    const int line = by_name.Find(items[i]);
    if (line < 0) continue;
    const auto found = positions.find(
        FieldView(lines[static_cast<size_t>(line)], kStravoSchema.needed_size_field));
    const int needed = found == positions.end() ? -1 : found->second;
    if (needed > index) raised_by = &items[i];
    if (needed >= index) index = needed;
  }
  return raised_by;
}

// "Server size raised from S2 to S3: Private Network needs S3".
std::string RaisedText(const char* what, const std::vector<std::string>& sizes, int from, int to,
                       const std::string& item) {
  const std::string old_size =
      from >= 0 && static_cast<size_t>(from) < sizes.size() ? sizes[static_cast<size_t>(from)] : "none";
  const std::string& new_size = sizes[static_cast<size_t>(to)];
  return std::string(what) + " raised from " + old_size + " to " + new_size + ": " + item +
         " needs " + new_size;
}

// The line of the selected size, looked up by name; nothing when no size is
// selected or the name has no line.
const std::string* SelectedSizeLine(const std::vector<std::string>& lines,
                                    const FieldLineIndex& by_size,
                                    const std::vector<std::string>& sizes, int index) {
  if (!IsSelected(sizes, index)) return nullptr;
  const int line = by_size.Find(sizes[static_cast<size_t>(index)]);
  return line < 0 ? nullptr : &lines[static_cast<size_t>(line)];
}

// {name, the record's prices as the file has them}.
std::vector<std::string> PriceRow(const std::string& name, const std::string& line,
                                  const RecordKind& kind) {
  std::vector<std::string> row{name};
  for (const PriceField& price : kind.prices) row.push_back(GetField(line, price.field));
  return row;
}

// Rows of ticked add-ons or integrations: the name, then the record's prices.
void AppendItemRows(const std::vector<std::string>& lines, const FieldLineIndex& by_name,
                    const RecordKind& kind, const std::vector<std::string>& items,
                    const std::vector<bool>& ticks, PageOutcome& out,
                    std::vector<int>& row_lines) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (!IsTicked(ticks, i)) continue;
    const int line = by_name.Find(items[i]);
    if (line < 0) continue;
    out.rows.push_back(PriceRow(items[i], lines[static_cast<size_t>(line)], kind));
    out.amounts.push_back(AmountsOf(out.rows.back()));
    row_lines.push_back(line);
  }
}

// "3x Basic", annual price x A, monthly price x A (empty when the monthly field
// holds no number), and the amounts the two cells show. Throws ConvertError
// when the annual field does not parse, or when either amount lies beyond the
// double range.
void AppendPlanRow(const std::string& line_text, int line, const std::string& name, int accounts,
                   const std::string& file, PageOutcome& out) {
  const std::string monthly_field = GetField(line_text, kPlanPrices[kPlanMonthly].field);
  std::optional<double> monthly;
  double monthly_price = 0;
  if (TryStrToFloat(monthly_field, monthly_price)) {
    const double amount = monthly_price * accounts;
    if (!std::isfinite(amount)) throw ConvertError(InvalidFloat(monthly_field, file, line));
    monthly = AsShown(amount);
  }
  const std::string annual_field = GetField(line_text, kPlanPrices[kPlanAnnual].field);
  double annual_price = 0;
  if (!TryStrToFloat(annual_field, annual_price)) {
    throw ConvertError(InvalidFloat(annual_field, file, line));
  }
  const double annual = annual_price * accounts;
  if (!std::isfinite(annual)) throw ConvertError(InvalidFloat(annual_field, file, line));
  // The texts are made from the amounts here, and nowhere read back.
  out.rows.push_back({std::to_string(accounts) + "x " + name, FloatToStr(annual),
                      monthly ? FloatToStr(*monthly) : std::string()});
  out.amounts.push_back({std::nullopt, AsShown(annual), monthly});
}

}  // namespace

int SizeEntry(const std::vector<std::string>& sizes, const std::string& name) {
  return ComboIndexOf(sizes, name);
}

std::vector<bool> TickByName(const std::vector<std::string>& entries,
                             const std::vector<std::string>& wanted,
                             std::vector<std::string>* missing) {
  std::vector<bool> ticked(entries.size(), false);
  for (const std::string& name : wanted) {
    bool found = false;
    for (size_t i = 0; i < entries.size() && !found; ++i) {
      if (!ticked[i] && entries[i] == name) ticked[i] = found = true;
    }
    if (!found && missing != nullptr) missing->push_back(name);
  }
  return ticked;
}

StravoInputs StravoInputsFor(const std::vector<std::string>& lines) {
  StravoChoices choices = ParseStravoChoices(lines);
  StravoInputs in;
  in.server_sizes = std::move(choices.server_sizes);
  in.storage_sizes = std::move(choices.storage_sizes);
  in.addons = std::move(choices.addons);
  in.integrations = std::move(choices.integrations);
  return in;
}

StravoOutcome StravoCalculate(const std::vector<std::string>& lines, const StravoInputs& in,
                              const std::string& file) {
  StravoOutcome out;
  out.server_index = in.server_index;
  out.storage_index = in.storage_index;
  const StravoSchema& s = kStravoSchema;
  // Sizes are found by one name field, and add-ons and integrations by another.
  static_assert(kStravoSchema.server_size.name_field == kStravoSchema.storage_size.name_field);
  static_assert(kStravoSchema.addon.name_field == kStravoSchema.integration.name_field);
  // Names are looked up once each through an index of the lines, so a list
  // with thousands of ticked add-ons costs no more than reading it.
  const FieldLineIndex by_size(lines, s.server_size.name_field);
  const FieldLineIndex by_name(lines, s.addon.name_field);
  // A selection the floors move is told, so that a price never climbs unseen.
  if (const std::string* item = ApplySizeFloor(lines, by_name, in.addons, in.addon_ticked,
                                               in.server_sizes, out.server_index)) {
    out.notices.push_back(
        RaisedText("Server size", in.server_sizes, in.server_index, out.server_index, *item));
  }
  if (const std::string* item = ApplySizeFloor(lines, by_name, in.integrations,
                                               in.integration_ticked, in.storage_sizes,
                                               out.storage_index)) {
    out.notices.push_back(
        RaisedText("Storage size", in.storage_sizes, in.storage_index, out.storage_index, *item));
  }

  std::vector<int> row_lines;
  auto line_of = [&lines](const std::string* text) {
    return static_cast<int>(text - lines.data());
  };
  // With no server or storage size selected there is nothing to look up: the row
  // is left out and its label keeps its caption, as when the name has no line.
  if (const std::string* text =
          SelectedSizeLine(lines, by_size, in.server_sizes, out.server_index)) {
    out.rows.push_back(PriceRow(GetField(*text, s.server_size.name_field), *text, s.server_size));
    out.amounts.push_back(AmountsOf(out.rows.back()));
    row_lines.push_back(line_of(text));
    out.server_label = GetField(*text, s.server_ram_field) + " RAM\r\n" +
                       GetField(*text, s.server_disk_field) + " Disk";
  }
  if (const std::string* text =
          SelectedSizeLine(lines, by_size, in.storage_sizes, out.storage_index)) {
    out.rows.push_back(PriceRow(GetField(*text, s.storage_size.name_field), *text, s.storage_size));
    out.amounts.push_back(AmountsOf(out.rows.back()));
    row_lines.push_back(line_of(text));
    out.storage_label = GetField(*text, s.storage_capacity_field);
  }

  AppendItemRows(lines, by_name, s.addon, in.addons, in.addon_ticked, out, row_lines);
  AppendItemRows(lines, by_name, s.integration, in.integrations, in.integration_ticked, out,
                 row_lines);

  out.error = ColumnTotals(
      out.amounts, row_lines, file, 1, static_cast<int>(s.server_size.prices.size()), out.totals,
      [&out](size_t row, int col) { return out.rows[row][static_cast<size_t>(col)]; });
  return out;
}

PageOutcome MailShiftCalculate(const std::vector<std::string>& lines, int accounts, int megabytes,
                               const std::string& file) {
  PageOutcome out;
  if (lines.empty()) {
    out.totals = {0};
    return out;
  }
  const MailShiftSchema& s = kMailShiftSchema;
  // The data line's prices stand on one line, read after the accounts line.
  static_assert(kMailShiftSchema.block_price.line == kMailShiftSchema.block_size.line);
  static_assert(kMailShiftSchema.account_price.line < kMailShiftSchema.block_price.line);
  auto field = [&lines](const PricePlace& place) {
    return GetField(lines[static_cast<size_t>(place.line)], place.field);
  };
  int line = s.account_price.line;
  try {
    const int64_t per_account = StrToInt(field(s.account_price));
    const int64_t accounts_cost = per_account * static_cast<int64_t>(accounts);
    out.rows.push_back({std::to_string(accounts) + " Accounts", std::to_string(accounts_cost)});
    out.amounts.push_back({std::nullopt, static_cast<double>(accounts_cost)});

    if (lines.size() <= static_cast<size_t>(s.block_price.line)) {
      out.error = "The Mailshift price list has no data line";
      return out;
    }
    line = s.block_price.line;
    const int32_t block_mb = StrToInt(field(s.block_size));
    const std::string price_text = field(s.block_price);
    const double block_price = StrToFloat(price_text);
    if (block_mb == 0) {
      out.error = "The Mailshift price list gives a block size of 0";
      return out;
    }
    // The block count is not rounded up: part of a block costs part of its price.
    const double data_cost = (static_cast<double>(megabytes) / block_mb) * block_price;
    const double total = static_cast<double>(per_account) * accounts + data_cost;
    if (!std::isfinite(data_cost) || !std::isfinite(total)) {
      out.error = InvalidFloat(price_text, file, line);
      return out;
    }
    out.rows.push_back({std::to_string(megabytes) + " MB", FloatToStr(data_cost)});
    out.amounts.push_back({std::nullopt, AsShown(data_cost)});

    // The total adds the two amounts as shown.
    out.totals = {*out.amounts[0][1] + *out.amounts[1][1]};
  } catch (const ConvertError& e) {
    out.error = e.what() + Where(file, line);
  }
  return out;
}

PageOutcome PlanCalculate(const std::vector<std::string>& lines, int plan_line,
                          const std::string& plan_text, const std::string& support_text,
                          int accounts, const std::string& file) {
  PageOutcome out;
  if (plan_line < 0 || static_cast<size_t>(plan_line) >= lines.size()) {
    out.totals = {0, 0};
    return out;
  }
  std::vector<int> row_lines;
  try {
    AppendPlanRow(lines[static_cast<size_t>(plan_line)], plan_line, plan_text, accounts, file,
                  out);
    row_lines.push_back(plan_line);
    if (!support_text.empty() && support_text != "None") {
      const int line = FindLine(lines, kPlanNameField, support_text);
      if (line >= 0) {
        AppendPlanRow(lines[static_cast<size_t>(line)], line, support_text, accounts, file, out);
        row_lines.push_back(line);
      }
    }
  } catch (const ConvertError& e) {
    out.error = e.what();
    return out;
  }
  // The cells hold price x accounts; the message names the price itself.
  const int columns = static_cast<int>(std::size(kPlanPrices));
  out.error =
      ColumnTotals(out.amounts, row_lines, file, 1, columns, out.totals, [&](size_t row, int col) {
        // Column 1 is the annual amount, column 2 the monthly one.
        return GetField(lines[static_cast<size_t>(row_lines[row])],
                        kPlanPrices[static_cast<size_t>(col - 1)].field);
      });
  return out;
}

}  // namespace pricora
