#include "pricing/pricefiles.h"

#include <algorithm>
#include <filesystem>

#include "base/csv.h"
#include "base/fields.h"

namespace pricora {

StravoChoices ParseStravoChoices(const std::vector<std::string>& lines) {
  StravoChoices choices;
  for (const std::string& line : lines) {
    const std::string kind = GetField(line, 0);
    if (kind == "storagesize") {
      choices.storage_sizes.push_back(GetField(line, 1));
    } else if (kind == "addon") {
      choices.addons.push_back(GetField(line, 2));
    } else if (kind == "integration") {
      choices.integrations.push_back(GetField(line, 2));
    } else if (kind == "serversize") {
      choices.server_sizes.push_back(GetField(line, 1));
    }
  }
  return choices;
}

PlanChoices ParsePlanChoices(const std::vector<std::string>& lines, const std::string& plan_kind,
                             const std::string& support_kind) {
  PlanChoices choices;
  choices.supports.push_back("None");
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string kind = GetField(line, 0);
    if (kind == plan_kind) {
      choices.plans.push_back(GetField(line, 1));
      choices.plan_lines.push_back(static_cast<int>(i));
    } else if (kind == support_kind) {
      choices.supports.push_back(GetField(line, 1));
    }
  }
  return choices;
}

void ApplyUserData(TextGrid& prices, const std::vector<std::string>& userdata_lines) {
  const int month_sell = GridColumnByTitle(prices, "Month (Sell)");
  const int months_sell = GridColumnByTitle(prices, "Months (Sell)");
  // Lines are tied to row positions, the title row being line 0.
  const int rows = std::min(prices.RowCount(), static_cast<int>(userdata_lines.size()));
  for (int r = 0; r < rows; ++r) {
    const std::string& line = userdata_lines[static_cast<size_t>(r)];
    if (month_sell >= 0) prices.SetCell(month_sell, r, GetField(line, 0));
    if (months_sell >= 0) prices.SetCell(months_sell, r, GetField(line, 1));
  }
}

std::string UserDataText(const TextGrid& prices) {
  const int month_sell = GridColumnByTitle(prices, "Month (Sell)");
  const int months_sell = GridColumnByTitle(prices, "Months (Sell)");
  std::string text;
  for (int r = 0; r < prices.RowCount(); ++r) {
    text += prices.Cell(month_sell, r);
    text += ',';
    text += prices.Cell(months_sell, r);
    text += "\r\n";
  }
  return text;
}

void ZeroSellPrices(TextGrid& prices) {
  for (const char* title : {"Month (Sell)", "Months (Sell)"}) {
    const int col = GridColumnByTitle(prices, title);
    if (col < 0) continue;
    for (int r = 0; r < prices.RowCount(); ++r) prices.SetCell(col, r, "0");
  }
}

bool LoadPriceTable(TextGrid& prices, const std::string& csv_text,
                    const std::optional<std::vector<std::string>>& userdata) {
  const bool whole = LoadGridFromCsv(prices, csv_text);
  if (userdata) ApplyUserData(prices, *userdata);
  for (GridColumn& column : prices.columns) column.width = 95;
  return whole;
}

}  // namespace pricora
