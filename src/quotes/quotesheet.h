#pragma once
// What a quote looks like once it leaves the Quote window: the customer's
// sheet (sell prices only), the reseller's internal sheet (costs, markups and
// profit beside them), and the full table that "Export CSV" and "Copy" carry.
// Plain texts; the window paints or writes them.
#include <string>
#include <vector>

#include "base/tabletext.h"
#include "base/textgrid.h"
#include "quotes/quote.h"

namespace pricora {

enum class QuoteSheetKind { kCustomer, kInternal };

// "Monthly", "Yearly", "One-time": a period as titles name it.
const char* PeriodTitle(Period period);

// "Quote Q-2026-0001"; "Quote (not saved)" before the first save.
std::string QuoteTitle(const QuoteHeader& header);
// "Prices in USD at 1.085 per EUR (rate of 2026-12-01)"; "Prices in EUR" for
// the price lists' own currency.
std::string CurrencyInWords(const QuoteHeader& header);
// The VAT as a line of a heading: "VAT 24% (Greece)", "Local VAT 19%
// (Germany)", "VAT exempt", "Reverse charge (VAT paid by the customer)".
std::string VatInWords(const QuoteHeader& header, const QuoteTotals& totals);
// The label of the last totals row: "Total with VAT", or "Total" when no VAT
// is charged.
std::string GrossLabel(const QuoteTotals& totals);
// Whether any line is priced as a one-time amount (Mailshift): only then do
// the sheets carry a one-time column.
bool HasOneTimeAmounts(const QuoteTotals& totals);

// The printed sheet. Its heading names the customer, the reference, the date,
// the valid-until date and the currency with its rate; the table lists each
// line's description, quantity and sell prices, then the net total, the VAT
// and the total with VAT. The customer's sheet never shows what the reseller
// pays, the markups or the profit; the internal sheet adds them per line and
// in total. The notes close the sheet. `totals` must be ComputeTotals(quote)
// without an error.
PrintSheet QuoteSheet(const Quote& quote, const QuoteTotals& totals, QuoteSheetKind kind);

// Every column of every line (its words, quantity, unit cost and sell per
// period, markup, discount, whether it is an option, line cost, sell and
// profit per period), then the totals
// rows and the margin in the profit columns, amounts as MoneyText. A
// Dealerdesk line, which sells at the price table's sell prices, has an
// empty markup. `totals` must be ComputeTotals(quote) without an error; totals
// with one give the titles alone (as QuoteSheetContent gives no sections).
TextGrid QuoteTable(const Quote& quote, const QuoteTotals& totals);

// The quote's header as a table of two columns, name and value, its first pair
// in the title row, for the top of an export: quote number, customer,
// reference, date, valid until, currency, rate, VAT, VAT country.
TextGrid QuoteHeaderTable(const Quote& quote, const QuoteTotals& totals);

// What "Export CSV" writes: the header table, an empty line, then QuoteTable.
std::string QuoteCsv(const Quote& quote, const QuoteTotals& totals);
// What "Copy" puts on the clipboard: the same, tab-separated.
std::string QuoteTabText(const Quote& quote, const QuoteTotals& totals);

// The note under the internal figures when a Dealerdesk line's monthly
// amounts include the client factor ("*").
extern const char* const kClientFactorNote;

// "25", "12.5", "-3.75": a markup as the window and the sheets print it.
std::string PercentText(double percent);

}  // namespace pricora
