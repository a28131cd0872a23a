#pragma once
// A customer quote: a header (customer, dates, VAT, currency), lines priced on
// the pages, and what the reseller sells them for. Amounts the customer sees
// are whole cents, so that every total is exactly the sum of its lines.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pricing/vatmode.h"
#include "pricing/linesource.h"
#include "quotes/lifecycle.h"

namespace pricora {

// Whole cents of the quote's currency (Cents, lifecycle.h).

// The billing periods a line is priced for. Mailshift moves mailboxes once,
// so its cost is a one-time amount; the other pages price per month and per year.
enum Period { kMonthly = 0, kYearly = 1, kOnce = 2 };
inline constexpr int kPeriodCount = 3;
using PeriodAmounts = std::array<double, kPeriodCount>;
using PeriodCents = std::array<Cents, kPeriodCount>;

// How VAT is charged on a quote: the main window's four modes, stored under
// their keys (VatModeKey).
// - kCountry: the rate of the quote's VAT country.
// - kExempt: no VAT; the sheet says "VAT exempt".
// - kLocal: the rate of the reseller's own country (`home_country`), whatever
//   the customer's country.
// - kReverseCharge: no VAT; the sheet says "Reverse charge (VAT paid by the customer)".
using VatTreatment = VatMode;

// A currency the reseller quotes in: ISO code, how many units of it one unit
// of the price lists' currency buys, and the day that rate was set.
struct CurrencyRate {
  std::string code = "EUR";
  double rate = 1;
  std::string date;  // ISO date; empty for the price lists' own currency
  bool operator==(const CurrencyRate&) const = default;
};
// Three letters A to Z, as ISO currency codes are.
bool IsCurrencyCode(const std::string& code);
// A rate a quote can use: finite, above 0 and at most 1,000,000.
bool IsUsableRate(double rate);

// The most a quote's texts hold, in bytes of UTF-8: enough for any customer,
// reference or note, and small enough that a quote opens at once.
inline constexpr size_t kNotesLimit = 64 * 1024;
inline constexpr size_t kTextFieldLimit = 1024;

// `text` cut to at most `limit` bytes, at a character's start.
std::string CutToLimit(const std::string& text, size_t limit);

// The customer's details as the quote keeps them: a copy of the customer
// record as it was when the quote was saved, so that a later change to the
// record never changes a quote that went out.
struct CustomerDetails {
  std::string contact;  // the person the quote is for
  std::string address;  // several lines
  std::string country;
  std::string vat_id;   // "DE123456789"
  std::string email;
  bool operator==(const CustomerDetails&) const = default;
};

struct QuoteHeader {
  int64_t id = 0;      // the database's key; 0 until the quote is first saved
  std::string number;  // "Q-2026-0001", given at the first save; empty before
  std::string customer;
  CustomerDetails customer_details;
  int64_t customer_id = 0;  // the customer record it was made for; 0 for none
  std::string reference;
  std::string date;                    // ISO date
  std::string valid_until;             // ISO date
  std::string vat_country = kDefaultVatCountry;  // the customer's country, a VAT table name
  VatTreatment vat_treatment = VatTreatment::kCountry;
  // The reseller's country, for kLocal: the Settings window's home country
  // when the quote was last saved.
  std::string home_country = kDefaultVatCountry;
  std::string base_currency = "EUR";    // the price lists' currency when the quote was made
  CurrencyRate currency;                // the quote's currency and the rate it was made with
  std::string notes;
  // Raised by every save: a save is taken only over the version it was read
  // at, so two windows never silently overwrite each other. 0 until saved.
  int64_t version = 0;
  std::string saved_by;  // who saved this version (the Settings window's name)
  std::string saved_at;  // and when, local time: "2026-12-18 14:02"
  // Who first saved the quote, and when; empty for a quote made before
  // Pricora kept it.
  std::string created_by;
  std::string created_at;
  // Its life (lifecycle.h). A quote that is not a Draft is read only and
  // totals with the VAT it was sent with: `vat_rate` and `vat_label`, kept
  // by every save of a Draft and frozen when it is first marked.
  QuoteStatus status = QuoteStatus::kDraft;
  int revision = 1;      // 1 for the first; `number` carries "-2" from the second on
  double vat_rate = 0;   // in percent, as QuoteTotals::vat_rate
  std::string vat_label;
  std::string status_on;  // the day of the last status change (StatusChange::on)
  // A sent revision with a newer one marked after it: worked out by the store.
  bool superseded = false;
  std::vector<StatusChange> history;  // oldest first
  bool operator==(const QuoteHeader&) const = default;
};

// Why the customer, the reference or the notes are too long to keep
// ("its notes are longer than 64 KB"), or nothing.
std::optional<std::string> TextTooLong(const QuoteHeader& header);

inline constexpr int kMaxQuoteQuantity = 1000000;

struct QuoteLine {
  LineSource source;        // what re-pricing reads
  std::string description;  // the inputs in words (SourceDescription)
  // One unit's cost in the price lists' currency, as the page computed it
  // (not rounded): the monthly and yearly amounts, or the one-time amount.
  PeriodAmounts cost{};
  // Dealerdesk: one unit's sell prices from the price table, as the page
  // shows them. Other pages have none and sell at cost plus `markup_percent`.
  std::optional<PeriodAmounts> sell;
  double markup_percent = 0;
  int quantity = 1;  // whole units, 1 to kMaxQuoteQuantity; multiplies the line
  // Taken off the sell price after the markup, in percent (0 to 100).
  double discount_percent = 0;
  // An option the customer may add: priced, printed under "Optional", and
  // left out of every total.
  bool optional = false;
  // The line's words for the customer, as the reseller put them; empty for
  // `description` (the page's words, which re-pricing keeps up to date).
  std::string wording;
  bool operator==(const QuoteLine&) const = default;
};

struct Quote {
  QuoteHeader header;
  std::vector<QuoteLine> lines;
  bool operator==(const Quote&) const = default;
};

// The quote's VAT as the pages hold theirs.
VatChoice VatOf(const QuoteHeader& header);

// A new, unsaved quote dated `today` (ISO), valid for kQuoteValidityDays, with
// the given VAT and the price lists' currency at rate 1.
Quote NewQuote(const std::string& today, const std::string& vat_country, VatTreatment treatment,
               const std::string& home_country, const std::string& base_currency);

// A new Draft revision of `from` (a read-only quote) dated `today`: the same
// lines, customer, currency and rate, no id, history or stamps yet, its
// number the root's and its revision the next (the store gives the one
// that is free when it is saved).
Quote MakeRevision(const Quote& from, const std::string& today);

// Default markup per service, in percent; Dealerdesk lines take their sell
// prices from the price table and have none.
struct Markups {
  std::array<double, kServiceCount> percent{};
  double For(Service service) const { return percent[static_cast<size_t>(ServiceIndex(service))]; }
  void Set(Service service, double value) {
    percent[static_cast<size_t>(ServiceIndex(service))] = value;
  }
  bool operator==(const Markups&) const = default;
};
// The services that sell at cost plus a markup, in the order a dialog lists
// them: Stravo, Mailshift, Webnest, Nodefarm.
inline constexpr Service kMarkupServices[] = {Service::kStravo, Service::kMailshift,
                                              Service::kWebnest, Service::kNodefarm};
// A markup a line can carry: finite, from -100 (sold for nothing) to 100,000.
bool IsUsableMarkup(double percent);
// A discount a line can carry: finite, from 0 to 100 (given away).
bool IsUsableDiscount(double percent);
// The words the customer reads for `line`: its wording, else its description.
const std::string& LineWords(const QuoteLine& line);

// Why `quote` cannot take `rate`, or nothing: a rate that is not usable, or
// one so small that every amount of the quote (1.00 when it has none) would
// become 0.00, as in "At 0.001 every amount of the quote would be 0.00".
std::optional<std::string> RateRefusal(const Quote& quote, double rate);

// A Dealerdesk line for more than one client: the page counts its monthly
// cost once per client and its yearly cost once, so its monthly figures can
// show a loss beside a yearly profit.
bool IncludesClientFactor(const QuoteLine& line);

// One line in the quote's currency, in cents.
struct LineFigures {
  PeriodCents unit_cost{};  // one unit's cost, converted and rounded to cents
  PeriodCents unit_sell{};  // one unit's sell price, converted and rounded to cents
  PeriodCents cost{};       // unit_cost x quantity
  PeriodCents sell{};       // unit_sell x quantity: the line's net amount
  PeriodCents profit{};     // sell - cost
};

struct QuoteTotals {
  std::vector<LineFigures> lines;  // one per quote line, in order, optional ones included
  PeriodCents cost{};              // sums of the lines that are not optional
  PeriodCents net{};
  PeriodCents profit{};
  PeriodCents vat{};    // CalcVAT of the net total, as the pages round it
  PeriodCents gross{};  // net + vat
  // Profit in percent of the net total; none for a period with no sales.
  std::array<std::optional<double>, kPeriodCount> margin_percent{};
  double vat_rate = 0;  // in percent: 24 for Greece; 0 when exempt or reverse charge
  // The country whose rate is charged: the customer's, or under Local VAT the
  // reseller's home country; empty when no VAT is charged.
  std::string vat_country;
  // "VAT 24%", "Local VAT 19% (Germany)", "VAT exempt", "Reverse charge (VAT
  // paid by the customer)".
  std::string vat_label;
  // Why nothing could be totalled, such as "Line 2: the quantity must be a
  // whole number from 1 to 1000000" or "\"Atlantis\" is not a country of the
  // VAT table"; with it set, `lines` is empty and every amount 0.
  std::optional<std::string> error;
};

// The figures of every line and the totals:
// - a unit's sell price in the price lists' currency is the line's given sell
//   price, else cost x (1 + markup / 100), times (1 - discount / 100),
//   rounded to cents;
// - unit cost and unit sell are then converted at the quote's rate, each
//   rounded to cents, and multiplied by the quantity;
// - totals are sums of the cents of the lines that are not optional; VAT is CalcVAT of each net total for
//   the country the treatment names (none when exempt or reverse charge),
//   and gross is net plus VAT.
// Cents are rounded as the pages round (RoundTo2: halves away from zero). An
// unusable rate, markup or quantity, an amount beyond 1e12 or an unknown
// country gives `error`.
QuoteTotals ComputeTotals(const Quote& quote);

// "1234.50", "-0.05": cents as the sheets print them, two decimals, "." always.
std::string MoneyText(Cents cents);

}  // namespace pricora
