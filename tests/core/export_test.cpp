// Taking figures out of the grids: the text a spreadsheet pastes, which
// columns are amounts, the CSV that reads back as the grid, the net totals of a
// outcome, the VAT of every country and the inputs in words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/csv.h"
#include "base/numbers.h"
#include "base/tabletext.h"
#include "base/textgrid.h"
#include "pricing/pages.h"
#include "pricing/sheetcontent.h"
#include "pricing/totals.h"
#include "pricing/vat.h"

namespace pricora {
namespace {

using Row = std::vector<std::string>;

// A Stravo-like result grid: four money columns, then the totals block.
TextGrid StravoGrid() {
  TextGrid g;
  g.columns = {{"Services & Addons", 320},
               {"Month", 90, ColumnKind::kMoney},
               {"Quarter", 90, ColumnKind::kMoney},
               {"Semi Annual", 90, ColumnKind::kMoney},
               {"Annual", 90, ColumnKind::kMoney}};
  // The totals passed below are the column sums of these two rows, such as 10 + 3 = 13 and 96 + 28
  // = 124. AddTotals does not get them from the grid, so a changed figure here needs its total
  // changed too.
  g.AppendRow({"S1", "10", "27", "50", "96"});
  g.AppendRow({"Backup", "3", "8", "15", "28"});
  // Adds three rows: the net totals in row 3, the VAT in row 4 and the total with VAT in row 5.
  // For the first column at 24% that is 13, 3.12 and 16.12.
  AddTotals({13, 35, 65, 124}, "Greece", g);
  return g;
}

// Cells of a rectangle, row by row, with both corners included. Rows count from 1 for data, as row
// 0 is the title row.
std::vector<GridCell> Block(int col0, int row0, int col1, int row1) {
  std::vector<GridCell> cells;
  for (int r = row0; r <= row1; ++r) {
    for (int c = col0; c <= col1; ++c) cells.push_back({c, r});
  }
  return cells;
}

// A selection that covers all columns of its rows gets the title row in front; a smaller one gives
// the bare cells. The fixed grid shows that a fixed column counts as a column here and brings its
// own title, Plan.
TEST(SelectionAsTabText, BlocksRowsAndOddSelections) {
  TextGrid fixed;
  fixed.fixed_cols = 1;
  fixed.SetCell(0, 0, "Plan");
  fixed.columns = {{"DB/Month", 95}, {"Profit", 95}};
  fixed.AppendRow({"Shared DB", "4.5", "1.5"});
  fixed.AppendRow({"Dedicated", "14.0", "4.1"});

  TextGrid awkward;
  awkward.columns = {{"Services", 200}, {"Cost", 100}};
  awkward.AppendRow({"two\twords", "1"});
  awkward.AppendRow({"line\r\nbreak", "2"});

  // The grid member is a reference, and the temporaries from StravoGrid() live as long as the
  // array only because they are bound by brace initialisation of an aggregate. Giving this struct
  // a constructor would leave the references dangling. In the case of cells picked apart, columns
  // 1 and 3 are selected and column 2 is not, so the text has two columns, with an empty place for
  // each corner that was not picked.
  const struct {
    const char* what;
    const TextGrid& grid;
    std::vector<GridCell> cells;
    std::string text;
  } cases[] = {
      {"a block of amounts", StravoGrid(), Block(1, 1, 2, 2), "10\t27\n3\t8"},
      {"one cell", StravoGrid(), {{4, 2}}, "28"},
      {"whole rows bring the titles", StravoGrid(), Block(0, 1, 4, 1),
       "Services & Addons\tMonth\tQuarter\tSemi Annual\tAnnual\nS1\t10\t27\t50\t96"},
      {"the totals rows", StravoGrid(), Block(0, 4, 4, 5),
       "Services & Addons\tMonth\tQuarter\tSemi Annual\tAnnual\n"
       "VAT 24%\t3.12\t8.4\t15.6\t29.76\n"
       "Total Cost (with 24% VAT)\t16.12\t43.4\t80.6\t153.76"},
      {"whole rows of a grid with row titles", fixed, Block(0, 1, 2, 2),
       "Plan\tDB/Month\tProfit\nShared DB\t4.5\t1.5\nDedicated\t14.0\t4.1"},
      {"cells picked apart leave gaps in their block",
       StravoGrid(),
       {{3, 2}, {1, 1}},
       "10\t\n\t15"},
      {"order of selection does not matter",
       StravoGrid(),
       {{2, 2}, {1, 1}, {2, 1}, {1, 2}},
       "10\t27\n3\t8"},
      {"tabs and line breaks in a cell become spaces", awkward, Block(0, 1, 0, 2),
       "two words\nline  break"},
      {"title row and outside cells are ignored",
       StravoGrid(),
       {{1, 0}, {9, 1}, {1, 99}, {-1, 1}},
       ""},
      {"nothing selected", StravoGrid(), {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SelectionAsTabText(c.grid, c.cells), c.text);
  }
}

// Columns stand right-aligned by the kinds they were made with, whatever their
// cells hold.
TEST(RightAlignedColumns, MoneyAndQuantitiesByTheirKinds) {
  // The cells are chosen to mislead a guess by content: a money column holds "n/a", another an
  // empty cell, and a plain column starts with digits.
  TextGrid g;
  g.columns = {{"Services", 200},
               {"Anual", 100, ColumnKind::kMoney},
               {"Monthly", 100, ColumnKind::kMoney},
               {"Updated On", 100},
               {"Empty", 50}};
  g.AppendRow({"1x Basic", "60", "", "2024-05-31 10:00", ""});
  g.AppendRow({"1x Gold", "n/a", "2", "-", ""});
  g.AppendRow({"Final Cost", "84", "8", "-", ""});
  EXPECT_EQ(RightAlignedColumns(g), (std::vector<bool>{false, true, true, false, false}));
  EXPECT_EQ(RightAlignedColumns(StravoGrid()), (std::vector<bool>{false, true, true, true, true}));
}

TEST(ExportCsv, ResultGridReadsBackAsItself) {
  TextGrid g = StravoGrid();
  // Adds what CSV has to quote, a comma and double quotes, next to an empty cell and a number in
  // exponent form.
  g.AppendRow({"Name, with \"quotes\"", "1.5", "", "-2E-6", "0"});
  TextGrid back;
  LoadGridFromCsv(back, SaveGridToCsv(g));
  // The counts are asserted first, so that the loops below do not read past the end of a shorter
  // grid.
  ASSERT_EQ(back.ColCount(), g.ColCount());
  for (int c = 0; c < g.ColCount(); ++c) EXPECT_EQ(back.ColumnTitle(c), g.ColumnTitle(c));
  ASSERT_EQ(back.RowCount(), g.RowCount());
  for (int r = 1; r < g.RowCount(); ++r) EXPECT_EQ(back.RowCells(r), g.RowCells(r));
}

// For spreadsheets of decimal-comma countries: ";" between fields, commas in
// numbers only, quotes only where a field needs them, and a byte-order mark.
TEST(ExportForSpreadsheet, SemicolonsDecimalCommasAndAByteOrderMark) {
  // "1.5 GB" keeps its point because the cell as a whole is no number, and "a,b" needs no quotes
  // because the separator is a semicolon.
  TextGrid g;
  g.columns = {{"Item; kind", 100}, {"Price", 90}, {"Note", 90}};
  g.AppendRow({"S1 \u20ac", "10.5", "1.5 GB"});
  g.AppendRow({"Say \"hi\"", "-2E-6", "a,b"});
  g.AppendRow({"", "", "0"});
  EXPECT_EQ(SaveGridForSpreadsheet(g),
            "\xEF\xBB\xBF\"Item; kind\";Price;Note\r\n"
            "S1 \u20ac;10,5;1.5 GB\r\n"
            "\"Say \"\"hi\"\"\";-2E-6;a,b\r\n"
            ";;0\r\n");
  // A row made of one empty cell is written as a pair of quotes, as it would otherwise be a blank
  // line. Empty cells beside others, as in ";;0" above, stay bare.
  TextGrid one;
  one.columns = {{"Only", 10}};
  one.AppendRow({""});
  EXPECT_EQ(SaveGridForSpreadsheet(one), "\xEF\xBB\xBFOnly\r\n\"\"\r\n");
}

// On paper amounts carry two decimals, written from the amounts behind the
// cells; labels, quantities and text stay.
TEST(WithAmountsInTwoDecimals, AmountColumnsOnly) {
  TextGrid g;
  g.columns = {{"Services", 200}, {"Month", 90, ColumnKind::kMoney}, {"Updated On", 100}};
  g.AppendRow({"10 Accounts", "423.45625", "2024-05-31 10:00"});
  g.AppendRow({"1000", "20", "-"});
  g.AppendRow({"Free", "0", "-"});
  g.AppendRow({"VAT 23%", "1.005", "-"});
  g.AppendRow({"Refund", "-0.001", "-"});
  g.AppendRow({"Broken", "n/a", "-"});
  // One entry for each data row, so amounts[0] belongs to grid row 1. The second entry has an
  // amount for its label, yet "1000" stays as it is, because only columns of the money kind are
  // rewritten.
  const std::vector<RowAmounts> amounts = {{std::nullopt, 423.45625, std::nullopt},
                                           {1000.0, 20.0, std::nullopt},
                                           {std::nullopt, 0.0, std::nullopt},
                                           {std::nullopt, 1.005, std::nullopt},
                                           {std::nullopt, -0.001, std::nullopt},
                                           {std::nullopt, std::nullopt, std::nullopt}};
  const TextGrid paper = WithAmountsInTwoDecimals(g, amounts);
  EXPECT_EQ(paper.RowCells(1), (Row{"10 Accounts", "423.46", "2024-05-31 10:00"}));
  EXPECT_EQ(paper.RowCells(2), (Row{"1000", "20.00", "-"}));
  EXPECT_EQ(paper.RowCells(3), (Row{"Free", "0.00", "-"}));
  // The double nearest to 1.005 lies slightly below it, so plain formatting to two decimals would
  // give 1.00; the amount has to be rounded as the decimal number it stands for.
  EXPECT_EQ(paper.RowCells(4), (Row{"VAT 23%", "1.01", "-"}));
  // An amount that rounds to zero loses its sign, so no "-0.00" is printed.
  EXPECT_EQ(paper.RowCells(5), (Row{"Refund", "0.00", "-"}));
  // Without an amount behind it, a cell keeps its text even in a money column.
  EXPECT_EQ(paper.RowCells(6), (Row{"Broken", "n/a", "-"}));
  EXPECT_EQ(paper.ColumnTitle(1), "Month");
}

TEST(ExportFileName, PageAndDate) {
  EXPECT_EQ(ExportFileName("Mailshift", "2024-05-31", "csv"), "Mailshift-2024-05-31.csv");
  EXPECT_EQ(ExportFileName("Stravo", "2025-01-02", "pdf"), "Stravo-2025-01-02.pdf");
}

// NetTotals depends on ComposeTotals having run on an outcome without an error. Filled totals
// alone are not enough, as the last outcome shows: it has totals and a "Final Cost" row, but no
// composed block.
TEST(NetTotals, OnlyAnOutcomeWithItsTotalsBlock) {
  PageOutcome stravo;
  stravo.rows = {{"S1", "10", "27", "50", "96"}, {"Backup", "3", "8", "15", "28"}};
  stravo.totals = {13, 35, 65, 124};
  ComposeTotals(stravo, "Greece");
  EXPECT_EQ(NetTotals(stravo), (std::vector<double>{13, 35, 65, 124}));

  PageOutcome mail;
  EXPECT_EQ(NetTotals(mail), std::nullopt);  // nothing computed yet
  mail.rows = {{"10 Accounts", "20"}};
  mail.totals = {20};
  mail.error = "\"x\" is an invalid float";
  ComposeTotals(mail, "UK");
  EXPECT_EQ(NetTotals(mail), std::nullopt);  // stopped before its totals
  // Clearing the error and composing again is enough; the first attempt left nothing behind that
  // blocks the second.
  mail.error.reset();
  ComposeTotals(mail, "UK");
  EXPECT_EQ(NetTotals(mail), (std::vector<double>{20}));
  PageOutcome named;
  named.rows = {{"10 Accounts", "20"}, {"Final Cost", "1"}};
  named.totals = {21};
  EXPECT_EQ(NetTotals(named), std::nullopt);  // a row of that name is no totals block
}

TEST(VATInAllCountries, MailshiftTotalInEveryCountry) {
  const VATCountriesTable t = VATInAllCountries({"Cost"}, {57.5}, "Greece");
  std::vector<std::string> titles;
  for (int c = 0; c < t.grid.ColCount(); ++c) titles.push_back(t.grid.ColumnTitle(c));
  EXPECT_EQ(titles, (Row{"Country", "VAT Rate (%)", "Cost VAT", "Cost with VAT"}));
  // Amounts are rounded to cents with halves going up, and trailing zeros are dropped. For Germany
  // 57.5 * 0.19 = 10.925 gives 10.93, and 68.425 gives 68.43; for France 57.5 + 11.5 is written as
  // 69.
  const std::vector<Row> rows = {
      {"Finland", "24", "13.8", "71.3"},   {"France", "20", "11.5", "69"},
      {"Germany", "19", "10.93", "68.43"}, {"Greece", "24", "13.8", "71.3"},
      {"Ireland", "23", "13.23", "70.73"}, {"Spain", "21", "12.08", "69.58"},
      {"Sweden", "25", "14.38", "71.88"},  {"UK", "20", "11.5", "69"},
  };
  ASSERT_EQ(t.grid.RowCount(), 9);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(t.grid.RowCells(int(i) + 1), rows[i]);
  // chosen_row is a grid row, so it counts from 1 after the title row. The country is found
  // whatever its case, and an unknown one gives -1.
  EXPECT_EQ(t.chosen_row, 4);
  EXPECT_EQ(VATInAllCountries({"Cost"}, {57.5}, "uk").chosen_row, 8);
  EXPECT_EQ(VATInAllCountries({"Cost"}, {57.5}, "Atlantis").chosen_row, -1);
}

// Every cent up to 1,000 in both columns of a plan page, in all eight
// countries: the window shows what the totals rows show with that country
// chosen, and that is CalcVAT rounded to cents.
TEST(VATInAllCountries, SweepAgreesWithTheTotalsRows) {
  const std::vector<std::string> countries = VATCountryNames();
  // The annual amount climbs from 0 in steps of 7 cents while the monthly one falls from 1000, so
  // each pass tests two different amounts and the pair does not repeat.
  for (int cents = 0; cents <= 100000; cents += 7) {
    const double annual = cents / 100.0;
    const double monthly = (100000 - cents) / 100.0;
    const VATCountriesTable t = VATInAllCountries({"Anual", "Monthly"}, {annual, monthly}, "UK");
    for (size_t i = 0; i < countries.size(); ++i) {
      // Row 0 of the totals is the net sum, row 1 the VAT and row 2 the sum with VAT, with the
      // label in column 0. The table puts the same figures side by side instead, VAT and then sum
      // for each amount, hence the crossed indexes below.
      const auto totals = TotalsRows({annual, monthly}, countries[i]);
      const Row row = t.grid.RowCells(static_cast<int>(i) + 1);
      const Row expected{countries[i], FloatToStr(GetVATRate(countries[i])),
                         totals[1][1], totals[2][1],
                         totals[1][2], totals[2][2]};
      // ASSERT stops at the first mismatch; with thousands of amounts in eight countries, one
      // wrong rounding rule would otherwise flood the log.
      ASSERT_EQ(row, expected) << "cents " << cents;
      ASSERT_EQ(row[2], FloatToStr(CalcVAT(cents / 100.0, countries[i], false)));
    }
  }
}

// Covers the wording at its edges: one is singular, while zero is plural like three. An empty
// choice is spelled out instead of leaving a blank, as "none" for sizes and add-ons, "no plan
// chosen" for a plan and "None" for support.
TEST(InputsInWords, EveryPage) {
  const struct {
    const char* what;
    std::vector<std::string> words;
    std::vector<std::string> expected;
  } cases[] = {
      {"mailshift", MailShiftInputsInWords(10, 25000), {"10 e-mail accounts, 25000 MB"}},
      {"one mailbox", MailShiftInputsInWords(1, 1000), {"1 e-mail account, 1000 MB"}},
      {"dealerdesk", DealerDeskInputsInWords(3, 45), {"3 clients, 45 databases"}},
      {"dealerdesk singular", DealerDeskInputsInWords(1, 1), {"1 client, 1 database"}},
      {"dealerdesk none", DealerDeskInputsInWords(1, 0), {"1 client, 0 databases"}},
      {"stravo",
       StravoInputsInWords("S2", "T1", {"Backup", "Monitoring"}, {}),
       {"Server size: S2", "Storage size: T1", "Add-ons: Backup, Monitoring",
        "Integrations: none"}},
      {"stravo without sizes",
       StravoInputsInWords("", "", {}, {"Sync"}),
       {"Server size: none", "Storage size: none", "Add-ons: none", "Integrations: Sync"}},
      {"webnest",
       PlanInputsInWords("Basic", 3, "Gold"),
       {"3 accounts, plan Basic", "Support plan: Gold"}},
      {"nodefarm without choices",
       PlanInputsInWords("", 1, ""),
       {"1 account, no plan chosen", "Support plan: None"}},
      {"vat", {VATInWords("Germany")}, {"VAT: Germany, 19%"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.words, c.expected);
  }
}

}  // namespace
}  // namespace pricora
