/*
 * Looks a line's saved inputs up in the loaded price lists and runs the matching service's
 * calculation on them. PriceSource hands a SourcePrice by value to the helper for the service; the
 * helpers that look up names collect the vanished ones in `missing` and stop before calculating if
 * there are some. MakeQuoteLine builds a new line from a priced result, while RepriceQuote sets
 * each result beside the saved line. ApplyRepricing then copies the changed results into the quote
 * by position, so the lines must keep their order between those two calls.
 */
#include "quotes/reprice.h"

#include "base/numbers.h"
#include "pricing/catalogue.h"
#include "pricing/dealerdesk.h"
#include "pricing/pages.h"
#include "pricing/pricefiles.h"
#include "pricing/schema.h"

namespace pricora {

namespace {

using Status = SourcePrice::Status;

std::string ListFile(Service service) { return PriceListFileName(service); }

// The result passes through by value, so a caller can return it in one step; its source stays in
// it for whoever reads the message.
SourcePrice Unavailable(SourcePrice out, std::string message) {
  out.status = Status::kUnavailable;
  out.message = std::move(message);
  return out;
}

// Each helper tests for an empty list before it looks up a name; otherwise every plan or size
// would be reported as no longer listed.
SourcePrice NotLoaded(SourcePrice out) {
  return Unavailable(std::move(out), std::string("The ") + ServiceName(out.source.service) +
                                         " price list is not loaded");
}

// kMissing with every name that is gone, or the price as it stands when none is.
bool ReportMissing(SourcePrice& out) {
  // On false the status is still the kPriced it started with, and the caller goes on to the
  // calculation.
  if (out.missing.empty()) return false;
  out.status = Status::kMissing;
  out.message =
      std::string("No longer in the ") + ServiceName(out.source.service) + " price list: ";
  for (size_t i = 0; i < out.missing.size(); ++i) {
    out.message += (i > 0 ? ", " : "") + out.missing[i];
  }
  return true;
}

SourcePrice PriceDealerdesk(SourcePrice out, const TextGrid& table) {
  // Row 0 is never taken for a plan, so a grid of one row has nothing to price.
  if (table.RowCount() <= 1) return NotLoaded(std::move(out));
  int row = -1;
  for (int r = 1; r < table.RowCount() && row < 0; ++r) {
    if (table.Cell(0, r) == out.source.plan) row = r;
  }
  if (row < 0) out.missing.push_back("plan " + out.source.plan);
  if (ReportMissing(out)) return out;

  // The plan's own amounts, never the grid's one-decimal texts: a plan that
  // sells at 19.99 is quoted at 19.99.
  const DealerDeskRow figures =
      DealerDeskRowFigures(table, row, out.source.clients, out.source.databases);
  if (!figures.figures) {
    // The fallback text serves a row that yields neither figures nor an error of its own.
    return Unavailable(std::move(out), figures.error.value_or("The Dealerdesk plan has no price"));
  }
  const DealerDeskFigures& f = *figures.figures;
  out.cost[kMonthly] = f.month;
  out.cost[kYearly] = f.year;
  // Having sell prices here is what makes MakeQuoteLine leave the markup out.
  out.sell = PeriodAmounts{f.month_sell, f.year_sell, 0};
  return out;
}

// Ticks the entries named in `wanted` by the check lists' rule; a name that
// ticks nothing is reported as missing.
std::vector<bool> TickNamed(const std::vector<std::string>& entries,
                            const std::vector<std::string>& wanted, const char* what,
                            std::vector<std::string>& missing) {
  std::vector<std::string> unknown;
  std::vector<bool> ticked = TickByName(entries, wanted, &unknown);
  // The unknown names come back bare; `what` in front tells an add-on from an integration of the
  // same name.
  for (const std::string& name : unknown) missing.push_back(std::string(what) + " " + name);
  return ticked;
}

// The selector position of a size, -1 for none chosen; a size that is no
// entry any more is reported as missing.
int SizeIndex(const std::vector<std::string>& sizes, const std::string& name, const char* what,
              std::vector<std::string>& missing) {
  // An empty name means that no size was chosen, which is not the same as a size that is gone.
  if (name.empty()) return -1;
  const int index = SizeEntry(sizes, name);
  if (index < 0) missing.push_back(std::string(what) + " " + name);
  return index;
}

SourcePrice PriceStravo(SourcePrice out, const std::vector<std::string>& lines) {
  if (lines.empty()) return NotLoaded(std::move(out));
  // Positions are worked out anew in today's selectors from the saved names, because an entry may
  // stand elsewhere in today's list.
  StravoInputs in = StravoInputsFor(lines);
  in.server_index = SizeIndex(in.server_sizes, out.source.server_size, "server size", out.missing);
  in.storage_index =
      SizeIndex(in.storage_sizes, out.source.storage_size, "storage size", out.missing);
  in.addon_ticked = TickNamed(in.addons, out.source.addons, "add-on", out.missing);
  in.integration_ticked =
      TickNamed(in.integrations, out.source.integrations, "integration", out.missing);
  // Tested only after all four lookups, so that one message names everything that is gone.
  if (ReportMissing(out)) return out;

  const StravoOutcome calc = StravoCalculate(lines, in, ListFile(Service::kStravo));
  if (calc.error) return Unavailable(std::move(out), *calc.error);
  // Entry 0 is the monthly total and entry 3 the yearly one.
  out.cost[kMonthly] = calc.totals[0];
  out.cost[kYearly] = calc.totals[3];
  auto chosen = [](const std::vector<std::string>& sizes, int index) {
    return index >= 0 ? sizes[static_cast<size_t>(index)] : std::string();
  };
  // The sizes are taken from the positions the calculation ended with, not from those looked up
  // above, as it may have moved them up. RepriceQuote compares this source with the saved one, so
  // a moved size counts as a change even when the cost is the same.
  out.source.server_size = chosen(in.server_sizes, calc.server_index);
  out.source.storage_size = chosen(in.storage_sizes, calc.storage_index);
  return out;
}

SourcePrice PriceMailshift(SourcePrice out, const std::vector<std::string>& lines) {
  if (lines.empty()) return NotLoaded(std::move(out));
  // There are only two counts and no names to look up, so this service never reports kMissing.
  const PageOutcome calc = MailShiftCalculate(lines, out.source.accounts, out.source.megabytes,
                                              ListFile(Service::kMailshift));
  if (calc.error) return Unavailable(std::move(out), *calc.error);
  out.cost[kOnce] = calc.totals[0];
  return out;
}

SourcePrice PricePlan(SourcePrice out, const std::vector<std::string>& lines,
                      const PlanSchema& schema) {
  if (lines.empty()) return NotLoaded(std::move(out));
  const PlanChoices choices = ParsePlanChoices(lines, schema);
  int plan_line = -1;
  for (size_t i = 0; i < choices.plans.size() && plan_line < 0; ++i) {
    // `plans` and `plan_lines` run side by side, and the calculation wants the line in the list,
    // not the position among the plans: if the plan is entry 2 and plan_lines[2] is 9, it gets 9.
    if (choices.plans[i] == out.source.plan) plan_line = choices.plan_lines[i];
  }
  if (plan_line < 0) out.missing.push_back("plan " + out.source.plan);
  const std::string& support = out.source.support;
  // A line without a support plan is valid, so an empty name is not looked up.
  if (!support.empty() && ComboIndexOf(choices.supports, support) < 0) {
    out.missing.push_back("support plan " + support);
  }
  if (ReportMissing(out)) return out;

  const PageOutcome calc = PlanCalculate(lines, plan_line, out.source.plan, support,
                                         out.source.accounts, ListFile(out.source.service));
  if (calc.error) return Unavailable(std::move(out), *calc.error);
  // The order differs from Stravo's: here the yearly total comes first and the monthly one second.
  out.cost[kYearly] = calc.totals[0];
  out.cost[kMonthly] = calc.totals[1];
  return out;
}

}  // namespace

SourcePrice PriceSource(const LineSource& source, const PriceLists& lists) {
  SourcePrice out;
  out.source = source;
  switch (source.service) {
    case Service::kDealerdesk:
      return PriceDealerdesk(std::move(out), lists.dealerdesk);
    case Service::kStravo:
      return PriceStravo(std::move(out), lists.stravo);
    case Service::kMailshift:
      return PriceMailshift(std::move(out), lists.mailshift);
    case Service::kWebnest:
      return PricePlan(std::move(out), lists.webnest, kWebNestSchema);
    case Service::kNodefarm:
      break;
  }
  // Nodefarm is priced after the switch, so every path through the function returns a result.
  return PricePlan(std::move(out), lists.nodefarm, kNodeFarmSchema);
}

NewLine MakeQuoteLine(const LineSource& source, const PriceLists& lists, const Markups& markups) {
  NewLine out;
  // The page's start value prices nothing: a line for no database would sell
  // nothing and still look like an offer.
  if (source.service == Service::kDealerdesk && source.databases <= 0 &&
      lists.dealerdesk.RowCount() > 1) {
    // Reached only with a loaded table; without one, PriceSource gives the "not loaded" message
    // instead.
    out.error = "Enter the number of databases on the Dealerdesk page first: a line for 0 "
                "databases has nothing to sell";
    return out;
  }
  SourcePrice priced = PriceSource(source, lists);
  if (priced.status != Status::kPriced) {
    out.error = std::move(priced.message);
    return out;
  }
  QuoteLine line;
  // Must come before the source is moved into the line. The words describe the inputs as priced,
  // so they name a size that was moved up.
  line.description = SourceDescription(priced.source);
  line.source = std::move(priced.source);
  line.cost = priced.cost;
  line.sell = priced.sell;
  // Only pages without sell prices of their own sell at a markup.
  if (!line.sell) line.markup_percent = markups.For(source.service);
  out.line = std::move(line);
  return out;
}

Repricing RepriceQuote(const Quote& quote, const PriceLists& lists) {
  Repricing out;
  out.lines.reserve(quote.lines.size());
  for (const QuoteLine& line : quote.lines) {
    SourcePrice priced = PriceSource(line.source, lists);
    LineRepricing r;
    // Both sides start from the saved values, so a line that cannot be priced keeps its price,
    // inputs and words in the new fields too.
    r.old_cost = r.new_cost = line.cost;
    r.old_sell = r.new_sell = line.sell;
    r.new_source = line.source;
    r.new_description = line.description;
    r.message = std::move(priced.message);
    if (priced.status == Status::kMissing) {
      r.status = LineRepricing::Status::kMissing;
      ++out.missing;
    } else if (priced.status == Status::kUnavailable) {
      // These lines are in neither count; only their status and message tell of them.
      r.status = LineRepricing::Status::kUnavailable;
    } else {
      // Worked out before the source is moved away below. A cost going from 10.00 to 10.50 with
      // equal inputs is a change that keeps the saved description.
      const bool changed =
          priced.cost != line.cost || priced.sell != line.sell || priced.source != line.source;
      r.new_cost = priced.cost;
      r.new_sell = priced.sell;
      // The words are made again only when the inputs moved, so a description
      // the reseller wrote stays through a change of price.
      if (priced.source != line.source) r.new_description = SourceDescription(priced.source);
      r.new_source = std::move(priced.source);
      if (changed) {
        r.status = LineRepricing::Status::kChanged;
        ++out.changed;
      }
    }
    out.lines.push_back(std::move(r));
  }
  return out;
}

std::string RepricingBanner(const Repricing& repricing) {
  // Missing lines alone give no banner: with 0 changed and 3 missing the text is empty.
  if (repricing.changed == 0) return "";
  return "Prices changed since this quote was made: " + std::to_string(repricing.changed) +
         (repricing.changed == 1 ? " line" : " lines");
}

void ApplyRepricing(Quote& quote, const Repricing& repricing) {
  // The shorter of the two lists ends the loop, so quote lines beyond the repricing stay as they
  // are.
  for (size_t i = 0; i < quote.lines.size() && i < repricing.lines.size(); ++i) {
    const LineRepricing& r = repricing.lines[i];
    if (r.status != LineRepricing::Status::kChanged) continue;
    QuoteLine& line = quote.lines[i];
    line.cost = r.new_cost;
    line.sell = r.new_sell;
    line.source = r.new_source;
    line.description = r.new_description;
  }
}

}  // namespace pricora
