#include "pricing/dealerdesk.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "base/numbers.h"

namespace pricora {

const char* const DealerDeskResultTitles[5] = {"DB/Month", "DB/Year", "DB/Month (Sell)",
                                               "DB/Year (Sell)", "Profit"};

namespace {

constexpr int kResultColumnWidth = 95;
constexpr size_t kResultColumns = std::size(DealerDeskResultTitles);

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

// One price row worked out: a "0" row, its amounts, or where it stopped.
// It holds no text of its own, so working out a row allocates nothing; the
// message of a row that stopped is made by RowError.
struct RowWork {
  enum class Kind { kZero, kFigures, kBadPrice, kCostOverflow, kSellOverflow } kind = Kind::kZero;
  DealerDeskFigures figures;
  int bad_input = -1;  // kBadPrice: the input that does not parse
  double units = 0;
  std::string_view text[6];
  double value[6] = {};
};

// The arithmetic of one row, shared by the result grid and quote lines, so a
// quote line costs exactly what the page works out before it rounds.
RowWork WorkRow(const TextGrid& prices, const int (&input_col)[6], int r, double c, double d) {
  RowWork w;
  for (int i = 0; i < 6; ++i) w.text[i] = prices.Cell(input_col[i], r);
  if (w.text[kMonthCostInput] == "0" || w.text[kMonthsCostInput] == "0" ||
      w.text[kDbInput] == "0") {
    return w;
  }
  for (int i = 0; i < 6; ++i) {
    if (!TryStrToFloat(w.text[i], w.value[i])) {
      w.kind = RowWork::Kind::kBadPrice;
      w.bad_input = i;
      return w;
    }
  }
  const double mc = w.value[kMonthCostInput], nc = w.value[kMonthsCostInput];
  const double ms = w.value[kMonthSellInput], ns = w.value[kMonthsSellInput];
  const double db = w.value[kDbInput], cl = w.value[kClientsInput];

  // Above one client the unit is shared, so it holds DB databases in all;
  // otherwise every client brings a unit's worth of databases.
  const double capacity = cl > 1 ? db : c * db;
  // A unit that holds nothing cannot be counted; it is shown like a "0" row.
  if (capacity == 0) return w;
  w.units = std::ceil(d / capacity);

  DealerDeskFigures& f = w.figures;
  f.month = mc * w.units * c;
  f.year = mc * nc * w.units;
  f.month_sell = ms * w.units;
  f.year_sell = ms * ns * w.units;
  if (!std::isfinite(f.month) || !std::isfinite(f.year)) {
    w.kind = RowWork::Kind::kCostOverflow;
  } else if (!std::isfinite(f.month_sell) || !std::isfinite(f.year_sell)) {
    w.kind = RowWork::Kind::kSellOverflow;
  } else {
    w.kind = RowWork::Kind::kFigures;
  }
  return w;
}

// The message of a row that stopped, without where.
std::string RowError(const RowWork& w) {
  const Factor unit_factor{w.units, w.text[kDbInput]};
  switch (w.kind) {
    case RowWork::Kind::kBadPrice:
      return InvalidFloatMessage(w.text[w.bad_input]);
    case RowWork::Kind::kCostOverflow:
      return OverflowMessage({{w.value[kMonthCostInput], w.text[kMonthCostInput]},
                              {w.value[kMonthsCostInput], w.text[kMonthsCostInput]},
                              unit_factor});
    case RowWork::Kind::kSellOverflow:
      return OverflowMessage({{w.value[kMonthSellInput], w.text[kMonthSellInput]},
                              {w.value[kMonthsSellInput], w.text[kMonthsSellInput]},
                              unit_factor});
    case RowWork::Kind::kZero:
    case RowWork::Kind::kFigures:
      break;
  }
  return {};
}

// The columns of the six inputs; false with `error` naming the first missing title.
bool InputColumns(const TextGrid& prices, int (&input_col)[6], std::string& error) {
  for (int i = 0; i < 6; ++i) {
    input_col[i] = GridColumnByTitle(prices, DealerDeskInputTitles[i]);
    if (input_col[i] < 0) {
      error = std::string("Price list has no \"") + DealerDeskInputTitles[i] + "\" column";
      return false;
    }
  }
  return true;
}

}  // namespace

CalcOutcome DealerDeskCalculate(const TextGrid& prices, int clients, int databases) {
  CalcOutcome out;
  TextGrid& result = out.grid;
  result.fixed_cols = 1;
  for (const char* title : DealerDeskResultTitles) {
    result.columns.push_back(GridColumn{title, kResultColumnWidth, ColumnKind::kMoney});
  }
  result.SetRowCount(prices.RowCount());
  out.shown.assign(static_cast<size_t>(std::max(0, prices.RowCount() - 1)) * kResultColumns,
                   std::numeric_limits<double>::quiet_NaN());
  const int month_col = GridColumnByTitle(result, DealerDeskResultTitles[0]);
  const int year_col = GridColumnByTitle(result, DealerDeskResultTitles[1]);
  const int month_sell_col = GridColumnByTitle(result, DealerDeskResultTitles[2]);
  const int year_sell_col = GridColumnByTitle(result, DealerDeskResultTitles[3]);
  const int profit_col = GridColumnByTitle(result, DealerDeskResultTitles[4]);

  int input_col[6] = {-1, -1, -1, -1, -1, -1};
  std::string missing;
  if (!InputColumns(prices, input_col, missing) && prices.RowCount() > 1) {
    for (int r = 1; r < prices.RowCount(); ++r) result.SetCell(0, r, prices.Cell(0, r));
    out.error = std::move(missing);
    return out;
  }

  const double c = clients;
  const double d = databases;
  std::string year_text, year_sell_text, amount_text;
  for (int r = 1; r < prices.RowCount(); ++r) {
    result.SetCell(0, r, prices.Cell(0, r));
    const RowWork w = WorkRow(prices, input_col, r, c, d);
    // This row's five amounts, in the order of the result columns.
    double* shown = out.shown.data() + static_cast<size_t>(r - 1) * kResultColumns;
    if (w.kind == RowWork::Kind::kZero) {
      result.SetCell(month_col, r, "0");
      result.SetCell(year_col, r, "0");
      shown[0] = shown[1] = 0;
      continue;
    }
    // Every amount is checked before the row is written, so a row is either
    // complete or holds only its title.
    if (w.kind != RowWork::Kind::kFigures) {
      out.error = RowError(w) + Where(r);
      return out;
    }
    // The profit is taken from the amounts as shown, so that it always equals
    // the difference of the two visible figures. The texts go straight into
    // the grid through reused buffers, with no string made per cell.
    const DealerDeskFigures& f = w.figures;
    const double year_shown = RoundFixed1(f.year, year_text);
    const double year_sell_shown = RoundFixed1(f.year_sell, year_sell_text);
    const double profit = year_sell_shown - year_shown;
    if (!std::isfinite(profit)) {
      out.error = OverflowMessage({{w.value[kMonthSellInput], w.text[kMonthSellInput]},
                                   {w.value[kMonthCostInput], w.text[kMonthCostInput]}}) +
                  Where(r);
      return out;
    }
    result.SetCell(year_col, r, year_text);
    result.SetCell(year_sell_col, r, year_sell_text);
    shown[1] = year_shown;
    shown[3] = year_sell_shown;
    shown[0] = RoundFixed1(f.month, amount_text);
    result.SetCell(month_col, r, amount_text);
    shown[2] = RoundFixed1(f.month_sell, amount_text);
    result.SetCell(month_sell_col, r, amount_text);
    shown[4] = RoundFixed1(profit, amount_text);
    result.SetCell(profit_col, r, amount_text);
  }
  return out;
}

std::vector<RowAmounts> DealerDeskRowAmounts(const std::vector<double>& shown) {
  std::vector<RowAmounts> rows;
  for (size_t at = 0; at + kResultColumns <= shown.size(); at += kResultColumns) {
    RowAmounts row{std::nullopt};  // the plan's title
    for (size_t k = 0; k < kResultColumns; ++k) {
      const double amount = shown[at + k];
      row.push_back(std::isnan(amount) ? std::nullopt : std::optional<double>(amount));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

double ShownProfit(const DealerDeskFigures& figures) {
  return RoundTo1(RoundTo1(figures.year_sell) - RoundTo1(figures.year));
}

DealerDeskRow DealerDeskRowFigures(const TextGrid& prices, int row, int clients, int databases) {
  DealerDeskRow out;
  int input_col[6] = {-1, -1, -1, -1, -1, -1};
  std::string missing;
  if (!InputColumns(prices, input_col, missing)) {
    out.error = std::move(missing);
    return out;
  }
  if (row < 1 || row >= prices.RowCount()) {
    out.error = "The Dealerdesk price table has no row " + std::to_string(row);
    return out;
  }
  const RowWork w = WorkRow(prices, input_col, row, clients, databases);
  if (w.kind == RowWork::Kind::kFigures) {
    out.figures = w.figures;
  } else if (w.kind == RowWork::Kind::kZero) {
    out.error = "The Dealerdesk plan " + std::string(prices.Cell(0, row)) +
                " has no price: its cost, months or DB is 0";
  } else {
    out.error = RowError(w) + Where(row);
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
