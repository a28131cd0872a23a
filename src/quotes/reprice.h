#pragma once
// Pricing quote lines from the price lists: a new line from a page's inputs,
// and every saved line again from today's lists, through the pages' own
// calculations, so a line always costs what its page would show.
#include <optional>
#include <string>
#include <vector>

#include "base/textgrid.h"
#include "quotes/quote.h"

namespace pricora {

// The price lists as the program holds them.
struct PriceLists {
  std::vector<std::string> stravo;  // the lines of stravo.csv
  std::vector<std::string> mailshift;
  std::vector<std::string> webnest;
  std::vector<std::string> nodefarm;
  // The Dealerdesk price table as the page shows it: the user's sell prices
  // laid over it (LoadPriceTable), edits included.
  TextGrid dealerdesk;
};

struct SourcePrice {
  enum class Status {
    kPriced,       // `cost` (and, for Dealerdesk, `sell`) hold today's prices
    kMissing,      // a plan, size, add-on or integration is no longer listed
    kUnavailable,  // the list is not loaded, or its calculation stopped
  };
  Status status = Status::kPriced;
  // One unit, in the price lists' currency, as the page computes it:
  // - Dealerdesk: the plan row's "DB/Month" and "DB/Year" amounts (sell:
  //   "DB/Month (Sell)" and "DB/Year (Sell)") before the page rounds them to
  //   one decimal (DealerDeskRowFigures); a "0" row has no price;
  // - Stravo: the "Month" and "Annual" totals;
  // - Mailshift: the total, as a one-time amount;
  // - Webnest, Nodefarm: the "Monthly" and "Anual" totals.
  PeriodAmounts cost{};
  std::optional<PeriodAmounts> sell;
  // The inputs as priced. Stravo moves the sizes up to what the ticked add-ons
  // and integrations need, as the page does, so this may name a larger size.
  LineSource source;
  // What is no longer listed, each named: "plan Pro", "support plan Gold",
  // "server size S3", "storage size T9", "add-on Backup", "integration Sync".
  std::vector<std::string> missing;
  // kMissing: "No longer in the Stravo price list: add-on Backup"; kUnavailable:
  // "The Mailshift price list is not loaded", or the calculation's own message.
  std::string message;
};

// Prices `source` from `lists`. Names are looked up as the page's selectors
// hold them: a Dealerdesk plan by its row title (the first row of that title),
// a Webnest or Nodefarm plan by name (the first plan of that name, priced from
// the line it was read from), sizes by their last equal entry, add-ons and
// integrations by name. Counts are taken as they stand.
SourcePrice PriceSource(const LineSource& source, const PriceLists& lists);

struct NewLine {
  std::optional<QuoteLine> line;  // none when the inputs could not be priced
  std::string error;              // then: SourcePrice's message
};
// A quote line for "Add to Quote": priced by PriceSource, described in words,
// quantity 1, and the service's default markup (Dealerdesk: its sell prices).
// A Dealerdesk line for 0 databases (the page's start value) is refused.
NewLine MakeQuoteLine(const LineSource& source, const PriceLists& lists, const Markups& markups);

struct LineRepricing {
  enum class Status {
    kUnchanged,    // today's price is the saved one
    kChanged,      // the cost, the sell price or the priced inputs differ
    kMissing,      // named in `message`; the line keeps its saved price
    kUnavailable,  // `message` says why; the line keeps its saved price
  };
  Status status = Status::kUnchanged;
  PeriodAmounts old_cost{};
  PeriodAmounts new_cost{};  // the saved cost again unless kChanged or kUnchanged
  std::optional<PeriodAmounts> old_sell;
  std::optional<PeriodAmounts> new_sell;
  LineSource new_source;
  std::string new_description;
  std::string message;
};

struct Repricing {
  std::vector<LineRepricing> lines;  // one per quote line, in order
  int changed = 0;                   // lines of kChanged
  int missing = 0;                   // lines of kMissing
};

// Every line of `quote` priced again from `lists`; the quote is not changed.
Repricing RepriceQuote(const Quote& quote, const PriceLists& lists);
// "Prices changed since this quote was made: 2 lines" ("1 line"); empty when
// no line changed.
std::string RepricingBanner(const Repricing& repricing);
// "Update prices": every kChanged line takes its new cost, sell price, inputs
// and description; quantities and markups stay, and every other line stays as
// saved. `repricing` must come from RepriceQuote of this quote's lines.
void ApplyRepricing(Quote& quote, const Repricing& repricing);

}  // namespace pricora
