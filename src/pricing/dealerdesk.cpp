#include "pricing/dealerdesk.h"

#include <cmath>

#include "common/numbers.h"

namespace pricora {

const char* const DealerDeskResultTitles[5] = {"DB/Month", "DB/Year", "DB/Month (Sell)",
                                               "DB/Year (Sell)", "Profit"};

namespace {

constexpr int kResultColumnWidth = 95;

// Input titles in the order their cells are parsed.
constexpr const char* kInputTitles[6] = {
    "Month (Cost)", "Months (Cost)", "Month (Sell)", "Months (Sell)", "DB", "Clients"};
enum Input { kMonthCost, kMonthsCost, kMonthSell, kMonthsSell, kDb, kClients };

}  // namespace

CalcOutcome DealerDeskCalculate(const TextGrid& prices, int clients, int databases) {
  CalcOutcome out;
  TextGrid& result = out.grid;
  result.fixed_cols = 1;
  for (const char* title : DealerDeskResultTitles) {
    result.columns.push_back(GridColumn{title, kResultColumnWidth});
  }
  result.SetRowCount(prices.RowCount());
  const int month_col = GridColumnByTitle(result, DealerDeskResultTitles[0]);
  const int year_col = GridColumnByTitle(result, DealerDeskResultTitles[1]);
  const int month_sell_col = GridColumnByTitle(result, DealerDeskResultTitles[2]);
  const int year_sell_col = GridColumnByTitle(result, DealerDeskResultTitles[3]);
  const int profit_col = GridColumnByTitle(result, DealerDeskResultTitles[4]);

  int input_col[6];
  for (int i = 0; i < 6; ++i) {
    input_col[i] = GridColumnByTitle(prices, kInputTitles[i]);
    if (input_col[i] < 0 && prices.RowCount() > 1) {
      for (int r = 1; r < prices.RowCount(); ++r) result.SetCell(0, r, prices.Cell(0, r));
      out.error = std::string("Price list has no \"") + kInputTitles[i] + "\" column";
      return out;
    }
  }

  const double c = clients;
  const double d = databases;
  for (int r = 1; r < prices.RowCount(); ++r) {
    result.SetCell(0, r, prices.Cell(0, r));

    auto write_zero_row = [&] {
      result.SetCell(month_col, r, "0");
      result.SetCell(year_col, r, "0");
    };
    if (prices.Cell(input_col[kMonthCost], r) == "0" ||
        prices.Cell(input_col[kMonthsCost], r) == "0" || prices.Cell(input_col[kDb], r) == "0") {
      write_zero_row();
      continue;
    }

    double value[6];
    try {
      for (int i = 0; i < 6; ++i) value[i] = StrToFloat(prices.Cell(input_col[i], r));
    } catch (const ConvertError& e) {
      out.error = e.what();
      return out;
    }
    const double mc = value[kMonthCost], nc = value[kMonthsCost];
    const double ms = value[kMonthSell], ns = value[kMonthsSell];
    const double db = value[kDb], cl = value[kClients];

    // Above one client the unit is shared, so it holds DB databases in all;
    // otherwise every client brings a unit's worth of databases.
    const double capacity = cl > 1 ? db : c * db;
    if (capacity == 0) {
      // A unit that holds nothing cannot be counted; show it like a "0" row.
      write_zero_row();
      continue;
    }
    const double units = std::ceil(d / capacity);

    result.SetCell(month_col, r, FormatFixed1(mc * units * c));
    result.SetCell(year_col, r, FormatFixed1(mc * nc * units));
    result.SetCell(month_sell_col, r, FormatFixed1(ms * units));
    result.SetCell(year_sell_col, r, FormatFixed1(ms * ns * units));
    // The profit is taken from the amounts as shown, so that it always equals
    // the difference of the two visible figures.
    const double profit =
        StrToFloat(result.Cell(year_sell_col, r)) - StrToFloat(result.Cell(year_col, r));
    result.SetCell(profit_col, r, FormatFixed1(profit));
  }
  return out;
}

}  // namespace pricora
