#include "quotes/quote.h"
#include "quotes/quotesheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "pricing/vat.h"
#include "quotes/dates.h"

namespace pricora {
namespace {

QuoteLine Line(Service service, PeriodAmounts cost, double markup, int quantity = 1) {
  QuoteLine line;
  line.source.service = service;
  line.cost = cost;
  line.markup_percent = markup;
  line.quantity = quantity;
  return line;
}

// Four pages' lines, as the worked examples of the pages price them.
Quote ExampleQuote() {
  Quote quote = NewQuote("2026-03-02", "Greece", VatTreatment::kCountry, "Greece", "EUR");
  quote.lines.push_back(Line(Service::kStravo, {28, 270, 0}, 25, 2));
  quote.lines.push_back(Line(Service::kMailshift, {0, 0, 57.5}, 10));
  QuoteLine dealerdesk = Line(Service::kDealerdesk, {15, 60, 0}, 0);
  dealerdesk.sell = PeriodAmounts{8, 96, 0};
  quote.lines.push_back(dealerdesk);
  quote.lines.push_back(Line(Service::kWebnest, {24, 252, 0}, 12.5));
  return quote;
}

std::vector<std::string> Texts(const PeriodCents& cents) {
  return {MoneyText(cents[kMonthly]), MoneyText(cents[kYearly]), MoneyText(cents[kOnce])};
}

using T = std::vector<std::string>;

TEST(QuoteTotals, LinesSellAtCostPlusMarkupAndDealerdeskAtItsOwnPrices) {
  const QuoteTotals t = ComputeTotals(ExampleQuote());
  ASSERT_FALSE(t.error) << *t.error;
  ASSERT_EQ(t.lines.size(), 4u);
  // Stravo: 28 x 1.25 = 35.00 and 270 x 1.25 = 337.50 a unit, two units.
  EXPECT_EQ(Texts(t.lines[0].unit_sell), (T{"35.00", "337.50", "0.00"}));
  EXPECT_EQ(Texts(t.lines[0].sell), (T{"70.00", "675.00", "0.00"}));
  EXPECT_EQ(Texts(t.lines[0].profit), (T{"14.00", "135.00", "0.00"}));
  // Mailshift is charged once.
  EXPECT_EQ(Texts(t.lines[1].sell), (T{"0.00", "0.00", "63.25"}));
  // Dealerdesk: the price table's sell prices, whatever the markup says; the
  // monthly cost carries the client factor, the sell price does not.
  EXPECT_EQ(Texts(t.lines[2].sell), (T{"8.00", "96.00", "0.00"}));
  EXPECT_EQ(Texts(t.lines[2].profit), (T{"-7.00", "36.00", "0.00"}));
  EXPECT_EQ(Texts(t.lines[3].sell), (T{"27.00", "283.50", "0.00"}));

  EXPECT_EQ(Texts(t.cost), (T{"95.00", "852.00", "57.50"}));
  EXPECT_EQ(Texts(t.net), (T{"105.00", "1054.50", "63.25"}));
  EXPECT_EQ(Texts(t.profit), (T{"10.00", "202.50", "5.75"}));
  EXPECT_EQ(t.vat_label, "VAT 24%");
  EXPECT_EQ(Texts(t.vat), (T{"25.20", "253.08", "15.18"}));
  EXPECT_EQ(Texts(t.gross), (T{"130.20", "1307.58", "78.43"}));
  ASSERT_TRUE(t.margin_percent[kMonthly]);
  EXPECT_NEAR(*t.margin_percent[kMonthly], 9.5238, 1e-4);
}

TEST(QuoteTotals, ConvertsEachUnitToCentsBeforeTheQuantity) {
  Quote quote = ExampleQuote();
  quote.header.currency = {"GBP", 0.85, "2026-03-01"};
  const QuoteTotals t = ComputeTotals(quote);
  ASSERT_FALSE(t.error);
  // 337.50 x 0.85 = 286.875 rounds away from zero to 286.88 a unit; two units
  // are 573.76, not 573.75 from converting the line's 675.00.
  EXPECT_EQ(Texts(t.lines[0].unit_sell), (T{"29.75", "286.88", "0.00"}));
  EXPECT_EQ(Texts(t.lines[0].sell), (T{"59.50", "573.76", "0.00"}));
  EXPECT_EQ(Texts(t.lines[0].cost), (T{"47.60", "459.00", "0.00"}));
  // 8.00 -> 6.80, 27.00 -> 22.95: the net is the sum of the converted lines.
  EXPECT_EQ(Texts(t.net), (T{"89.25", "896.34", "53.76"}));
}

TEST(QuoteTotals, RoundsHalfCentsAsTheirDecimalValueWould) {
  Quote quote = NewQuote("2026-03-02", "Greece", VatTreatment::kCountry, "Greece", "EUR");
  // 0.1 x 1.05 = 0.105 lies just below 0.105 in binary; as the decimal it
  // stands for it is a half cent and goes up.
  quote.lines.push_back(Line(Service::kStravo, {0.1, 1.005, 0}, 5));
  quote.lines.push_back(Line(Service::kStravo, {1.005, 0, 0}, 0));
  const QuoteTotals t = ComputeTotals(quote);
  ASSERT_FALSE(t.error);
  EXPECT_EQ(Texts(t.lines[0].unit_sell), (T{"0.11", "1.06", "0.00"}));
  EXPECT_EQ(Texts(t.lines[1].unit_cost), (T{"1.01", "0.00", "0.00"}));
}

// Local VAT charges the reseller's home country and names it, on the totals
// and on the sheet; without VAT the last row is a plain "Total".
TEST(QuoteTotals, VatFollowsTheTreatment) {
  struct Case {
    VatTreatment treatment;
    const char* label;
    const char* in_words;  // the command line's heading
    const char* sheet;     // the sheet's VAT line, worded as the pages word it
    const char* gross;     // the last row
    const char* vat;       // of the monthly net 105.00
  };
  const Case cases[] = {
      // Greece, the customer's country
      {VatTreatment::kCountry, "VAT 24%", "VAT 24% (Greece)", "VAT: Greece, 24%", "Total with VAT",
       "25.20"},
      // Germany, the reseller's
      {VatTreatment::kLocal, "Local VAT 19% (Germany)", "Local VAT 19% (Germany)",
       "Local VAT: Germany, 19%", "Total with VAT", "19.95"},
      {VatTreatment::kExempt, "VAT exempt", "VAT exempt", "VAT exempt", "Total", "0.00"},
      {VatTreatment::kReverseCharge, "Reverse charge (VAT paid by the customer)",
       "Reverse charge (VAT paid by the customer)", "Reverse charge (VAT paid by the customer)",
       "Total", "0.00"},
  };
  for (const Case& c : cases) {
    Quote quote = ExampleQuote();
    quote.header.vat_treatment = c.treatment;
    quote.header.home_country = "Germany";
    const QuoteTotals t = ComputeTotals(quote);
    ASSERT_FALSE(t.error);
    EXPECT_EQ(t.vat_label, c.label);
    EXPECT_EQ(VatInWords(quote.header, t), c.in_words);
    EXPECT_EQ(GrossLabel(t), c.gross);
    EXPECT_EQ(MoneyText(t.vat[kMonthly]), c.vat) << c.label;
    EXPECT_EQ(t.gross[kMonthly], t.net[kMonthly] + t.vat[kMonthly]);

    const PrintSheet sheet = QuoteSheet(quote, t, QuoteSheetKind::kCustomer);
    ASSERT_TRUE(sheet.vat);
    EXPECT_EQ(*sheet.vat, std::string(c.sheet) + "; Prices in EUR");
    const TextGrid& table = sheet.table;
    EXPECT_EQ(table.Cell(0, table.RowCount() - 2), c.label);
    EXPECT_EQ(table.Cell(0, table.RowCount() - 1), c.gross);
  }
}

TEST(QuoteTotals, RefusesWhatCannotBeTotalled) {
  struct Case {
    const char* what;
    void (*change)(Quote&);
    const char* error;
  };
  const Case cases[] = {
      {"no units", [](Quote& q) { q.lines[1].quantity = 0; },
       "Line 2: the quantity must be a whole number from 1 to 1000000"},
      {"a markup below -100%", [](Quote& q) { q.lines[0].markup_percent = -150; },
       "Line 1: the markup must lie between -100% and 100000%"},
      {"a cost past 1e12", [](Quote& q) { q.lines[3].cost[kYearly] = 2e12; },
       "Line 4: the amount is no number or too large"},
      {"a line past 1e12 through its quantity",
       [](Quote& q) {
         q.lines[0].cost[kMonthly] = 1e7;
         q.lines[0].quantity = 1000000;
       },
       "Line 1: the amount is no number or too large"},
      {"a rate of 0",
       [](Quote& q) {
         q.header.currency = {"SEK", 0, "2026-03-01"};
       },
       "The rate of SEK must be above 0 and at most 1000000"},
      {"a country outside the table", [](Quote& q) { q.header.vat_country = "Atlantis"; },
       "\"Atlantis\" is not a country of the VAT table"},
  };
  for (const Case& c : cases) {
    Quote quote = ExampleQuote();
    c.change(quote);
    const QuoteTotals t = ComputeTotals(quote);
    EXPECT_EQ(t.error.value_or("(none)"), c.error) << c.what;
    EXPECT_TRUE(t.lines.empty()) << c.what;
    EXPECT_EQ(t.net, (PeriodCents{})) << c.what;
  }
  // A Dealerdesk line's markup is never read.
  Quote quote = ExampleQuote();
  quote.lines[2].markup_percent = -1000;
  EXPECT_FALSE(ComputeTotals(quote).error);
}

// Halves away from zero on exact integers: the reference the model must meet.
int64_t RoundedRatio(int64_t numerator, int64_t denominator) {
  return (2 * numerator + denominator) / (2 * denominator);
}

TEST(QuoteTotals, SweepOfCentsMarkupsAndRatesAddsUpToTheCent) {
  const int64_t markup_tenths[] = {0, 50, 125, 170, 333, 1000, 2500};
  const int64_t rate_millionths[] = {1000000, 850000, 1083700, 11400000, 9123};
  const std::vector<std::string> countries = VATCountryNames();
  int combination = 0;
  for (int64_t m : markup_tenths) {
    for (int64_t r : rate_millionths) {
      const std::string country = countries[static_cast<size_t>(combination++) % 8];
      Quote quote = NewQuote("2026-03-02", country, VatTreatment::kCountry, country, "EUR");
      quote.header.currency = {"XXX", static_cast<double>(r) / 1e6, "2026-03-01"};
      for (int64_t cents = 0; cents <= 10000; ++cents) {
        QuoteLine line = Line(Service::kWebnest, {cents / 100.0, 0, 0}, static_cast<double>(m) / 10,
                              1 + static_cast<int>(cents % 7));
        quote.lines.push_back(line);
      }
      const QuoteTotals t = ComputeTotals(quote);
      ASSERT_FALSE(t.error);
      int64_t net = 0;
      for (int64_t cents = 0; cents <= 10000; ++cents) {
        const int64_t sell = RoundedRatio(cents * (1000 + m), 1000);
        const int64_t unit = RoundedRatio(sell * r, 1000000);
        const LineFigures& f = t.lines[static_cast<size_t>(cents)];
        ASSERT_EQ(f.unit_sell[kMonthly], unit)
            << cents << " cents, markup " << m / 10.0 << "%, rate " << r / 1e6;
        net += unit * (1 + cents % 7);
      }
      ASSERT_EQ(t.net[kMonthly], net);
      const int64_t rate = static_cast<int64_t>(GetVATRate(country));
      EXPECT_EQ(t.vat[kMonthly], RoundedRatio(net * rate, 100)) << country;
      EXPECT_EQ(t.vat[kMonthly] + t.net[kMonthly], t.gross[kMonthly]);
      // The gross is what the pages print as the total with VAT.
      EXPECT_EQ(MoneyText(t.gross[kMonthly]),
                MoneyText(static_cast<int64_t>(
                    std::llround(CalcVAT(static_cast<double>(net) / 100, country, true) * 100))));
    }
  }
}

// A discount is taken after the markup, with one rounding to the cent; an
// optional line is priced and in no total. Every total is still exactly the
// sum of the lines it holds.
TEST(QuoteTotals, SweepOfDiscountsAndOptionalLinesAddsUpToTheCent) {
  const int64_t markup_tenths[] = {0, 125, 333, 2500};
  const int64_t discount_tenths[] = {0, 50, 125, 333, 1000};
  for (int64_t m : markup_tenths) {
    for (int64_t d : discount_tenths) {
      Quote quote = NewQuote("2026-03-02", "Germany", VatTreatment::kCountry, "Germany", "EUR");
      for (int64_t cents = 0; cents <= 5000; ++cents) {
        QuoteLine line = Line(Service::kWebnest, {cents / 100.0, cents / 10.0, 0},
                              static_cast<double>(m) / 10, 1 + static_cast<int>(cents % 5));
        line.discount_percent = static_cast<double>(d) / 10;
        line.optional = cents % 3 == 0;
        quote.lines.push_back(line);
      }
      const QuoteTotals t = ComputeTotals(quote);
      ASSERT_FALSE(t.error);
      PeriodCents net{};
      for (int64_t cents = 0; cents <= 5000; ++cents) {
        const LineFigures& f = t.lines[static_cast<size_t>(cents)];
        // cost x (1 + m/1000) x (1 - d/1000), rounded half away from zero.
        const int64_t sell = RoundedRatio(cents * (1000 + m) * (1000 - d), 1000000);
        ASSERT_EQ(f.unit_sell[kMonthly], sell)
            << cents << " cents, markup " << m / 10.0 << "%, discount " << d / 10.0 << "%";
        ASSERT_EQ(f.sell[kMonthly], sell * (1 + cents % 5));
        if (cents % 3 != 0) {
          for (size_t p = 0; p < kPeriodCount; ++p) net[p] += f.sell[p];
        }
      }
      EXPECT_EQ(t.net, net);
      EXPECT_EQ(t.gross[kYearly], t.net[kYearly] + t.vat[kYearly]);
    }
  }
  // Out of range: refused like a markup.
  Quote quote = NewQuote("2026-03-02", "Germany", VatTreatment::kCountry, "Germany", "EUR");
  quote.lines.push_back(Line(Service::kWebnest, {10, 100, 0}, 10));
  quote.lines[0].discount_percent = 100.5;
  EXPECT_EQ(ComputeTotals(quote).error, "Line 1: the discount must lie between 0% and 100%");
}

TEST(QuoteModel, ANewQuoteHoldsForThirtyDays) {
  const Quote quote = NewQuote("2026-12-15", "Ireland", VatTreatment::kLocal, "Greece", "EUR");
  EXPECT_EQ(quote.header.valid_until, "2027-01-14");
  EXPECT_EQ(quote.header.currency, (CurrencyRate{"EUR", 1, ""}));
  EXPECT_TRUE(quote.header.number.empty());
  EXPECT_EQ(AddDays("2028-02-15", 30), "2028-03-16");  // a leap year
  EXPECT_FALSE(IsIsoDate("2026-02-29"));
  EXPECT_FALSE(IsIsoDate("2026-3-1"));
  EXPECT_TRUE(IsIsoDate(TodayIso()));
}

TEST(QuoteModel, MoneyTextHasTwoDecimals) {
  const std::pair<Cents, const char*> cases[] = {
      {0, "0.00"}, {5, "0.05"}, {-5, "-0.05"}, {123450, "1234.50"}, {-100, "-1.00"}};
  for (const auto& [cents, text] : cases) EXPECT_EQ(MoneyText(cents), text);
}

}  // namespace
}  // namespace pricora
