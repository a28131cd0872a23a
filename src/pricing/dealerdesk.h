#pragma once
// The Dealerdesk page: units, cost, sell price and profit per database plan.
#include <optional>
#include <string>

#include "common/textgrid.h"

namespace pricora {

// "DB/Month", "DB/Year", "DB/Month (Sell)", "DB/Year (Sell)", "Profit".
extern const char* const DealerDeskResultTitles[5];

struct CalcOutcome {
  // The result grid; on error, the rows written before the error.
  TextGrid grid;
  // The message to show when the calculation stopped early, such as
  // "\"abc\" is an invalid float".
  std::optional<std::string> error;
};

// prices: the price grid (fixed first column with row titles, columns found by
// title). clients = C, databases = D. The result has a fixed first column, the
// five result columns of width 95, and as many rows as the price grid.
CalcOutcome DealerDeskCalculate(const TextGrid& prices, int clients, int databases);

}  // namespace pricora
