#include "quotes/quotesheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pricora {
namespace {

Quote TwoLineQuote() {
  Quote quote = NewQuote("2026-03-02", "Greece", VatTreatment::kCountry, "Greece", "EUR");
  quote.header.number = "Q-2026-0007";
  quote.header.customer = "Acme Ltd";
  quote.header.reference = "PO 12";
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

std::vector<std::string> Titles(const TextGrid& grid) {
  std::vector<std::string> titles;
  for (int c = 0; c < grid.ColCount(); ++c) titles.push_back(grid.ColumnTitle(c));
  return titles;
}

// Every text of a sheet, lower case: heading, table, closing lines.
std::string AllText(const PrintSheet& sheet) {
  std::string text = sheet.page + "\n" + sheet.vat.value_or("") + "\n";
  for (const std::string& line : sheet.inputs) text += line + "\n";
  for (const std::string& line : sheet.notes) text += line + "\n";
  for (const std::string& title : Titles(sheet.table)) text += title + "\n";
  for (int r = 1; r < sheet.table.RowCount(); ++r) {
    for (const std::string& cell : sheet.table.RowCells(r)) text += cell + "\t";
  }
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(QuoteSheetTest, TheCustomersSheetShowsSellPricesAndTotalsOnly) {
  const Quote quote = TwoLineQuote();
  const PrintSheet sheet = QuoteSheet(quote, ComputeTotals(quote), QuoteSheetKind::kCustomer);
  EXPECT_EQ(sheet.page, "Quote Q-2026-0007");
  EXPECT_EQ(sheet.inputs, (std::vector<std::string>{"Customer: Acme Ltd", "Reference: PO 12",
                                                    "Date: 2026-03-02    Valid until: 2026-04-01",
                                                    "Prices in EUR"}));
  EXPECT_EQ(Titles(sheet.table), (std::vector<std::string>{"Description", "Quantity", "Monthly",
                                                           "Yearly", "One-time"}));
  const std::vector<std::vector<std::string>> rows = {
      {"Stravo: Server size S2", "2", "70.00", "675.00", "0.00"},
      {"Mailshift: 10 e-mail accounts, 25000 MB", "1", "0.00", "0.00", "63.25"},
      {"Net total", "", "70.00", "675.00", "63.25"},
      {"VAT 24%", "", "16.80", "162.00", "15.18"},
      {"Total with VAT", "", "86.80", "837.00", "78.43"},
  };
  ASSERT_EQ(sheet.table.RowCount(), 6);
  for (int r = 1; r < 6; ++r) EXPECT_EQ(sheet.table.RowCells(r), rows[r - 1]) << r;
  EXPECT_EQ(sheet.notes, (std::vector<std::string>{"Notes:", "Prices hold for the first year.",
                                                   "Setup within a week."}));
  const std::string text = AllText(sheet);
  for (const char* hidden : {"cost", "profit", "markup", "56.00", "14.00"}) {
    EXPECT_EQ(text.find(hidden), std::string::npos) << hidden;
  }
}

TEST(QuoteSheetTest, TheInternalSheetAddsCostMarkupAndProfit) {
  Quote quote = TwoLineQuote();
  quote.lines.pop_back();  // no one-time line: no one-time columns
  const PrintSheet sheet = QuoteSheet(quote, ComputeTotals(quote), QuoteSheetKind::kInternal);
  EXPECT_EQ(sheet.page, "Quote Q-2026-0007 (internal)");
  EXPECT_EQ(Titles(sheet.table),
            (std::vector<std::string>{"Description", "Quantity", "Monthly", "Yearly",
                                      "Monthly cost", "Yearly cost", "Markup %", "Monthly profit",
                                      "Yearly profit"}));
  EXPECT_EQ(sheet.table.RowCells(1),
            (std::vector<std::string>{"Stravo: Server size S2", "2", "70.00", "675.00", "56.00",
                                      "540.00", "25", "14.00", "135.00"}));
  EXPECT_EQ(sheet.table.RowCells(sheet.table.RowCount() - 1),
            (std::vector<std::string>{"Margin", "", "", "", "", "", "", "20.0%", "20.0%"}));
}

TEST(QuoteSheetTest, TheFullTableCarriesEveryColumnAndTheRate) {
  Quote quote = TwoLineQuote();
  QuoteLine dealerdesk;
  dealerdesk.source.service = Service::kDealerdesk;
  dealerdesk.description = "Dealerdesk: Plan: Shared DB";
  dealerdesk.cost = {2.5, 30, 0};
  dealerdesk.sell = PeriodAmounts{4, 48, 0};
  quote.lines.push_back(dealerdesk);
  quote.header.currency = CurrencyRate{"USD", 1.085, "2026-03-01"};
  EXPECT_EQ(CurrencyInWords(quote.header), "Prices in USD at 1.085 per EUR (rate of 2026-03-01)");

  const TextGrid table = QuoteTable(quote, ComputeTotals(quote));
  EXPECT_EQ(table.ColCount(), 19);
  EXPECT_EQ(table.ColumnTitle(9), "Markup %");
  // 4 EUR at 1.085 is 4.34 USD; the table's own sell prices carry no markup.
  const std::vector<std::string> row = table.RowCells(3);
  EXPECT_EQ(row[0], "Dealerdesk");
  EXPECT_EQ(row[6], "4.34");
  EXPECT_EQ(row[9], "");
  EXPECT_EQ(table.RowCells(1)[9], "25");
  EXPECT_EQ(table.RowCells(4)[1], "Net total");

  // Totals that could not be worked out have no line figures to read.
  quote.header.currency.rate = 0;
  const QuoteTotals failed = ComputeTotals(quote);
  ASSERT_TRUE(failed.error);
  EXPECT_EQ(QuoteTable(quote, failed).RowCount(), 1);
  EXPECT_EQ(QuoteSheet(quote, failed, QuoteSheetKind::kInternal).table.RowCount(), 1);
}

// A customer, reference or description that a spreadsheet would run as a
// formula goes into the quote's CSV as text; a loss stays a number.
TEST(QuoteSheetTest, TheCsvWritesFormulaLikeTextsAsText) {
  Quote quote = TwoLineQuote();
  quote.header.customer = "=HYPERLINK(\"http://x\")";
  quote.header.reference = "+cmd|' /C calc'!A0";
  quote.lines[0].description = "@SUM(A1)";
  quote.lines[1].markup_percent = -10;
  const std::string csv = QuoteCsv(quote, ComputeTotals(quote));
  EXPECT_NE(csv.find("\"'=HYPERLINK(\"\"http://x\"\")\""), std::string::npos) << csv;
  EXPECT_NE(csv.find("\"'+cmd|' /C calc'!A0\""), std::string::npos) << csv;
  EXPECT_NE(csv.find("'@SUM(A1)"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",-10,"), std::string::npos) << csv;
  EXPECT_EQ(csv.find(",'-"), std::string::npos) << csv;
}

}  // namespace
}  // namespace pricora
