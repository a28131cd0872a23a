#pragma once
// The quote's printed sheets as plain texts: the customer's sheet, which a
// reseller sends, and the internal one with costs, markups and profit. Every
// amount is written here, from the cents of ComputeTotals, and nowhere else.
#include <optional>
#include <string>

#include "base/quotedocument.h"
#include "quotes/customers.h"
#include "quotes/quote.h"
#include "quotes/quotesheet.h"

namespace pricora {

// What yearly billing saves over a year of monthly billing.
struct YearlySaving {
  Cents amount = 0;  // 12 x the monthly total - the yearly total
  int percent = 0;   // of 12 x the monthly total, rounded to a whole percent
};
// The saving on the totals with VAT (what the customer pays; the same as the
// net totals where no VAT is charged); none when yearly billing saves nothing.
std::optional<YearlySaving> YearlySavingOf(const QuoteTotals& totals);
// "Yearly billing saves 57.00 a year (8 %)"; "(less than 1 %)" below half a percent.
std::string SavingInWords(const YearlySaving& saving);

// The sheet of `quote` headed by `company` (the logo's bytes are the
// caller's to set). Recurring lines stand twice, as two choices: under
// "Billed monthly" and "Billed yearly", each with its net, VAT and total, and
// the yearly saving under the second. One-time amounts stand apart under
// "One-time", optional lines under "Optional" with their own prices and in no
// total. A "Discount %" column shows only where a line of the table has a
// discount; the unit price is then the price before it. The customer's sheet
// closes with the notes, the company's terms and a block to sign; it never
// shows costs, markups, profit or the program's name. The internal sheet adds
// each line's cost, markup and profit, and the cost, profit and margin of
// each total. `totals` must be ComputeTotals(quote) without an error.
QuoteDocument QuoteSheetContent(const Quote& quote, const QuoteTotals& totals,
                                const Company& company, QuoteSheetKind kind);

}  // namespace pricora
