#include "quotes/quotesheetcontent.h"

#include <algorithm>

#include "base/numbers.h"

namespace pricora {

namespace {

std::string Money(Cents cents) { return MoneyText(cents); }

// A text of several lines, one entry each; blank lines at its end dropped.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos) {
    lines.pop_back();
  }
  return lines;
}

bool ChargesOnce(const LineFigures& f) { return f.unit_sell[kOnce] != 0 || f.unit_cost[kOnce] != 0; }

// Whether a line is billed per period. One with no amount at all stands with
// those, as the pages that price per month and per year gave it.
bool Recurs(const LineFigures& f) {
  for (Period p : {kMonthly, kYearly}) {
    if (f.unit_sell[p] != 0 || f.unit_cost[p] != 0) return true;
  }
  return !ChargesOnce(f);
}

// How a total of `period` is named: "Net per month", "Total with VAT, payable once".
std::string Per(Period period) {
  switch (period) {
    case kMonthly:
      return " per month";
    case kYearly:
      return " per year";
    case kOnce:
      break;
  }
  return ", payable once";
}

std::string MarginText(const std::optional<double>& margin) {
  return margin ? FormatFixed1(*margin) + "%" : std::string("–");
}

class Builder {
 public:
  Builder(const Quote& quote, const QuoteTotals& totals, bool internal)
      : quote_(quote), totals_(totals), internal_(internal) {
    // The unit price before a discount is the price the same calculation
    // gives without it, rounded as that calculation rounds: the quote once
    // more with no discount.
    const bool discounted = std::any_of(quote.lines.begin(), quote.lines.end(),
                                        [](const QuoteLine& l) { return l.discount_percent != 0; });
    if (discounted) {
      Quote plain = quote;
      for (QuoteLine& line : plain.lines) line.discount_percent = 0;
      list_ = ComputeTotals(plain);
    }
  }

  std::vector<size_t> Rows(bool optional, bool (*belongs)(const LineFigures&)) const {
    std::vector<size_t> rows;
    for (size_t i = 0; i < quote_.lines.size(); ++i) {
      if (quote_.lines[i].optional == optional && belongs(totals_.lines[i])) rows.push_back(i);
    }
    return rows;
  }

  // A table of the lines `rows` at their prices of `period`, and its totals.
  DocumentSection PeriodSection(const std::vector<size_t>& rows, Period period) const {
    const bool discount = AnyDiscount(rows);
    DocumentSection section;
    TextGrid& t = section.table;
    Add(t, "Description", ColumnKind::kText);
    Add(t, "Quantity", ColumnKind::kQuantity);
    if (internal_) {
      Add(t, "Unit cost", ColumnKind::kMoney);
      Add(t, "Markup %", ColumnKind::kQuantity);
    }
    Add(t, "Unit price", ColumnKind::kMoney);
    if (discount) Add(t, "Discount %", ColumnKind::kQuantity);
    Add(t, "Amount", ColumnKind::kMoney);
    if (internal_) {
      Add(t, "Cost", ColumnKind::kMoney);
      Add(t, "Profit", ColumnKind::kMoney);
    }
    for (size_t i : rows) {
      const QuoteLine& line = quote_.lines[i];
      const LineFigures& f = totals_.lines[i];
      std::vector<std::string> row{Words(line), std::to_string(line.quantity)};
      if (internal_) {
        row.push_back(Money(f.unit_cost[period]));
        row.push_back(MarkupText(line));
      }
      row.push_back(UnitPrice(i, period));
      if (discount) row.push_back(DiscountText(line));
      row.push_back(Money(f.sell[period]));
      if (internal_) {
        row.push_back(Money(f.cost[period]));
        row.push_back(Money(f.profit[period]));
      }
      t.AppendRow(row);
    }
    const std::string per = Per(period);
    section.totals = {{"Net" + per, Money(totals_.net[period])},
                      {totals_.vat_label, Money(totals_.vat[period])},
                      {GrossLabel(totals_) + per, Money(totals_.gross[period]), true}};
    if (internal_) {
      section.totals.push_back({"Cost" + per, Money(totals_.cost[period])});
      section.totals.push_back({"Profit" + per, Money(totals_.profit[period])});
      section.totals.push_back({"Margin", MarginText(totals_.margin_percent[period])});
    }
    return section;
  }

  // The optional lines, each at its own prices of the periods it has, with
  // no total.
  DocumentSection OptionalSection(const std::vector<size_t>& rows) const {
    std::vector<Period> periods;
    auto any = [&](bool (*belongs)(const LineFigures&)) {
      return std::any_of(rows.begin(), rows.end(),
                         [&](size_t i) { return belongs(totals_.lines[i]); });
    };
    if (any(Recurs)) periods = {kMonthly, kYearly};
    if (any(ChargesOnce)) periods.push_back(kOnce);
    const bool discount = AnyDiscount(rows);
    DocumentSection section;
    TextGrid& t = section.table;
    Add(t, "Description", ColumnKind::kText);
    Add(t, "Quantity", ColumnKind::kQuantity);
    if (internal_) Add(t, "Markup %", ColumnKind::kQuantity);
    if (discount) Add(t, "Discount %", ColumnKind::kQuantity);
    static const char* const kCustomerTitles[] = {"Billed monthly", "Billed yearly", "One-time"};
    for (Period p : periods) {
      Add(t, internal_ ? PeriodTitle(p) : kCustomerTitles[p], ColumnKind::kMoney);
    }
    if (internal_) {
      for (Period p : periods) Add(t, std::string(PeriodTitle(p)) + " cost", ColumnKind::kMoney);
      for (Period p : periods) Add(t, std::string(PeriodTitle(p)) + " profit", ColumnKind::kMoney);
    }
    for (size_t i : rows) {
      const QuoteLine& line = quote_.lines[i];
      const LineFigures& f = totals_.lines[i];
      std::vector<std::string> row{Words(line), std::to_string(line.quantity)};
      if (internal_) row.push_back(MarkupText(line));
      if (discount) row.push_back(DiscountText(line));
      // A line's cells of periods it is not billed for stay empty, so that
      // no 0.00 reads as an option given away.
      auto amounts = [&](const PeriodCents& cents) {
        for (Period p : periods) {
          const bool has = p == kOnce ? ChargesOnce(f) : Recurs(f);
          row.push_back(has ? Money(cents[p]) : "");
        }
      };
      amounts(f.sell);
      if (internal_) {
        amounts(f.cost);
        amounts(f.profit);
      }
      t.AppendRow(row);
    }
    return section;
  }

  bool client_factor() const { return client_factor_; }

 private:
  static void Add(TextGrid& grid, const std::string& title, ColumnKind kind) {
    grid.columns.push_back({title, 100, kind});
  }

  bool AnyDiscount(const std::vector<size_t>& rows) const {
    return std::any_of(rows.begin(), rows.end(),
                       [&](size_t i) { return quote_.lines[i].discount_percent != 0; });
  }

  // The line's words; on the internal sheet a line whose monthly cost and
  // profit include the client factor is marked, and a note says what that is.
  std::string Words(const QuoteLine& line) const {
    if (internal_ && IncludesClientFactor(line)) {
      client_factor_ = true;
      return LineWords(line) + " *";
    }
    return LineWords(line);
  }

  // A Dealerdesk line sells at the price table's prices and has no markup.
  static std::string MarkupText(const QuoteLine& line) {
    return line.sell ? std::string() : PercentText(line.markup_percent);
  }
  static std::string DiscountText(const QuoteLine& line) {
    return line.discount_percent == 0 ? std::string() : PercentText(line.discount_percent);
  }

  // Before the discount, where the line has one; empty in the unlikely case
  // that the quote without discounts could not be totalled (an amount beyond
  // the limit), rather than a price that is not the one before the discount.
  std::string UnitPrice(size_t i, Period period) const {
    if (quote_.lines[i].discount_percent == 0) return Money(totals_.lines[i].unit_sell[period]);
    if (!list_ || list_->error) return "";
    return Money(list_->lines[i].unit_sell[period]);
  }

  const Quote& quote_;
  const QuoteTotals& totals_;
  const bool internal_;
  std::optional<QuoteTotals> list_;
  mutable bool client_factor_ = false;
};

std::vector<std::string> CompanyContacts(const Company& c) {
  std::vector<std::string> lines;
  if (!c.vat_id.empty()) lines.push_back("VAT ID " + c.vat_id);
  if (!c.phone.empty()) lines.push_back("Phone " + c.phone);
  for (const std::string* text : {&c.email, &c.web}) {
    if (!text->empty()) lines.push_back(*text);
  }
  return lines;
}

std::vector<std::string> CustomerLines(const CustomerDetails& d) {
  std::vector<std::string> lines;
  if (!d.contact.empty()) lines.push_back(d.contact);
  for (std::string& line : LinesOf(d.address)) lines.push_back(std::move(line));
  if (!d.country.empty()) lines.push_back(d.country);
  if (!d.vat_id.empty()) lines.push_back("VAT ID " + d.vat_id);
  return lines;
}

}  // namespace

std::optional<YearlySaving> YearlySavingOf(const QuoteTotals& totals) {
  // The totals with VAT are what the customer pays; with no VAT charged they
  // are the net totals.
  const Cents twelve_months = 12 * totals.gross[kMonthly];
  const Cents saved = twelve_months - totals.gross[kYearly];
  if (twelve_months <= 0 || saved <= 0) return std::nullopt;
  // Rounded to the nearest whole percent, halves up, in whole numbers: a
  // saving is at most 12 x a total of 1e14 cents, far inside 64 bits x 200.
  const Cents percent = (200 * saved + twelve_months) / (2 * twelve_months);
  return YearlySaving{saved, static_cast<int>(percent)};
}

std::string SavingInWords(const YearlySaving& saving) {
  return "Yearly billing saves " + MoneyText(saving.amount) + " a year (" +
         (saving.percent == 0 ? std::string("less than 1") : std::to_string(saving.percent)) +
         " %)";
}

QuoteDocument QuoteSheetContent(const Quote& quote, const QuoteTotals& totals,
                                const Company& company, QuoteSheetKind kind) {
  const QuoteHeader& h = quote.header;
  const bool internal = kind == QuoteSheetKind::kInternal;
  QuoteDocument doc;
  doc.company = company.name;
  doc.company_address = LinesOf(company.address);
  doc.company_contacts = CompanyContacts(company);
  doc.title = QuoteTitle(h) + (internal ? " (internal)" : "");
  doc.customer_caption = "Quote for";
  doc.customer = h.customer;
  doc.customer_lines = CustomerLines(h.customer_details);
  if (!h.number.empty()) doc.facts.push_back({"Quote number", h.number});
  doc.facts.push_back({"Date", h.date});
  doc.facts.push_back({"Valid until", h.valid_until});
  if (!h.reference.empty()) doc.facts.push_back({"Reference", h.reference});
  doc.prices = {CurrencyInWords(h)};
  if (!totals.error) doc.prices.push_back(VatInWords(h, totals));
  // Under reverse charge the invoice names both VAT IDs; the quote says so already.
  if (h.vat_treatment == VatTreatment::kReverseCharge) {
    if (!company.vat_id.empty()) doc.prices.push_back("Supplier's VAT ID " + company.vat_id);
    if (!h.customer_details.vat_id.empty()) {
      doc.prices.push_back("Customer's VAT ID " + h.customer_details.vat_id);
    }
  }

  const std::string who = h.customer.empty() ? "" : " \u2013 " + h.customer;
  doc.pdf_title = doc.title + who;
  doc.author = company.name;
  doc.footer = (h.number.empty() ? QuoteTitle(h) : h.number) + (internal ? " (internal)" : "");
  doc.landscape = internal;

  if (!totals.error && totals.lines.size() == quote.lines.size()) {
    Builder builder(quote, totals, internal);
    const std::vector<size_t> recurring = builder.Rows(false, Recurs);
    const std::vector<size_t> once = builder.Rows(false, ChargesOnce);
    const std::vector<size_t> optional = builder.Rows(true, [](const LineFigures&) { return true; });
    if (!recurring.empty()) {
      DocumentSection monthly = builder.PeriodSection(recurring, kMonthly);
      monthly.heading = "Billed monthly";
      monthly.caption = "One of two ways to be billed for these services: every month.";
      DocumentSection yearly = builder.PeriodSection(recurring, kYearly);
      yearly.lead_in = "or";
      yearly.heading = "Billed yearly";
      yearly.caption = "The same services, billed once a year.";
      if (const std::optional<YearlySaving> saving = YearlySavingOf(totals)) {
        yearly.remarks.push_back(SavingInWords(*saving));
      }
      doc.sections.push_back(std::move(monthly));
      doc.sections.push_back(std::move(yearly));
    }
    if (!once.empty()) {
      DocumentSection section = builder.PeriodSection(once, kOnce);
      section.heading = "One-time";
      section.caption = recurring.empty() ? "Payable once."
                                          : "Payable once, whichever billing is chosen above.";
      doc.sections.push_back(std::move(section));
    }
    if (!optional.empty()) {
      DocumentSection section = builder.OptionalSection(optional);
      section.heading = "Optional";
      section.caption = "In no total above: each option can be added at the price shown.";
      doc.sections.push_back(std::move(section));
    }
    if (builder.client_factor()) doc.closing.push_back({"", {kClientFactorNote}});
  }

  if (std::vector<std::string> notes = LinesOf(h.notes); !notes.empty()) {
    doc.closing.push_back({"Notes", std::move(notes)});
  }
  if (std::vector<std::string> terms = LinesOf(company.terms); !terms.empty()) {
    doc.closing.push_back({"Terms", std::move(terms)});
  }
  if (!internal) {
    doc.acceptance = "Accepted for " + (h.customer.empty() ? std::string("the customer") : h.customer);
    doc.sign_fields = {"Name", "Date", "Signature"};
  }
  return doc;
}

}  // namespace pricora
