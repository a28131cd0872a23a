/*
 * Checks the three rows under a price table: net total, VAT and total with VAT. TotalsRows works
 * out the text from the amounts and a country or a VatChoice. AddTotals appends those rows to a
 * grid, and ComposeTotals stores them in a PageOutcome with the amounts and the VAT choice behind
 * them. A country without a known rate raises UnknownCountryError, and the tests check that the
 * output is then left as it was.
 */
#include "pricing/totals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/numbers.h"
#include "pricing/vat.h"

namespace pricora {
namespace {

using Row = std::vector<std::string>;

// VAT and total are rounded to cents: 12.345 at 20% gives 2.469, shown as 2.47, and 14.814, shown
// as 14.81. Without any amounts the rows still appear, with their labels only.
TEST(Totals, RowsForCountries) {
  const struct {
    const char* country;
    std::vector<double> totals;
    std::vector<Row> rows;
  } cases[] = {
      {"Greece",
       {28, 76, 142, 270},
       {{"Final Cost", "28", "76", "142", "270"},
        {"VAT 24%", "6.72", "18.24", "34.08", "64.8"},
        {"Total Cost (with 24% VAT)", "34.72", "94.24", "176.08", "334.8"}}},
      {"Germany",
       {28, 76, 142, 270},
       {{"Final Cost", "28", "76", "142", "270"},
        {"VAT 19%", "5.32", "14.44", "26.98", "51.3"},
        {"Total Cost (with 19% VAT)", "33.32", "90.44", "168.98", "321.3"}}},
      {"Greece",
       {57.5},
       {{"Final Cost", "57.5"}, {"VAT 24%", "13.8"}, {"Total Cost (with 24% VAT)", "71.3"}}},
      {"UK",
       {0, 12.345},  // net totals are shown unrounded
       {{"Final Cost", "0", "12.345"},
        {"VAT 20%", "0", "2.47"},
        {"Total Cost (with 20% VAT)", "0", "14.81"}}},
      {"Sweden", {}, {{"Final Cost"}, {"VAT 25%"}, {"Total Cost (with 25% VAT)"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.country);
    EXPECT_EQ(TotalsRows(c.totals, c.country), c.rows);
  }
}

// The three modes beside the country: the rate of the home country whatever
// the customer's, or no VAT at all with the block saying why.
TEST(Totals, RowsForVatModes) {
  // 12.345 has half a cent, so it shows where rounding happens. With local VAT the total is 12.345
  // × 1.19 = 14.69055, shown as 14.69. Without VAT the net row keeps 12.345 while the total row
  // reads 12.35.
  const std::vector<double> totals{28, 12.345};
  const struct {
    // The fields are the customer's country, the mode and the home country. The UK customer with
    // home country Germany pays 20% in country mode and 19% in local mode.
    VatChoice choice;
    std::vector<Row> rows;
    const char* words;
  } cases[] = {
      {{"UK", VatMode::kCountry, "Germany"},
       {{"Final Cost", "28", "12.345"},
        {"VAT 20%", "5.6", "2.47"},
        {"Total Cost (with 20% VAT)", "33.6", "14.81"}},
       "VAT: UK, 20%"},
      {{"UK", VatMode::kLocal, "Germany"},
       {{"Final Cost", "28", "12.345"},
        {"Local VAT 19%", "5.32", "2.35"},
        {"Total Cost (with 19% VAT)", "33.32", "14.69"}},
       "Local VAT: Germany, 19%"},
      {{"UK", VatMode::kExempt, "Germany"},
       {{"Final Cost", "28", "12.345"}, {"VAT exempt", "0", "0"}, {"Total Cost", "28", "12.35"}},
       "VAT exempt"},
      {{"Greece", VatMode::kReverseCharge, "Greece"},
       {{"Final Cost", "28", "12.345"},
        {"Reverse charge (VAT paid by the customer)", "0", "0"},
        {"Total Cost", "28", "12.35"}},
       "Reverse charge (VAT paid by the customer)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(TotalsRows(totals, c.choice), c.rows);
    EXPECT_EQ(VatChoiceInWords(c.choice), c.words);
    PageOutcome out;
    out.totals = totals;
    ComposeTotals(out, c.choice);
    EXPECT_EQ(out.totals_rows, c.rows);
    EXPECT_EQ(out.vat, c.choice);
  }
  // Local VAT needs a home country the table knows; the exempt modes need none.
  EXPECT_THROW(TotalsRows(totals, VatChoice{"UK", VatMode::kLocal, "Atlantis"}),
               UnknownCountryError);
  EXPECT_NO_THROW(TotalsRows(totals, VatChoice{"Atlantis", VatMode::kExempt, "Atlantis"}));
}

// Keys must match exactly, including lower case. Unknown or empty text gives no mode instead of
// falling back to a default.
TEST(Totals, VatModeKeysRoundTrip) {
  for (VatMode mode : kAllVatModes) EXPECT_EQ(VatModeFromKey(VatModeKey(mode)), mode);
  EXPECT_EQ(VatModeKey(VatMode::kReverseCharge), std::string("reverse-charge"));
  EXPECT_EQ(VatModeFromKey("Exempt"), std::nullopt);
  EXPECT_EQ(VatModeFromKey(""), std::nullopt);
}

TEST(Totals, AddTotalsAppendsUnderTheCalculatedRows) {
  TextGrid grid;
  grid.columns = {{"Services", 200}, {"Cost", 100}};
  grid.AppendRow({"10 Accounts", "50"});
  grid.AppendRow({"1500 MB", "7.5"});
  AddTotals({57.5}, "Greece", grid);
  // The heading counts as row 0: one heading, two calculated rows and three totals rows make 6.
  ASSERT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.RowCells(1), (Row{"10 Accounts", "50"}));
  EXPECT_EQ(grid.RowCells(3), (Row{"Final Cost", "57.5"}));
  EXPECT_EQ(grid.RowCells(4), (Row{"VAT 24%", "13.8"}));
  EXPECT_EQ(grid.RowCells(5), (Row{"Total Cost (with 24% VAT)", "71.3"}));
}

TEST(Totals, BadInputsAppendNothing) {
  TextGrid grid;
  grid.columns = {{"Services", 300}, {"Anual", 100}, {"Monthly", 100}};
  // The country has to be checked before the first row is added, or the grid would keep half a
  // block.
  EXPECT_THROW(AddTotals({120}, "Atlantis", grid), UnknownCountryError);
  EXPECT_EQ(grid.RowCount(), 1);
}

// The block a page shows under its rows, composed once: the totals rows with
// the amounts behind them and their country; none after an error.
TEST(Totals, ComposeTotalsGivesTheBlockOrTheError) {
  PageOutcome out;
  out.rows = {{"10 Accounts", "50"}, {"1500 MB", "7.5"}};
  out.totals = {57.5};
  ComposeTotals(out, "Greece");
  EXPECT_EQ(out.totals_rows, (std::vector<Row>{{"Final Cost", "57.5"},
                                               {"VAT 24%", "13.8"},
                                               {"Total Cost (with 24% VAT)", "71.3"}}));
  // The label cell has no amount, so each row starts with an empty one and its figures stay in
  // line with the text cells.
  EXPECT_EQ(out.totals_amounts, (std::vector<RowAmounts>{
                                    {std::nullopt, 57.5}, {std::nullopt, 13.8}, {std::nullopt, 71.3}}));
  EXPECT_EQ(out.vat_country, "Greece");
  EXPECT_FALSE(out.error);

  // A page that already stopped with an error gets no totals, but the rows calculated up to then
  // are kept.
  PageOutcome stopped;
  stopped.rows = {{"1x Basic", "120", ""}};
  stopped.error = "\"n.a.\" is an invalid float";
  ComposeTotals(stopped, "Greece");
  EXPECT_TRUE(stopped.totals_rows.empty());
  EXPECT_EQ(stopped.rows.size(), 1u);

  PageOutcome unknown;
  unknown.totals = {1};
  EXPECT_THROW(ComposeTotals(unknown, "Atlantis"), UnknownCountryError);
  EXPECT_TRUE(unknown.totals_rows.empty());
  // The unknown country is reported by the exception alone. The outcome carries no error, so a
  // caller has to catch it.
  EXPECT_FALSE(unknown.error);
}

}  // namespace
}  // namespace pricora
