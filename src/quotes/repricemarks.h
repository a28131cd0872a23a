#pragma once
// What "Update prices" would change, amount by amount, in the quote's
// currency: the marks of the Quote window's cells and the list under its bar
// ("Line 1, Silver DB: sell 15.04 → 15.98 a month"). Every period and the
// sell price are compared, so no change hides behind an unchanged cost.
#include <optional>
#include <string>
#include <vector>

#include "quotes/quote.h"
#include "quotes/reprice.h"

namespace pricora {

struct LineMarks {
  bool changed = false;  // the line's re-pricing is kChanged
  // The line's figures as saved and as "Update prices" would make them; both
  // equal for a line that does not change.
  LineFigures before;
  LineFigures after;
  // One entry per amount that moves, such as "sell 15.04 → 15.98 a month",
  // "cost 120.00 → 126.00 a year", "cost 57.50 → 60.00 once" (line amounts,
  // quantity included), and "now: <inputs in words>" when the inputs moved.
  std::vector<std::string> changes;
};

struct RepricingMarks {
  std::vector<LineMarks> lines;  // one per quote line
  // "Line 1, Silver DB: sell 15.04 → 15.98 a month, sell 219.89 → 230.00 a
  // year", one entry per changed line.
  std::vector<std::string> list;
};

// The marks of `repricing` (RepriceQuote of `quote`). None when the totals of
// the quote, before or after, cannot be worked out (their error says why).
std::optional<RepricingMarks> MarkRepricing(const Quote& quote, const Repricing& repricing);

// "a month", "a year", "once": a period as the marks name it.
const char* PeriodWords(Period period);
// How a line is named in the marks: "Silver DB" (a plan), "Stravo S2",
// "Mailshift".
std::string LineShortName(const LineSource& source);

}  // namespace pricora
