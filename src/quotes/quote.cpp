#include "quotes/quote.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "base/numbers.h"
#include "pricing/vat.h"
#include "quotes/dates.h"

namespace pricora {

namespace {

// Far above any real quote, low enough that cents stay exact in a double
// (below 2^53) and a sum of many lines stays inside 64 bits.
constexpr double kMaxAmount = 1e12;
constexpr Cents kMaxLineCents = static_cast<Cents>(kMaxAmount * 100);

// A value already rounded to cents, as whole cents; nothing when it is no
// amount a quote can hold.
std::optional<Cents> ToCents(double rounded) {
  if (!std::isfinite(rounded) || std::fabs(rounded) > kMaxAmount) return std::nullopt;
  return static_cast<Cents>(std::llround(rounded * 100));
}

std::string LineError(size_t index, const std::string& what) {
  return "Line " + std::to_string(index + 1) + ": " + what;
}

// The figures of one line, or the reason it has none.
std::optional<std::string> FigureLine(const QuoteLine& line, double rate, LineFigures& out) {
  if (line.quantity < 1 || line.quantity > kMaxQuoteQuantity) {
    return "the quantity must be a whole number from 1 to " + std::to_string(kMaxQuoteQuantity);
  }
  if (!line.sell && !IsUsableMarkup(line.markup_percent)) {
    return "the markup must lie between -100% and 100000%";
  }
  if (!IsUsableDiscount(line.discount_percent)) {
    return "the discount must lie between 0% and 100%";
  }
  const double factor = 1 + line.markup_percent / 100;
  const double kept = 1 - line.discount_percent / 100;
  for (int p = 0; p < kPeriodCount; ++p) {
    const double cost = line.cost[static_cast<size_t>(p)];
    // The sell price is rounded to cents in the price lists' currency first,
    // as the reseller set it, and only then converted.
    const double list = line.sell ? (*line.sell)[static_cast<size_t>(p)] : cost * factor;
    // Without a discount the sell price is exactly as before: no factor of 1.0
    // is ever multiplied in.
    const double sell = RoundTo2(line.discount_percent == 0 ? list : list * kept);
    const std::optional<Cents> unit_cost = ToCents(RoundTo2(cost * rate));
    const std::optional<Cents> unit_sell =
        std::isfinite(sell) ? ToCents(RoundTo2(sell * rate)) : std::nullopt;
    if (!unit_cost || !unit_sell || std::llabs(*unit_cost) > kMaxLineCents / line.quantity ||
        std::llabs(*unit_sell) > kMaxLineCents / line.quantity) {
      return "the amount is no number or too large";
    }
    out.unit_cost[static_cast<size_t>(p)] = *unit_cost;
    out.unit_sell[static_cast<size_t>(p)] = *unit_sell;
    out.cost[static_cast<size_t>(p)] = *unit_cost * line.quantity;
    out.sell[static_cast<size_t>(p)] = *unit_sell * line.quantity;
    out.profit[static_cast<size_t>(p)] =
        out.sell[static_cast<size_t>(p)] - out.cost[static_cast<size_t>(p)];
  }
  return std::nullopt;
}

// The country whose rate applies, or none when no VAT is charged: the
// pages' own rule. A mode that charges VAT always gives its country, even an
// empty one, so that a quote without a country is refused as one of an
// unknown country, not totalled without VAT under the reverse-charge label.
std::optional<std::string> VatCountry(const QuoteHeader& header) {
  const VatChoice choice = VatOf(header);
  if (!ChargesVat(choice)) return std::nullopt;
  return RatedCountry(choice);
}

QuoteTotals Failed(std::string error) {
  QuoteTotals totals;
  totals.error = std::move(error);
  return totals;
}

}  // namespace

VatChoice VatOf(const QuoteHeader& header) {
  return VatChoice{header.vat_country, header.vat_treatment, header.home_country};
}

bool IsCurrencyCode(const std::string& code) {
  if (code.size() != 3) return false;
  for (char c : code) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

std::string CutToLimit(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t end = limit;
  // Back over continuation bytes (10xxxxxx) to the start of a character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::optional<std::string> TextTooLong(const QuoteHeader& header) {
  if (header.customer.size() > kTextFieldLimit) return "its customer is longer than 1 KB";
  if (header.reference.size() > kTextFieldLimit) return "its reference is longer than 1 KB";
  if (header.notes.size() > kNotesLimit) return "its notes are longer than 64 KB";
  const CustomerDetails& d = header.customer_details;
  for (const std::string* text : {&d.contact, &d.address, &d.country, &d.vat_id, &d.email}) {
    if (text->size() > kTextFieldLimit) return "a detail of its customer is longer than 1 KB";
  }
  return std::nullopt;
}

bool IsUsableRate(double rate) { return std::isfinite(rate) && rate > 0 && rate <= 1e6; }

bool IsUsableMarkup(double percent) {
  return std::isfinite(percent) && percent >= -100 && percent <= 100000;
}

std::optional<std::string> RateRefusal(const Quote& quote, double rate) {
  if (!IsUsableRate(rate)) return "The rate must be a number above 0 and at most 1000000, such as 1.085";
  // The largest amount of the quote in the price lists' currency.
  double largest = 0;
  for (const QuoteLine& line : quote.lines) {
    for (size_t p = 0; p < kPeriodCount; ++p) {
      largest = std::max(largest, std::fabs(line.cost[p]));
      const double sell =
          line.sell ? (*line.sell)[p] : line.cost[p] * (1 + line.markup_percent / 100);
      if (std::isfinite(sell)) largest = std::max(largest, std::fabs(sell));
    }
  }
  if (largest == 0) largest = 1;
  if (RoundTo2(largest * rate) == 0) {
    return "At " + FloatToStr(rate) + " every amount of the quote would be 0.00: that is no rate";
  }
  return std::nullopt;
}

bool IncludesClientFactor(const QuoteLine& line) {
  return line.source.service == Service::kDealerdesk && line.source.clients > 1;
}

Quote NewQuote(const std::string& today, const std::string& vat_country, VatTreatment treatment,
               const std::string& home_country, const std::string& base_currency) {
  Quote quote;
  QuoteHeader& h = quote.header;
  h.date = today;
  h.valid_until = AddDays(today, kQuoteValidityDays).value_or("");
  h.vat_country = vat_country;
  h.vat_treatment = treatment;
  h.home_country = home_country;
  h.base_currency = base_currency;
  h.currency = CurrencyRate{base_currency, 1, ""};
  return quote;
}

QuoteTotals ComputeTotals(const Quote& quote) {
  const QuoteHeader& header = quote.header;
  if (!IsUsableRate(header.currency.rate)) {
    return Failed("The rate of " + header.currency.code + " must be above 0 and at most 1000000");
  }
  QuoteTotals totals;
  totals.lines.resize(quote.lines.size());
  for (size_t i = 0; i < quote.lines.size(); ++i) {
    if (auto error = FigureLine(quote.lines[i], header.currency.rate, totals.lines[i])) {
      return Failed(LineError(i, *error));
    }
    // An optional line has its own prices and is in no total.
    if (quote.lines[i].optional) continue;
    for (size_t p = 0; p < kPeriodCount; ++p) {
      // Each line is below 1e14 cents, so tens of thousands of lines still sum
      // inside 64 bits; the check keeps a wrapped total from ever showing.
      const LineFigures& f = totals.lines[i];
      if (__builtin_add_overflow(totals.cost[p], f.cost[p], &totals.cost[p]) ||
          __builtin_add_overflow(totals.net[p], f.sell[p], &totals.net[p])) {
        return Failed(LineError(i, "the total is too large"));
      }
      totals.profit[p] = totals.net[p] - totals.cost[p];
    }
  }

  const std::optional<std::string> country = VatCountry(header);
  // A quote that went to the customer keeps the VAT it was sent with,
  // whatever the VAT table says today.
  const bool frozen = IsReadOnly(header.status) && !header.vat_label.empty();
  if (frozen) {
    totals.vat_rate = country ? header.vat_rate : 0;
    totals.vat_country = country.value_or("");
    totals.vat_label = header.vat_label;
  } else if (!country) {
    totals.vat_label = header.vat_treatment == VatTreatment::kExempt
                           ? "VAT exempt"
                           : "Reverse charge (VAT paid by the customer)";
  } else {
    try {
      totals.vat_rate = GetVATRate(*country);
    } catch (const UnknownCountryError& e) {
      return Failed(e.what());
    }
    totals.vat_country = *country;
    totals.vat_label = "VAT " + FloatToStr(totals.vat_rate) + "%";
    // Local VAT names its country: it is not the customer's.
    if (header.vat_treatment == VatTreatment::kLocal) {
      totals.vat_label = "Local " + totals.vat_label + " (" + *country + ")";
    }
  }
  for (size_t p = 0; p < kPeriodCount; ++p) {
    if (country) {
      // The pages' own VAT: the net total's VAT rounded to cents once.
      const std::optional<Cents> vat =
          ToCents(frozen ? CalcVATAtRate(totals.net[p] / 100.0, totals.vat_rate, false)
                         : CalcVAT(totals.net[p] / 100.0, *country, false));
      if (!vat) return Failed("The VAT of the total is too large");
      totals.vat[p] = *vat;
    }
    totals.gross[p] = totals.net[p] + totals.vat[p];
    if (totals.net[p] != 0) {
      totals.margin_percent[p] =
          static_cast<double>(totals.profit[p]) / static_cast<double>(totals.net[p]) * 100;
    }
  }
  return totals;
}

bool IsUsableDiscount(double percent) {
  return std::isfinite(percent) && percent >= 0 && percent <= 100;
}

const std::string& LineWords(const QuoteLine& line) {
  return line.wording.empty() ? line.description : line.wording;
}

Quote MakeRevision(const Quote& from, const std::string& today) {
  Quote next;
  next.lines = from.lines;
  QuoteHeader& h = next.header;
  const QuoteHeader& f = from.header;
  h.number = RootNumber(f.number, f.revision);
  h.revision = f.revision + 1;
  h.customer = f.customer;
  h.customer_details = f.customer_details;
  h.customer_id = f.customer_id;
  h.reference = f.reference;
  h.date = today;
  h.valid_until = AddDays(today, kQuoteValidityDays).value_or(today);
  h.vat_country = f.vat_country;
  h.vat_treatment = f.vat_treatment;
  h.home_country = f.home_country;
  h.base_currency = f.base_currency;
  h.currency = f.currency;
  h.notes = f.notes;
  return next;
}

std::string MoneyText(Cents cents) {
  const bool negative = cents < 0;
  // Through unsigned arithmetic, so that even the most negative value has a text.
  const uint64_t size = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  const unsigned hundredths = static_cast<unsigned>(size % 100);
  return (negative ? "-" : "") + std::to_string(size / 100) + "." +
         static_cast<char>('0' + hundredths / 10) + static_cast<char>('0' + hundredths % 10);
}

}  // namespace pricora
