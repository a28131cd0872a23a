/*
 * Turns a quote and its computed totals into grids of finished text: a printed sheet for the
 * customer or for internal use, a full table, a two-column header table, and CSV or tab-separated
 * text joining the last two. Column titles are laid down first, and the rows are then pushed cell
 * by cell in the same order, so each title loop has a matching value loop. Nothing here calculates
 * prices; amounts are read from the totals, which must belong to the same quote because lines and
 * figures are paired by index. When they don't fit, the grids keep their titles and get no rows.
 */
#include "quotes/quotesheet.h"

#include "base/csv.h"
#include "base/numbers.h"

namespace pricora {

namespace {

// A grid's columns made one by one: a text, a count or money.
class Columns {
 public:
  Columns& Text(const std::string& title) { return Add(title, ColumnKind::kText); }
  Columns& Count(const std::string& title) { return Add(title, ColumnKind::kQuantity); }
  Columns& Money(const std::string& title) { return Add(title, ColumnKind::kMoney); }
  // Gives a grid with the titles collected so far and no rows; the caller appends those.
  TextGrid Grid() const {
    TextGrid grid;
    grid.columns = columns_;
    return grid;
  }

 private:
  Columns& Add(const std::string& title, ColumnKind kind) {
    // Columns stand in the order of the calls, and returning the object itself lets those calls be
    // chained.
    columns_.push_back({title, 100, kind});
    return *this;
  }
  std::vector<GridColumn> columns_;
};

std::string Money(Cents cents) { return MoneyText(cents); }

// The periods a sheet shows: monthly and yearly always, one-time when a line has one.
std::vector<Period> ShownPeriods(const QuoteTotals& totals) {
  std::vector<Period> periods{kMonthly, kYearly};
  if (HasOneTimeAmounts(totals)) periods.push_back(kOnce);
  return periods;
}


// Whether `totals` hold the figures of every line of `quote`: not so for
// totals with an error (or of another quote).
bool FiguresFor(const Quote& quote, const QuoteTotals& totals) {
  // Equal sizes are what let the table builders use one index for both quote.lines and
  // totals.lines without running past the end.
  return !totals.error && totals.lines.size() == quote.lines.size();
}

// An absent margin gives an empty cell, which keeps it apart from a margin of 0.
std::string MarginText(const std::optional<double>& margin) {
  return margin ? FormatFixed1(*margin) + "%" : std::string();
}

}  // namespace

const char* PeriodTitle(Period period) {
  // One-time is returned after the switch, so every path yields a title, even for a value outside
  // the three periods.
  switch (period) {
    case kMonthly:
      return "Monthly";
    case kYearly:
      return "Yearly";
    case kOnce:
      break;
  }
  return "One-time";
}

// A const at namespace scope is private to its source file by default; the extern declaration in
// the included header is what makes this one usable elsewhere.
const char* const kClientFactorNote =
    "* includes the client factor: Dealerdesk counts a plan's monthly cost once per client and "
    "its yearly cost once, so a monthly loss can stand beside a yearly profit.";

std::string QuoteTitle(const QuoteHeader& header) {
  return header.number.empty() ? "Quote (not saved)" : "Quote " + header.number;
}

std::string CurrencyInWords(const QuoteHeader& header) {
  const CurrencyRate& c = header.currency;
  // The price lists' own currency needs no rate, so both the rate and its date are left out.
  if (c.code == header.base_currency) return "Prices in " + c.code;
  std::string text = "Prices in " + c.code + " at " + FloatToStr(c.rate) + " per " +
                     header.base_currency;
  if (!c.date.empty()) text += " (rate of " + c.date + ")";
  return text;
}

std::string VatInWords(const QuoteHeader& header, const QuoteTotals& totals) {
  // Local VAT names its country in its label already.
  if (header.vat_treatment != VatTreatment::kCountry) return totals.vat_label;
  return totals.vat_label + " (" + totals.vat_country + ")";
}

std::string GrossLabel(const QuoteTotals& totals) {
  // The choice rests on the VAT country in the totals, not on the VAT amount: a country with 0 VAT
  // still gives "Total with VAT".
  return totals.vat_country.empty() ? "Total" : "Total with VAT";
}

bool HasOneTimeAmounts(const QuoteTotals& totals) {
  for (const LineFigures& line : totals.lines) {
    // Cost is tested as well as sell, so a one-time line sold for nothing still opens the column.
    // Totals without lines give false.
    if (line.unit_cost[kOnce] != 0 || line.unit_sell[kOnce] != 0) return true;
  }
  return false;
}

std::string PercentText(double percent) { return FloatToStr(RoundTo2(percent)); }

PrintSheet QuoteSheet(const Quote& quote, const QuoteTotals& totals, QuoteSheetKind kind) {
  const QuoteHeader& h = quote.header;
  const bool internal = kind == QuoteSheetKind::kInternal;
  PrintSheet sheet;
  sheet.program = "Pricora";
  sheet.date = h.date;
  sheet.page = QuoteTitle(h) + (internal ? " (internal)" : "");
  sheet.inputs.push_back("Customer: " + h.customer);
  if (!h.reference.empty()) sheet.inputs.push_back("Reference: " + h.reference);
  sheet.inputs.push_back("Date: " + h.date + "    Valid until: " + h.valid_until);
  sheet.inputs.push_back(CurrencyInWords(h));

  // This one list drives the titles, the line cells and the totals rows below; using another list
  // in any of them would shift the cells against their titles.
  const std::vector<Period> periods = ShownPeriods(totals);
  Columns columns;
  columns.Text("Description").Count("Quantity");
  for (Period p : periods) columns.Money(PeriodTitle(p));
  // With monthly and yearly only, the internal sheet has 2 + 2 + 2 + 1 + 2 = 9 columns: words and
  // quantity, sell, cost, markup, profit. A one-time period makes it 12.
  if (internal) {
    for (Period p : periods) columns.Money(std::string(PeriodTitle(p)) + " cost");
    columns.Count("Markup %");
    for (Period p : periods) columns.Money(std::string(PeriodTitle(p)) + " profit");
  }
  sheet.table = columns.Grid();
  // The sheet returned here has its heading and column titles, but no rows, VAT text or notes.
  if (!FiguresFor(quote, totals)) return sheet;
  bool client_factor = false;
  for (size_t i = 0; i < quote.lines.size(); ++i) {
    const QuoteLine& line = quote.lines[i];
    const LineFigures& f = totals.lines[i];
    // On the internal sheet a line whose monthly cost and profit include the
    // client factor is marked, and the note under the table says what that is.
    const bool factor = internal && IncludesClientFactor(line);
    // Once one line sets this it stays set, so the note is added once however many lines are
    // marked.
    client_factor = client_factor || factor;
    std::vector<std::string> row{line.description + (factor ? " *" : ""),
                                 std::to_string(line.quantity)};
    for (Period p : periods) row.push_back(Money(f.sell[p]));
    if (internal) {
      for (Period p : periods) row.push_back(Money(f.cost[p]));
      // A line with sell prices of its own shows no markup; the empty cell is still pushed to keep
      // the profits in their columns.
      row.push_back(line.sell ? "" : PercentText(line.markup_percent));
      for (Period p : periods) row.push_back(Money(f.profit[p]));
    }
    sheet.table.AppendRow(row);
  }
  // The totals rows fill the period columns only.
  auto total_row = [&](const std::string& label, const PeriodCents& amounts,
                       const PeriodCents* cost, const PeriodCents* profit) {
    std::vector<std::string> row{label, ""};
    for (Period p : periods) row.push_back(Money(amounts[p]));
    if (internal) {
      // A null pointer means the row has no such figure: its cells stay blank instead of showing a
      // zero amount.
      for (Period p : periods) row.push_back(cost ? Money((*cost)[p]) : "");
      row.push_back("");
      for (Period p : periods) row.push_back(profit ? Money((*profit)[p]) : "");
    }
    sheet.table.AppendRow(row);
  };
  total_row("Net total", totals.net, &totals.cost, &totals.profit);
  total_row(totals.vat_label, totals.vat, nullptr, nullptr);
  total_row(GrossLabel(totals), totals.gross, nullptr, nullptr);
  if (internal) {
    std::vector<std::string> row{"Margin", ""};
    // Skips the sell and cost columns and the markup. With two periods that is 5 blanks after the
    // first 2 cells, so the margins start at index 7, the first profit column.
    for (size_t k = 0; k < periods.size() * 2 + 1; ++k) row.push_back("");
    for (Period p : periods) row.push_back(MarginText(totals.margin_percent[p]));
    sheet.table.AppendRow(row);
  }
  // Worded as the pages' sheets word their VAT: "Local VAT: Germany, 19%".
  sheet.vat = VatChoiceInWords(VatOf(h)) + "; " + CurrencyInWords(h);
  if (client_factor) sheet.notes.push_back(kClientFactorNote);
  if (!h.notes.empty()) {
    sheet.notes.push_back("Notes:");
    size_t start = 0;
    // The notes are split at each newline, and blank lines are kept. For "a\n" the second pass
    // starts at the text's end, which substr allows, and adds an empty line; the break then ends
    // the loop.
    while (start <= h.notes.size()) {
      const size_t end = h.notes.find('\n', start);
      sheet.notes.push_back(h.notes.substr(start, end == std::string::npos ? end : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return sheet;
}

TextGrid QuoteTable(const Quote& quote, const QuoteTotals& totals) {
  // All three periods are always listed, unlike on the printed sheet, so the columns are the same
  // for every quote: 3 + 6 + 3 + 9 = 21.
  static const Period kPeriods[] = {kMonthly, kYearly, kOnce};
  Columns columns;
  columns.Text("Service").Text("Description").Count("Quantity");
  for (const char* what : {"unit cost", "unit sell"}) {
    for (Period p : kPeriods) columns.Money(std::string(PeriodTitle(p)) + " " + what);
  }
  columns.Count("Markup %").Count("Discount %").Text("Optional");
  for (const char* what : {"cost", "sell", "profit"}) {
    for (Period p : kPeriods) columns.Money(std::string(PeriodTitle(p)) + " " + what);
  }
  TextGrid grid = columns.Grid();
  // Totals with an error have no line figures: the table is its titles alone.
  if (!FiguresFor(quote, totals)) return grid;
  for (size_t i = 0; i < quote.lines.size(); ++i) {
    const QuoteLine& line = quote.lines[i];
    const LineFigures& f = totals.lines[i];
    std::vector<std::string> row{ServiceName(line.source.service), LineWords(line),
                                 std::to_string(line.quantity)};
    // Cost before sell, and periods inside each, as the unit titles were added above.
    for (const PeriodCents* amounts : {&f.unit_cost, &f.unit_sell}) {
      for (Period p : kPeriods) row.push_back(Money((*amounts)[p]));
    }
    row.push_back(line.sell ? "" : PercentText(line.markup_percent));
    row.push_back(line.discount_percent == 0 ? "" : PercentText(line.discount_percent));
    // An option is in no total below.
    row.push_back(line.optional ? "yes" : "");
    for (const PeriodCents* amounts : {&f.cost, &f.sell, &f.profit}) {
      for (Period p : kPeriods) row.push_back(Money((*amounts)[p]));
    }
    grid.AppendRow(row);
  }
  // Totals sit in the line columns of cost, sell and profit.
  auto total_row = [&](const std::string& label, const PeriodCents* cost, const PeriodCents& sell,
                       const PeriodCents* profit) {
    std::vector<std::string> row{"", label, ""};
    // Nine blanks cover the six unit prices, the markup, the discount and the option mark, so the
    // amounts start at index 12, the first cost column.
    for (int k = 0; k < 9; ++k) row.push_back("");
    for (const PeriodCents* amounts : {cost, &sell, profit}) {
      for (Period p : kPeriods) row.push_back(amounts ? Money((*amounts)[p]) : "");
    }
    grid.AppendRow(row);
  };
  total_row("Net total", &totals.cost, totals.net, &totals.profit);
  total_row(totals.vat_label, nullptr, totals.vat, nullptr);
  total_row(GrossLabel(totals), nullptr, totals.gross, nullptr);
  // Padded to 18 cells, past the cost and sell columns as well, so that the three margins fill the
  // profit columns at 18 to 20.
  std::vector<std::string> margin{"", "Margin %"};
  while (margin.size() < 3 + 9 + 6) margin.push_back("");
  for (Period p : kPeriods) margin.push_back(MarginText(totals.margin_percent[p]));
  grid.AppendRow(margin);
  return grid;
}

TextGrid QuoteHeaderTable(const Quote& quote, const QuoteTotals& totals) {
  const QuoteHeader& h = quote.header;
  const std::string rate =
      h.currency.code == h.base_currency
          ? "1 (the price lists' currency)"
          : FloatToStr(h.currency.rate) + " per " + h.base_currency +
                (h.currency.date.empty() ? "" : ", rate of " + h.currency.date);
  // Order matters here: the first pair becomes the column titles and the rest become rows. The VAT
  // text is left empty for totals with an error, while the VAT country comes from the quote
  // itself.
  const std::pair<const char*, std::string> fields[] = {
      {"Quote", h.number.empty() ? "(not saved)" : h.number},
      {"Customer", h.customer},
      {"Reference", h.reference},
      {"Date", h.date},
      {"Valid until", h.valid_until},
      {"Currency", h.currency.code},
      {"Rate", rate},
      {"VAT mode", VatModeName(h.vat_treatment)},
      {"VAT", totals.error ? std::string() : VatInWords(h, totals)},
      {"VAT country", h.vat_country},
  };
  TextGrid grid;
  grid.columns = {{fields[0].first, 100}, {fields[0].second, 100}};
  // Starts at 1 because pair 0 is already in the title row.
  for (size_t i = 1; i < std::size(fields); ++i) grid.AppendRow({fields[i].first, fields[i].second});
  return grid;
}

std::string QuoteCsv(const Quote& quote, const QuoteTotals& totals) {
  // The two tables differ in width, 2 columns against 21, so they are exported separately and
  // joined as text.
  return ExportGridToCsv(QuoteHeaderTable(quote, totals)) + "\r\n" +
         ExportGridToCsv(QuoteTable(quote, totals));
}

std::string QuoteTabText(const Quote& quote, const QuoteTotals& totals) {
  // Selects every cell of each row, row by row from row 1, so that the selection is made of whole
  // rows.
  auto whole = [](const TextGrid& grid) {
    std::vector<GridCell> all;
    for (int row = 1; row < grid.RowCount(); ++row) {
      for (int col = 0; col < grid.ColCount(); ++col) all.push_back({col, row});
    }
    return SelectionAsTabText(grid, all);
  };
  // Whole rows are copied with their titles: the header's first pair, and
  // the table's column titles.
  return whole(QuoteHeaderTable(quote, totals)) + "\n\n" + whole(QuoteTable(quote, totals));
}

}  // namespace pricora
