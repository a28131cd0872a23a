#include "pricing/pages.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "common/fields.h"
#include "common/numbers.h"
#include "common/textgrid.h"

namespace pricora {

namespace {

// Column sums by the result grids' own rule: cells that do not parse as numbers
// (empty monthly cells, "n/a" prices) add nothing.
std::vector<std::string> ColumnTotals(const TextRows& rows, int first, int count) {
  TextGrid grid;
  for (const auto& row : rows) grid.AppendRow(row);
  std::vector<std::string> totals;
  for (int col = first; col < first + count; ++col) {
    totals.push_back(FloatToStr(SumGridColumn(grid, col)));
  }
  return totals;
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

// Moves `index` up to the smallest size that every ticked item names in field 4
// of its line. A needed size that is not an entry gives -1, which still "moves"
// an empty selection to -1 and leaves any real selection alone.
void ApplySizeFloor(const std::vector<std::string>& lines, const FieldLineIndex& by_name,
                    const std::vector<std::string>& items, const std::vector<bool>& ticks,
                    const std::vector<std::string>& sizes, int& index) {
  const std::unordered_map<std::string_view, int> positions = LastPositions(sizes);
  for (size_t i = 0; i < items.size(); ++i) {
    if (!IsTicked(ticks, i)) continue;
    const int line = by_name.Find(items[i]);
    if (line < 0) continue;
    const auto found = positions.find(FieldView(lines[static_cast<size_t>(line)], 4));
    const int needed = found == positions.end() ? -1 : found->second;
    if (needed >= index) index = needed;
  }
}

// The line of the selected size, looked up by name in field 1; nothing when no
// size is selected or the name has no line.
const std::string* SelectedSizeLine(const std::vector<std::string>& lines,
                                    const FieldLineIndex& by_size,
                                    const std::vector<std::string>& sizes, int index) {
  if (!IsSelected(sizes, index)) return nullptr;
  const int line = by_size.Find(sizes[static_cast<size_t>(index)]);
  return line < 0 ? nullptr : &lines[static_cast<size_t>(line)];
}

// {name, fields first .. first+3 of the line}.
std::vector<std::string> PriceRow(const std::string& name, const std::string& line, int first) {
  std::vector<std::string> row{name};
  for (int f = first; f < first + 4; ++f) row.push_back(GetField(line, f));
  return row;
}

// Rows of ticked add-ons or integrations: name, then fields 5 to 8 of its line.
void AppendItemRows(const std::vector<std::string>& lines, const FieldLineIndex& by_name,
                    const std::vector<std::string>& items, const std::vector<bool>& ticks,
                    TextRows& rows) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (!IsTicked(ticks, i)) continue;
    const int line = by_name.Find(items[i]);
    if (line < 0) continue;
    rows.push_back(PriceRow(items[i], lines[static_cast<size_t>(line)], 5));
  }
}

// "3x Basic", annual price x A, monthly price x A (empty when the monthly field
// holds no number). Throws ConvertError when the annual field does not parse.
std::vector<std::string> PlanRow(const std::string& line, const std::string& name, int accounts) {
  const std::string monthly_field = GetField(line, 3);
  std::string monthly;
  if (IsNumber(monthly_field)) monthly = FloatToStr(StrToFloat(monthly_field) * accounts);
  const std::string annual = FloatToStr(StrToFloat(GetField(line, 2)) * accounts);
  return {std::to_string(accounts) + "x " + name, annual, monthly};
}

}  // namespace

StravoOutcome StravoCalculate(const std::vector<std::string>& lines, const StravoInputs& in) {
  StravoOutcome out;
  out.server_index = in.server_index;
  out.storage_index = in.storage_index;
  // Names are looked up once each through an index of the lines, so a list
  // with thousands of ticked add-ons costs no more than reading it.
  const FieldLineIndex by_size(lines, 1);
  const FieldLineIndex by_name(lines, 2);
  ApplySizeFloor(lines, by_name, in.addons, in.addon_ticked, in.server_sizes, out.server_index);
  ApplySizeFloor(lines, by_name, in.integrations, in.integration_ticked, in.storage_sizes,
                 out.storage_index);

  // With no server or storage size selected there is nothing to look up: the row
  // is left out and its label keeps its caption, as when the name has no line.
  if (const std::string* text =
          SelectedSizeLine(lines, by_size, in.server_sizes, out.server_index)) {
    out.rows.push_back(PriceRow(GetField(*text, 1), *text, 4));
    out.server_label = GetField(*text, 2) + " RAM\r\n" + GetField(*text, 3) + " Disk";
  }
  if (const std::string* text =
          SelectedSizeLine(lines, by_size, in.storage_sizes, out.storage_index)) {
    out.rows.push_back(PriceRow(GetField(*text, 1), *text, 3));
    out.storage_label = GetField(*text, 2);
  }

  AppendItemRows(lines, by_name, in.addons, in.addon_ticked, out.rows);
  AppendItemRows(lines, by_name, in.integrations, in.integration_ticked, out.rows);

  out.totals = ColumnTotals(out.rows, 1, 4);
  return out;
}

PageOutcome MailShiftCalculate(const std::vector<std::string>& lines, int accounts, int megabytes) {
  PageOutcome out;
  if (lines.empty()) {
    out.totals = {"0"};
    return out;
  }
  try {
    const int64_t per_account = StrToInt(GetField(lines[0], 1));
    out.rows.push_back({std::to_string(accounts) + " Accounts",
                        std::to_string(per_account * static_cast<int64_t>(accounts))});

    if (lines.size() < 2) {
      out.error = "The Mailshift price list has no data line";
      return out;
    }
    const int32_t block_mb = StrToInt(GetField(lines[1], 2));
    const double block_price = StrToFloat(GetField(lines[1], 1));
    if (block_mb == 0) {
      out.error = "The Mailshift price list gives a block size of 0";
      return out;
    }
    // The block count is not rounded up: part of a block costs part of its price.
    const double data_cost = (static_cast<double>(megabytes) / block_mb) * block_price;
    out.rows.push_back({std::to_string(megabytes) + " MB", FloatToStr(data_cost)});

    // The total adds the two amounts as shown, parsed back from their cells.
    out.totals = {FloatToStr(StrToFloat(out.rows[0][1]) + StrToFloat(out.rows[1][1]))};
  } catch (const ConvertError& e) {
    out.error = e.what();
  }
  return out;
}

PageOutcome PlanCalculate(const std::vector<std::string>& lines, int plan_line,
                          const std::string& plan_text, const std::string& support_text,
                          int accounts) {
  PageOutcome out;
  if (plan_line < 0 || static_cast<size_t>(plan_line) >= lines.size()) {
    out.totals = {"0", "0"};
    return out;
  }
  try {
    out.rows.push_back(PlanRow(lines[static_cast<size_t>(plan_line)], plan_text, accounts));
    if (!support_text.empty() && support_text != "None") {
      const int line = FindLine(lines, 1, support_text);
      if (line >= 0) {
        out.rows.push_back(PlanRow(lines[static_cast<size_t>(line)], support_text, accounts));
      }
    }
  } catch (const ConvertError& e) {
    out.error = e.what();
    return out;
  }
  out.totals = ColumnTotals(out.rows, 1, 2);
  return out;
}

}  // namespace pricora
