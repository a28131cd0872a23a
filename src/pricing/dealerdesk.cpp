#include "pricing/dealerdesk.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "base/numbers.h"

namespace pricora {

const char* const DealerDeskResultTitles[5] = {"DB/Month", "DB/Year", "DB/Month (Sell)",
                                               "DB/Year (Sell)", "Profit"};

namespace {

constexpr int kResultColumnWidth = 95;

// An amount beyond the double range is no amount: it is reported like a price
// that does not parse, naming the price text that drove it there, the factor
// furthest from 1 in size.
struct Factor {
  double value;
  std::string_view text;
};
// " (price table, row 3)": the grid row of a bad price, as the user sees it.
std::string Where(int row) { return " (price table, row " + std::to_string(row) + ")"; }

std::string OverflowMessage(std::initializer_list<Factor> factors) {
  std::string_view culprit = factors.begin()->text;
  double furthest = -1;
  for (const Factor& f : factors) {
    const double size = std::isfinite(f.value) && f.value != 0
                            ? std::fabs(std::log10(std::fabs(f.value)))
                            : HUGE_VAL;
    if (size > furthest) {
      furthest = size;
      culprit = f.text;
    }
  }
  return InvalidFloatMessage(culprit);
}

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
    input_col[i] = GridColumnByTitle(prices, DealerDeskInputTitles[i]);
    if (input_col[i] < 0 && prices.RowCount() > 1) {
      for (int r = 1; r < prices.RowCount(); ++r) result.SetCell(0, r, prices.Cell(0, r));
      out.error = std::string("Price list has no \"") + DealerDeskInputTitles[i] + "\" column";
      return out;
    }
  }

  const double c = clients;
  const double d = databases;
  std::string year_text, year_sell_text, amount_text;
  for (int r = 1; r < prices.RowCount(); ++r) {
    result.SetCell(0, r, prices.Cell(0, r));

    auto write_zero_row = [&] {
      result.SetCell(month_col, r, "0");
      result.SetCell(year_col, r, "0");
    };
    std::string_view text[6];
    for (int i = 0; i < 6; ++i) text[i] = prices.Cell(input_col[i], r);
    if (text[kMonthCostInput] == "0" || text[kMonthsCostInput] == "0" || text[kDbInput] == "0") {
      write_zero_row();
      continue;
    }

    double value[6];
    try {
      for (int i = 0; i < 6; ++i) value[i] = StrToFloat(text[i]);
    } catch (const ConvertError& e) {
      out.error = e.what() + Where(r);
      return out;
    }
    const double mc = value[kMonthCostInput], nc = value[kMonthsCostInput];
    const double ms = value[kMonthSellInput], ns = value[kMonthsSellInput];
    const double db = value[kDbInput], cl = value[kClientsInput];

    // Above one client the unit is shared, so it holds DB databases in all;
    // otherwise every client brings a unit's worth of databases.
    const double capacity = cl > 1 ? db : c * db;
    if (capacity == 0) {
      // A unit that holds nothing cannot be counted; show it like a "0" row.
      write_zero_row();
      continue;
    }
    const double units = std::ceil(d / capacity);
    const Factor unit_factor{units, text[kDbInput]};

    // Every amount is checked before the row is written, so a row is either
    // complete or holds only its title.
    const double month = mc * units * c;
    const double year = mc * nc * units;
    const double month_sell = ms * units;
    const double year_sell = ms * ns * units;
    std::optional<std::string> overflow;
    if (!std::isfinite(month) || !std::isfinite(year)) {
      overflow =
          OverflowMessage({{mc, text[kMonthCostInput]}, {nc, text[kMonthsCostInput]}, unit_factor});
    } else if (!std::isfinite(month_sell) || !std::isfinite(year_sell)) {
      overflow =
          OverflowMessage({{ms, text[kMonthSellInput]}, {ns, text[kMonthsSellInput]}, unit_factor});
    }
    if (overflow) {
      out.error = *overflow + Where(r);
      return out;
    }
    // The profit is taken from the amounts as shown, so that it always equals
    // the difference of the two visible figures. The texts go straight into
    // the grid through reused buffers, with no string made per cell.
    const double year_shown = RoundFixed1(year, year_text);
    const double year_sell_shown = RoundFixed1(year_sell, year_sell_text);
    const double profit = year_sell_shown - year_shown;
    if (!std::isfinite(profit)) {
      out.error =
          OverflowMessage({{ms, text[kMonthSellInput]}, {mc, text[kMonthCostInput]}}) + Where(r);
      return out;
    }
    result.SetCell(year_col, r, year_text);
    result.SetCell(year_sell_col, r, year_sell_text);
    RoundFixed1(month, amount_text);
    result.SetCell(month_col, r, amount_text);
    RoundFixed1(month_sell, amount_text);
    result.SetCell(month_sell_col, r, amount_text);
    RoundFixed1(profit, amount_text);
    result.SetCell(profit_col, r, amount_text);
  }
  return out;
}

PriceCellEdit EditPriceCell(const std::string& typed, const std::string& before) {
  const size_t first = typed.find_first_not_of(" \t");
  if (first == std::string::npos) return {"0", std::nullopt};
  const size_t last = typed.find_last_not_of(" \t");
  std::string trimmed = typed.substr(first, last - first + 1);
  double ignored = 0;
  if (TryStrToFloat(trimmed, ignored)) return {std::move(trimmed), std::nullopt};
  // The old price stays: a silent 0 would be taken for a real price.
  return {before, "\"" + QuoteForMessage(typed) + "\" is not a price: the cell " +
                      (before.empty() ? std::string("stays empty") : "keeps " + before)};
}

}  // namespace pricora
