/*
 * Checks how a quote and its computed totals become a printable document, a full table and a CSV.
 * The builders at the top supply a quote and a seller; the helpers after them flatten a document's
 * titles, rows, totals and headings into plain values that one comparison can check. Most tests
 * change a few fields of a built quote and only then compute its totals, because totals do not
 * follow later edits. Expected texts depend on the builders' figures, so changing one there shifts
 * the results of several tests.
 */
#include "quotes/quotesheet.h"
#include "quotes/quotesheetcontent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pricora {
namespace {

// One line billed by period and one charged once. Amounts stand in the order monthly, yearly,
// one-time. With markup the first sells at 28 x 1.25 = 35.00 a month or 270 x 1.25 = 337.50 a year
// for each of its two units, and the second at 57.5 x 1.1 = 63.25 once.
Quote TwoLineQuote() {
  Quote quote = NewQuote("2026-03-02", "Greece", VatTreatment::kCountry, "Greece", "EUR");
  quote.header.number = "Q-2026-0007";
  quote.header.customer = "Acme Ltd";
  quote.header.reference = "PO 12";
  // The line break matters: the closing block must show these notes as two lines.
  quote.header.notes = "Prices hold for the first year.\nSetup within a week.";
  QuoteLine stravo;
  stravo.source.service = Service::kStravo;
  stravo.description = "Stravo: Server size S2";
  stravo.cost = {28, 270, 0};
  stravo.markup_percent = 25;
  stravo.quantity = 2;
  QuoteLine mail;
  mail.source.service = Service::kMailshift;
  mail.description = "Mailshift: 10 e-mail accounts, 25000 MB";
  mail.cost = {0, 0, 57.5};
  mail.markup_percent = 10;
  quote.lines = {stravo, mail};
  return quote;
}

// The seller on the sheets. The address is split at its line break, and the VAT ID is printed a
// second time, as the supplier's, under reverse charge.
Company Zorvane() {
  Company company;
  company.name = "Hollen Web GmbH";
  company.address = "Hafenstr. 4\n20457 Hamburg";
  company.vat_id = "DE123456789";
  company.phone = "+49 40 555 0100";
  company.email = "sales@hollen.example";
  company.terms = "Payment within 14 days.";
  return company;
}

// Column numbers agree with the positions in RowCells, so title c heads cell c of a row.
std::vector<std::string> Titles(const TextGrid& grid) {
  std::vector<std::string> titles;
  for (int c = 0; c < grid.ColCount(); ++c) titles.push_back(grid.ColumnTitle(c));
  return titles;
}

// Starts at 1 because row 0 holds the titles; a table with nothing else gives an empty list.
std::vector<std::vector<std::string>> Rows(const TextGrid& grid) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 1; r < grid.RowCount(); ++r) rows.push_back(grid.RowCells(r));
  return rows;
}

using Totals = std::vector<std::pair<std::string, std::string>>;
// Pairs can be written in braces and compared as a whole, so wording, amounts and order are
// checked together.
Totals TotalsOf(const DocumentSection& section) {
  Totals totals;
  for (const DocumentTotal& t : section.totals) totals.emplace_back(t.label, t.amount);
  return totals;
}

// The tests pick sections by position, so the order kept here is part of what they check.
std::vector<std::string> Headings(const QuoteDocument& doc) {
  std::vector<std::string> headings;
  for (const DocumentSection& s : doc.sections) headings.push_back(s.heading);
  return headings;
}

// Every text of a sheet, lower case.
std::string AllText(const QuoteDocument& doc) {
  // Line breaks and tabs between the parts keep neighbouring texts from running together into a
  // word that neither holds. A text field added to the document must be added here too before a
  // search covers it.
  std::string text = doc.company + "\n" + doc.title + "\n" + doc.customer + "\n" + doc.footer +
                     "\n" + doc.pdf_title + "\n" + doc.acceptance + "\n";
  // Pointers let the loop visit the four lists without copying them, which needs all four to have
  // the same type.
  for (const auto* lines :
       {&doc.company_address, &doc.company_contacts, &doc.customer_lines, &doc.prices}) {
    for (const std::string& line : *lines) text += line + "\n";
  }
  for (const auto& [label, value] : doc.facts) text += label + " " + value + "\n";
  for (const DocumentSection& s : doc.sections) {
    text += s.lead_in + s.heading + s.caption + "\n";
    for (const std::string& title : Titles(s.table)) text += title + "\t";
    for (const auto& row : Rows(s.table)) {
      for (const std::string& cell : row) text += cell + "\t";
    }
    for (const auto& [label, amount] : TotalsOf(s)) text += label + " " + amount + "\n";
    for (const std::string& remark : s.remarks) text += remark + "\n";
  }
  for (const DocumentBlock& block : doc.closing) {
    text += block.heading + "\n";
    for (const std::string& line : block.lines) text += line + "\n";
  }
  // The cast is needed because tolower is undefined for negative values other than EOF, and where
  // char is signed the bytes of the title's dash are negative. Searches in the result must use
  // lower-case words.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Stravo billed monthly or yearly, Mailshift once, and Webnest as an option.
Quote QuoteWithAnOption() {
  // The option is the third line, at index 2, after the two of TwoLineQuote. It sets no markup, so
  // it sells at its cost of 10 a month or 100 a year, and its wording replaces the description on
  // the sheets.
  Quote quote = TwoLineQuote();
  // Filled by position, so these values depend on the order of the struct's fields: contact,
  // address, country, VAT ID, e-mail.
  quote.header.customer_details = {"Maria Pappas", "Odos Ermou 12\n10563 Athens", "Greece",
                                   "EL123456789", "maria@acme.example"};
  QuoteLine webnest;
  webnest.source.service = Service::kWebnest;
  webnest.description = "Webnest: Pro";
  webnest.wording = "Web hosting Pro, daily backups";
  webnest.cost = {10, 100, 0};
  webnest.optional = true;
  quote.lines.push_back(webnest);
  return quote;
}

TEST(QuoteSheetTest, TheCustomersSheetOffersMonthlyOrYearlyBillingWithOneTimeAndOptionsApart) {
  const Quote quote = QuoteWithAnOption();
  const QuoteDocument doc =
      QuoteSheetContent(quote, ComputeTotals(quote), Zorvane(), QuoteSheetKind::kCustomer);
  EXPECT_EQ(doc.company, "Hollen Web GmbH");
  EXPECT_EQ(doc.company_address, (std::vector<std::string>{"Hafenstr. 4", "20457 Hamburg"}));
  EXPECT_EQ(doc.company_contacts,
            (std::vector<std::string>{"VAT ID DE123456789", "Phone +49 40 555 0100",
                                      "sales@hollen.example"}));
  EXPECT_EQ(doc.title, "Quote Q-2026-0007");
  EXPECT_EQ(doc.customer, "Acme Ltd");
  // The address gives two lines, and the VAT ID gets its label. The e-mail address is not among
  // them.
  EXPECT_EQ(doc.customer_lines,
            (std::vector<std::string>{"Maria Pappas", "Odos Ermou 12", "10563 Athens", "Greece",
                                      "VAT ID EL123456789"}));
  // The last day comes from NewQuote: thirty days after 2 March is 1 April, as March has 31 days.
  EXPECT_EQ(doc.facts, (std::vector<std::pair<std::string, std::string>>{
                           {"Quote number", "Q-2026-0007"},
                           {"Date", "2026-03-02"},
                           {"Valid until", "2026-04-01"},
                           {"Reference", "PO 12"}}));
  EXPECT_EQ(doc.prices, (std::vector<std::string>{"Prices in EUR", "VAT 24% (Greece)"}));
  EXPECT_EQ(doc.footer, "Q-2026-0007");
  EXPECT_EQ(doc.pdf_title, "Quote Q-2026-0007 \u2013 Acme Ltd");
  EXPECT_EQ(doc.author, "Hollen Web GmbH");
  EXPECT_FALSE(doc.landscape);

  // Has to stop the test on a mismatch, since the sections are read by index from here on.
  ASSERT_EQ(Headings(doc),
            (std::vector<std::string>{"Billed monthly", "Billed yearly", "One-time", "Optional"}));
  const DocumentSection& monthly = doc.sections[0];
  const DocumentSection& yearly = doc.sections[1];
  EXPECT_EQ(yearly.lead_in, "or");
  // The two choices hold the same recurring line; no discount, no discount column.
  EXPECT_EQ(Titles(monthly.table),
            (std::vector<std::string>{"Description", "Quantity", "Unit price", "Amount"}));
  EXPECT_EQ(Rows(monthly.table), (std::vector<std::vector<std::string>>{
                                     {"Stravo: Server size S2", "2", "35.00", "70.00"}}));
  EXPECT_EQ(Rows(yearly.table), (std::vector<std::vector<std::string>>{
                                    {"Stravo: Server size S2", "2", "337.50", "675.00"}}));
  // Each choice totals its own period; the option is in neither.
  EXPECT_EQ(TotalsOf(monthly), (Totals{{"Net per month", "70.00"},
                                       {"VAT 24%", "16.80"},
                                       {"Total with VAT per month", "86.80"}}));
  // VAT is taken on the period's own net: 24 % of 675.00 is 162.00. The one-time 63.25 is not part
  // of it, so it does not enter the yearly saving either.
  EXPECT_EQ(TotalsOf(yearly), (Totals{{"Net per year", "675.00"},
                                      {"VAT 24%", "162.00"},
                                      {"Total with VAT per year", "837.00"}}));
  // 12 x 86.80 = 1041.60 against 837.00: 204.60, 19.6 %.
  EXPECT_TRUE(monthly.remarks.empty());
  EXPECT_EQ(yearly.remarks, std::vector<std::string>{"Yearly billing saves 204.60 a year (20 %)"});

  const DocumentSection& once = doc.sections[2];
  EXPECT_EQ(Rows(once.table), (std::vector<std::vector<std::string>>{
                                  {"Mailshift: 10 e-mail accounts, 25000 MB", "1", "63.25", "63.25"}}));
  // 24 % of 63.25 is exactly 15.18, so no rounding is involved.
  EXPECT_EQ(TotalsOf(once), (Totals{{"Net, payable once", "63.25"},
                                    {"VAT 24%", "15.18"},
                                    {"Total with VAT, payable once", "78.43"}}));

  // The option in its own words, at cost plus no markup, with no total.
  const DocumentSection& optional = doc.sections[3];
  EXPECT_EQ(Titles(optional.table), (std::vector<std::string>{"Description", "Quantity",
                                                              "Billed monthly", "Billed yearly"}));
  EXPECT_EQ(Rows(optional.table), (std::vector<std::vector<std::string>>{
                                      {"Web hosting Pro, daily backups", "1", "10.00", "100.00"}}));
  EXPECT_TRUE(optional.totals.empty());

  EXPECT_EQ(doc.closing.size(), 2u);
  EXPECT_EQ(doc.closing[0].heading, "Notes");
  EXPECT_EQ(doc.closing[0].lines, (std::vector<std::string>{"Prices hold for the first year.",
                                                             "Setup within a week."}));
  EXPECT_EQ(doc.closing[1].heading, "Terms");
  EXPECT_EQ(doc.acceptance, "Accepted for Acme Ltd");
  EXPECT_EQ(doc.sign_fields, (std::vector<std::string>{"Name", "Date", "Signature"}));

  // The search finds parts of words and numbers too, so a sample price of 114.00 or a description
  // containing "cost" would also fail here. Keep that in mind when changing the builders.
  const std::string text = AllText(doc);
  // Stravo's cost (56.00 a month) and profit (14.00) are the reseller's.
  for (const char* hidden : {"cost", "profit", "markup", "margin", "pricora", "56.00", "14.00"}) {
    EXPECT_EQ(text.find(hidden), std::string::npos) << hidden;
  }
}

TEST(QuoteSheetTest, ADiscountColumnShowsOnlyInATableWithADiscountedLine) {
  Quote quote = QuoteWithAnOption();
  // Only the Stravo line gets a discount. It appears in the monthly and the yearly table, so both
  // gain the column.
  quote.lines[0].discount_percent = 10;
  const QuoteDocument doc =
      QuoteSheetContent(quote, ComputeTotals(quote), Zorvane(), QuoteSheetKind::kCustomer);
  ASSERT_EQ(doc.sections.size(), 4u);
  // The unit price before the discount, the amount after it: 35.00 less
  // 10 % is 31.50, twice.
  EXPECT_EQ(Titles(doc.sections[0].table),
            (std::vector<std::string>{"Description", "Quantity", "Unit price", "Discount %", "Amount"}));
  EXPECT_EQ(doc.sections[0].table.RowCells(1),
            (std::vector<std::string>{"Stravo: Server size S2", "2", "35.00", "10", "63.00"}));
  // 337.50 less 10 % is 303.75, and two units make 607.50.
  EXPECT_EQ(doc.sections[1].table.RowCells(1),
            (std::vector<std::string>{"Stravo: Server size S2", "2", "337.50", "10", "607.50"}));
  // The net adds up the discounted amounts, 63.00 rather than 70.00.
  EXPECT_EQ(TotalsOf(doc.sections[0])[0], (std::pair<std::string, std::string>{"Net per month", "63.00"}));
  // The one-time and optional tables hold no discounted line. The column is decided for each
  // table, not once for the document.
  for (size_t s : {2u, 3u}) {
    const std::vector<std::string> titles = Titles(doc.sections[s].table);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Discount %"), 0) << s;
  }
}

// The saving is worked out on the totals with VAT, in cents, rounded to a
// whole percent, and said only when yearly billing costs less.
TEST(QuoteSheetTest, YearlyBillingsSaving) {
  // Both amounts are in cents. The monthly one is for a single month and is multiplied by 12
  // before the comparison.
  struct Case {
    Cents monthly;
    Cents yearly;
    const char* words;  // nullptr: no saving
  };
  // The first case gives 12 x 5925 = 71100, less 65400 is 5700, or 8.02 % of 71100. A saving of
  // one cent would round to 0 %, hence its own wording. Equal costs give no saving, and neither do
  // two zeros, where there would be nothing to divide by.
  const Case cases[] = {
      {5925, 65400, "Yearly billing saves 57.00 a year (8 %)"},
      {10000, 118200, "Yearly billing saves 18.00 a year (2 %)"},  // 1.5 % rounds up
      {10000, 119999, "Yearly billing saves 0.01 a year (less than 1 %)"},
      {10000, 120000, nullptr},
      {10000, 130000, nullptr},
      {0, 0, nullptr},
  };
  for (const Case& c : cases) {
    // Setting the gross figures directly gives exact cents, without a search for a quote that
    // happens to total to them.
    QuoteTotals totals;
    totals.gross[kMonthly] = c.monthly;
    totals.gross[kYearly] = c.yearly;
    const std::optional<YearlySaving> saving = YearlySavingOf(totals);
    // Stops on a mismatch, so a saving that is present has words to be compared with below.
    ASSERT_EQ(saving.has_value(), c.words != nullptr) << c.monthly << " " << c.yearly;
    if (saving) {
      EXPECT_EQ(SavingInWords(*saving), c.words);
    }
  }
}

TEST(QuoteSheetTest, UnderReverseChargeTheSheetNamesBothVatIds) {
  Quote quote = QuoteWithAnOption();
  // No VAT is charged, but its row stays in the totals at 0.00, and the last row drops "with VAT"
  // from its label.
  quote.header.vat_treatment = VatTreatment::kReverseCharge;
  const QuoteDocument doc =
      QuoteSheetContent(quote, ComputeTotals(quote), Zorvane(), QuoteSheetKind::kCustomer);
  // The supplier's ID comes from the company and the customer's from the customer details. The
  // sheet with ordinary VAT ends this list after the VAT line.
  EXPECT_EQ(doc.prices, (std::vector<std::string>{"Prices in EUR",
                                                  "Reverse charge (VAT paid by the customer)",
                                                  "Supplier's VAT ID DE123456789",
                                                  "Customer's VAT ID EL123456789"}));
  EXPECT_EQ(TotalsOf(doc.sections[0]),
            (Totals{{"Net per month", "70.00"},
                    {"Reverse charge (VAT paid by the customer)", "0.00"},
                    {"Total per month", "70.00"}}));
  // 12 x 70.00 = 840.00 against 675.00.
  EXPECT_EQ(doc.sections[1].remarks,
            std::vector<std::string>{"Yearly billing saves 165.00 a year (20 %)"});
}

TEST(QuoteSheetTest, TheInternalSheetAddsCostMarkupDiscountAndProfit) {
  Quote quote = QuoteWithAnOption();
  // The same discount as in the customer's test, so the amounts of the two sheets can be compared.
  quote.lines[0].discount_percent = 10;
  const QuoteDocument doc =
      QuoteSheetContent(quote, ComputeTotals(quote), Zorvane(), QuoteSheetKind::kInternal);
  EXPECT_EQ(doc.title, "Quote Q-2026-0007 (internal)");
  EXPECT_TRUE(doc.landscape);
  EXPECT_TRUE(doc.acceptance.empty());
  ASSERT_EQ(doc.sections.size(), 4u);
  const TextGrid& monthly = doc.sections[0].table;
  EXPECT_EQ(Titles(monthly),
            (std::vector<std::string>{"Description", "Quantity", "Unit cost", "Markup %",
                                      "Unit price", "Discount %", "Amount", "Cost", "Profit"}));
  // Reads from left to right as the calculation: 28.00 plus 25 % is 35.00, less 10 % is 31.50,
  // twice is 63.00. Two units cost 56.00, which leaves 7.00.
  EXPECT_EQ(monthly.RowCells(1), (std::vector<std::string>{"Stravo: Server size S2", "2", "28.00",
                                                           "25", "35.00", "10", "63.00", "56.00",
                                                           "7.00"}));
  const Totals totals = TotalsOf(doc.sections[0]);
  // The reseller's own figures follow three other rows, so the size must be right before indexes 3
  // to 5 are read.
  ASSERT_EQ(totals.size(), 6u);
  EXPECT_EQ(totals[3], (std::pair<std::string, std::string>{"Cost per month", "56.00"}));
  EXPECT_EQ(totals[4], (std::pair<std::string, std::string>{"Profit per month", "7.00"}));
  // Profit as a share of the net, 7.00 / 63.00 = 11.1 %; taken on the cost it would be 12.5 %.
  EXPECT_EQ(totals[5], (std::pair<std::string, std::string>{"Margin", "11.1%"}));
  // The option's cost and profit too, still in no total.
  EXPECT_EQ(Titles(doc.sections[3].table),
            (std::vector<std::string>{"Description", "Quantity", "Markup %", "Monthly", "Yearly",
                                      "Monthly cost", "Yearly cost", "Monthly profit",
                                      "Yearly profit"}));
  // The unset markup shows as 0, and price equals cost, so the profits are 0.00 rather than blank.
  EXPECT_EQ(doc.sections[3].table.RowCells(1),
            (std::vector<std::string>{"Web hosting Pro, daily backups", "1", "0", "10.00",
                                      "100.00", "10.00", "100.00", "0.00", "0.00"}));
  EXPECT_TRUE(doc.sections[3].totals.empty());
}

TEST(QuoteSheetTest, TheFullTableCarriesEveryColumnAndTheRate) {
  Quote quote = TwoLineQuote();
  QuoteLine dealerdesk;
  dealerdesk.source.service = Service::kDealerdesk;
  dealerdesk.description = "Dealerdesk: Plan: Shared DB";
  dealerdesk.cost = {2.5, 30, 0};
  // A line with sell prices of its own uses them in place of cost plus markup, which is why its
  // markup cell is expected empty and not 0.
  dealerdesk.sell = PeriodAmounts{4, 48, 0};
  quote.lines.push_back(dealerdesk);
  // The quote's amounts stay in EUR; the rate is applied when the totals are computed.
  quote.header.currency = CurrencyRate{"USD", 1.085, "2026-03-01"};
  EXPECT_EQ(CurrencyInWords(quote.header), "Prices in USD at 1.085 per EUR (rate of 2026-03-01)");

  quote.lines[0].discount_percent = 12.5;
  quote.lines[0].wording = "Backups, daily";
  quote.lines[1].optional = true;
  const TextGrid table = QuoteTable(quote, ComputeTotals(quote));
  // The checks below read cells by number, so a column added or moved means going through those
  // indexes as well.
  EXPECT_EQ(table.ColCount(), 21);
  EXPECT_EQ(table.ColumnTitle(9), "Markup %");
  EXPECT_EQ(table.ColumnTitle(10), "Discount %");
  EXPECT_EQ(table.ColumnTitle(11), "Optional");
  EXPECT_EQ(table.RowCells(1)[1], "Backups, daily");  // the reseller's words
  EXPECT_EQ(table.RowCells(1)[10], "12.5");
  // An optional line keeps its own row in this table and is marked, although no total includes it.
  EXPECT_EQ(table.RowCells(2)[11], "yes");
  EXPECT_EQ(table.RowCells(3)[10], "");
  // 4 EUR at 1.085 is 4.34 USD; the table's own sell prices carry no markup.
  const std::vector<std::string> row = table.RowCells(3);
  EXPECT_EQ(row[0], "Dealerdesk");
  EXPECT_EQ(row[6], "4.34");
  EXPECT_EQ(row[9], "");
  EXPECT_EQ(table.RowCells(1)[9], "25");
  // Rows 1 to 3 are the three quote lines, so the totals begin at row 4.
  EXPECT_EQ(table.RowCells(4)[1], "Net total");

  // Totals that could not be worked out have no line figures to read.
  quote.header.currency.rate = 0;
  // A rate of 0 is refused and leaves the totals without lines, while the quote still has three.
  // Both builders must notice the error before matching lines to figures.
  const QuoteTotals failed = ComputeTotals(quote);
  ASSERT_TRUE(failed.error);
  // The one row left is the title row.
  EXPECT_EQ(QuoteTable(quote, failed).RowCount(), 1);
  EXPECT_TRUE(QuoteSheetContent(quote, failed, Company{}, QuoteSheetKind::kInternal).sections.empty());
}

// A customer, reference or description that a spreadsheet would run as a
// formula goes into the quote's CSV as text; a loss stays a number.
TEST(QuoteSheetTest, TheCsvWritesFormulaLikeTextsAsText) {
  Quote quote = TwoLineQuote();
  // The inner quotation marks also test the CSV quoting: each must come out doubled inside a
  // quoted field.
  quote.header.customer = "=HYPERLINK(\"http://x\")";
  quote.header.reference = "+cmd|' /C calc'!A0";
  quote.lines[0].description = "@SUM(A1)";
  // A negative markup produces real negative numbers: 57.5 x 0.9 = 51.75, a loss of 5.75.
  quote.lines[1].markup_percent = -10;
  const std::string csv = QuoteCsv(quote, ComputeTotals(quote));
  // The apostrophe makes a spreadsheet take the cell as text, and it has to stand inside the
  // quotes as the first character of the field.
  EXPECT_NE(csv.find("\"'=HYPERLINK(\"\"http://x\"\")\""), std::string::npos) << csv;
  EXPECT_NE(csv.find("\"'+cmd|' /C calc'!A0\""), std::string::npos) << csv;
  EXPECT_NE(csv.find("'@SUM(A1)"), std::string::npos) << csv;
  // The markup stands bare between its commas, so a spreadsheet can still calculate with it.
  EXPECT_NE(csv.find(",-10,"), std::string::npos) << csv;
  // Covers the other negative figures as well: a leading minus on a number must not bring in the
  // apostrophe.
  EXPECT_EQ(csv.find(",'-"), std::string::npos) << csv;
}

}  // namespace
}  // namespace pricora
