/*
 * Puts into words what a repricing would do to a quote, leaving the quote itself alone.
 * MarkRepricing applies the repricing to a copy, computes the totals of both and compares them
 * line by line; CompareAmounts words the differences, and LineShortName names the line in its list
 * entry.
 */
#include "quotes/repricemarks.h"

namespace pricora {

namespace {

constexpr char kArrow[] = " \u2192 ";

// Adds one entry for each period whose cents differ: 1000 before and 1250 after give an entry,
// equal amounts give none.
void CompareAmounts(const char* what, const PeriodCents& before, const PeriodCents& after,
                    std::vector<std::string>& changes) {
  for (Period p : {kMonthly, kYearly, kOnce}) {
    if (before[p] == after[p]) continue;
    changes.push_back(std::string(what) + " " + MoneyText(before[p]) + kArrow +
                      MoneyText(after[p]) + " " + PeriodWords(p));
  }
}

}  // namespace

const char* PeriodWords(Period period) {
  switch (period) {
    case kMonthly:
      return "a month";
    case kYearly:
      return "a year";
    case kOnce:
      break;
  }
  return "once";
}

std::string LineShortName(const LineSource& source) {
  switch (source.service) {
    case Service::kDealerdesk:
    case Service::kWebnest:
    case Service::kNodefarm:
      return source.plan;
    case Service::kStravo:
      // With no size chosen, the service name stands alone, without a trailing space.
      return source.server_size.empty() ? "Stravo" : "Stravo " + source.server_size;
    case Service::kMailshift:
      break;
  }
  return ServiceName(source.service);
}

std::optional<RepricingMarks> MarkRepricing(const Quote& quote, const Repricing& repricing) {
  Quote updated = quote;
  ApplyRepricing(updated, repricing);
  const QuoteTotals before = ComputeTotals(quote);
  const QuoteTotals after = ComputeTotals(updated);
  // An error on either side gives no marks at all, rather than marks for some of the lines.
  if (before.error || after.error) return std::nullopt;
  RepricingMarks marks;
  marks.lines.resize(quote.lines.size());
  for (size_t i = 0; i < quote.lines.size(); ++i) {
    LineMarks& m = marks.lines[i];
    m.before = before.lines[i];
    m.after = after.lines[i];
    // A line beyond the end of the repricing counts as unchanged.
    m.changed = i < repricing.lines.size() &&
                repricing.lines[i].status == LineRepricing::Status::kChanged;
    // An unchanged line still carries both amounts, but gets no words and no list entry.
    if (!m.changed) continue;
    CompareAmounts("cost", m.before.cost, m.after.cost, m.changes);
    CompareAmounts("sell", m.before.sell, m.after.sell, m.changes);
    // Compares the inputs, not the amounts, so a size that moved up is shown even at the same
    // price.
    if (updated.lines[i].source != quote.lines[i].source) {
      m.changes.push_back("now: " + updated.lines[i].description);
    }
    std::string entry = "Line " + std::to_string(i + 1) + ", " +
                        LineShortName(quote.lines[i].source) + ": ";
    if (m.changes.empty()) {
      // The price lists moved by less than a cent in this currency.
      entry += "no amount changes by a cent";
    }
    for (size_t k = 0; k < m.changes.size(); ++k) entry += (k > 0 ? ", " : "") + m.changes[k];
    marks.list.push_back(std::move(entry));
  }
  return marks;
}

}  // namespace pricora
