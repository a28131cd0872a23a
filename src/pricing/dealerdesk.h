#pragma once
// The Dealerdesk page: units, cost, sell price and profit per database plan.
#include <optional>
#include <string>

#include "base/tabletext.h"
#include "base/textgrid.h"
#include "pricing/schema.h"

namespace pricora {

// "DB/Month", "DB/Year", "DB/Month (Sell)", "DB/Year (Sell)", "Profit".
extern const char* const DealerDeskResultTitles[5];

struct CalcOutcome {
  // The result grid; on error, the rows written before the error.
  TextGrid grid;
  // The amounts the grid's five result columns show (one decimal), row by
  // row from row 1 on, five to a row; not-a-number for a cell left empty.
  // Kept flat, so that a recalculation of thousands of plans makes no
  // allocation per row; DealerDeskRowAmounts gives them cell for cell.
  std::vector<double> shown;
  // The message to show when the calculation stopped early, such as
  // "\"abc\" is an invalid float".
  std::optional<std::string> error;
};
// The amounts behind the result grid's rows, cell for cell (RowAmounts), from
// CalcOutcome::shown: none for the row titles and the empty cells.
std::vector<RowAmounts> DealerDeskRowAmounts(const std::vector<double>& shown);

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

// One plan's amounts for an order, as DealerDeskCalculate works them out
// before it rounds them to one decimal for the result grid: what a quote
// line is priced from, so that 19.99 stays 19.99. The monthly cost carries the
// client factor, the yearly cost and both sell amounts do not, as on the page.
struct DealerDeskFigures {
  double month = 0;       // "DB/Month"
  double year = 0;        // "DB/Year"
  double month_sell = 0;  // "DB/Month (Sell)"
  double year_sell = 0;   // "DB/Year (Sell)"
};
struct DealerDeskRow {
  // The amounts; none for a row the page shows as a "0" row (no sell price)
  // and for a row whose price does not parse.
  std::optional<DealerDeskFigures> figures;
  // Why there are none: the page's own message for a price that does not
  // parse or a missing column, or for a "0" row "The Dealerdesk plan <title>
  // has no price: its cost, months or DB is 0".
  std::optional<std::string> error;
};
// The row's "Profit" as the page shows it: the yearly sell minus the yearly
// cost, each as shown with one decimal, and the difference shown so too.
double ShownProfit(const DealerDeskFigures& figures);
// Row `row` (1 to the last row) of `prices`, by the rules of DealerDeskCalculate.
DealerDeskRow DealerDeskRowFigures(const TextGrid& prices, int row, int clients, int databases);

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
