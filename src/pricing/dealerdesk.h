#pragma once
// The Dealerdesk page: units, cost, sell price and profit per database plan.
#include <optional>
#include <string>

#include "base/textgrid.h"
#include "pricing/schema.h"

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
// title: DealerDeskInputTitles). clients = C, databases = D. The result has a fixed first column,
// the five result columns of width 95, and as many rows as the price grid.
//
// A row whose "Month (Cost)", "Months (Cost)" or "DB" text is exactly "0" shows
// "0" as its monthly and yearly cost and nothing else. A row whose units would
// hold no database at all (a DB such as "0.0", or clients x DB equal to zero)
// is shown the same way instead of dividing by zero.
//
// A price that does not parse, or an amount beyond the double range, stops the
// calculation with "\"<price>\" is an invalid float (price table, row <r>)",
// naming the price behind it; the rows before it are complete.
//
// When the price grid has price rows but lacks one of the six input titles, no
// row is computed: the result holds the five titles and every row title, and
// `error` names the first missing title in the order "Month (Cost)",
// "Months (Cost)", "Month (Sell)", "Months (Sell)", "DB", "Clients", as in
// "Price list has no \"DB\" column". A grid with only its title row is no error.
CalcOutcome DealerDeskCalculate(const TextGrid& prices, int clients, int databases);

// What a price cell holds when an edit of it ends. `typed` is the editor's
// text (a typed comma has already become a point), `before` what the cell held.
// A number by the program's number rules ("4.50", "12.5", "-7", "1e3") is kept
// as typed, without surrounding spaces; an empty text (spaces only too) is
// "0". Anything else is refused: the cell keeps `before`, and `refusal` says
// why in words for the status bar, such as
// "\"abc\" is not a price: the cell keeps 4".
struct PriceCellEdit {
  std::string kept;
  std::optional<std::string> refusal;
};
PriceCellEdit EditPriceCell(const std::string& typed, const std::string& before);

}  // namespace pricora
