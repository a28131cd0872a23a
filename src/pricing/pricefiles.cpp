/*
 * Turns price file lines into selector choices, and moves sell prices between userdata lines and
 * the price grid. Both parsers match field 0 against the schema's record kinds and pass over other
 * lines. The grid functions find columns by title, so column order in the CSV is free, but they
 * pair userdata lines with rows purely by position. LoadPriceTable fills the grid before laying
 * the sell prices over it.
 */
#include "pricing/pricefiles.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/csv.h"
#include "base/fields.h"

namespace pricora {

namespace {

// The title of the price-table column that field `field` of a userdata.csv line fills.
const char* UserDataTitle(int field) {
  return DealerDeskInputTitles[kUserDataInputs[static_cast<size_t>(field)]];
}

}  // namespace

StravoChoices ParseStravoChoices(const std::vector<std::string>& lines) {
  const StravoSchema& s = kStravoSchema;
  StravoChoices choices;
  const std::pair<const RecordKind*, std::vector<std::string>*> kinds[] = {
      {&s.server_size, &choices.server_sizes},
      {&s.storage_size, &choices.storage_sizes},
      {&s.addon, &choices.addons},
      {&s.integration, &choices.integrations}};
  for (const std::string& line : lines) {
    const std::string kind = GetField(line, 0);
    for (const auto& [record, names] : kinds) {
      // The kind picks the name field too: "addon,-,Backup" yields field 2, "Backup", while a
      // "serversize" line yields field 1. Repeated names are kept, in file order.
      if (kind != record->kind) continue;
      names->push_back(GetField(line, record->name_field));
      break;
    }
  }
  return choices;
}

PlanChoices ParsePlanChoices(const std::vector<std::string>& lines, const PlanSchema& file) {
  PlanChoices choices;
  choices.supports.push_back("None");
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string kind = GetField(line, 0);
    if (kind == file.plan.kind) {
      choices.plans.push_back(GetField(line, file.plan.name_field));
      // Stays parallel to plans and counts every line, not just plans: kinds plan, websupport,
      // plan give 0 and 2.
      choices.plan_lines.push_back(static_cast<int>(i));
    } else if (kind == file.support.kind) {
      choices.supports.push_back(GetField(line, file.support.name_field));
    }
  }
  return choices;
}

void ApplyUserData(TextGrid& prices, const std::vector<std::string>& userdata_lines) {
  int columns[2];
  // A negative index marks a missing column, which the loop below skips while still filling the
  // other one.
  for (int f = 0; f < 2; ++f) columns[f] = GridColumnByTitle(prices, UserDataTitle(f));
  // Lines are tied to row positions, the title row being line 0.
  const int rows = std::min(prices.RowCount(), static_cast<int>(userdata_lines.size()));
  for (int r = 0; r < rows; ++r) {
    const std::string& line = userdata_lines[static_cast<size_t>(r)];
    for (int f = 0; f < 2; ++f) {
      if (columns[f] >= 0) prices.SetCell(columns[f], r, FieldView(line, f));
    }
  }
}

std::string UserDataText(const TextGrid& prices) {
  const int month_sell = GridColumnByTitle(prices, UserDataTitle(0));
  const int months_sell = GridColumnByTitle(prices, UserDataTitle(1));
  std::string text;
  // Starts at the title row because ApplyUserData reads line r back into row r; leaving row 0 out
  // would shift every price by one plan.
  for (int r = 0; r < prices.RowCount(); ++r) {
    text += prices.Cell(month_sell, r);
    text += ',';
    text += prices.Cell(months_sell, r);
    text += "\r\n";
  }
  return text;
}

void ZeroSellPrices(TextGrid& prices) {
  for (int f = 0; f < 2; ++f) {
    const int col = GridColumnByTitle(prices, UserDataTitle(f));
    if (col < 0) continue;
    for (int r = 0; r < prices.RowCount(); ++r) prices.SetCell(col, r, "0");
  }
}

bool LoadPriceTable(TextGrid& prices, const std::string& csv_text,
                    const std::optional<std::vector<std::string>>& userdata) {
  const bool whole = LoadGridFromCsv(prices, csv_text);
  // Without userdata the sell prices from the CSV stay; an empty line list changes nothing either.
  if (userdata) ApplyUserData(prices, *userdata);
  for (GridColumn& column : prices.columns) column.width = 95;
  // The prices are money; the months, databases and clients are counts.
  for (int i = 0; i < 6; ++i) {
    // The title lookup counts the fixed columns but prices.columns does not: with one fixed
    // column, grid column 3 is columns[2]. A missing title stays negative and is skipped.
    const int col = GridColumnByTitle(prices, DealerDeskInputTitles[i]) - prices.fixed_cols;
    if (col < 0) continue;
    prices.columns[static_cast<size_t>(col)].kind =
        i == kMonthCostInput || i == kMonthSellInput ? ColumnKind::kMoney : ColumnKind::kQuantity;
  }
  return whole;
}

}  // namespace pricora
