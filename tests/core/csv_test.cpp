// CSV codec of the string grids: reading RFC 4180 tables into a TextGrid and
// writing them back with the minimal quoting rule and CR LF line ends.
#include "base/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/textgrid.h"

namespace pricora {
namespace {

TextGrid FixedGrid() {
  TextGrid g;
  g.fixed_cols = 1;
  g.default_width = 95;
  return g;
}

std::vector<std::string> Titles(const TextGrid& g) {
  std::vector<std::string> out;
  for (int c = 0; c < g.ColCount(); ++c) out.push_back(g.ColumnTitle(c));
  return out;
}

using Rows = std::vector<std::vector<std::string>>;

Rows DataRows(const TextGrid& g) {
  Rows out;
  for (int r = 1; r < g.RowCount(); ++r) out.push_back(g.RowCells(r));
  return out;
}

TEST(CsvLoad, TitleLineFillsFixedTitleAndColumnDefinitions) {
  TextGrid g = FixedGrid();
  LoadGridFromCsv(g, "Plan,Month (Cost),DB\r\nBasic,5,1\r\nShared DB,7.5,3\r\n");
  EXPECT_EQ(g.Cell(0, 0), "Plan");
  ASSERT_EQ(g.columns.size(), 2u);
  EXPECT_EQ(g.columns[0].title, "Month (Cost)");
  EXPECT_EQ(g.columns[1].title, "DB");
  EXPECT_EQ(g.columns[0].width, 95);
  EXPECT_EQ(g.columns[1].width, 95);
  // The title row's own cells hold no text beyond the fixed column.
  EXPECT_EQ(g.Cell(1, 0), "");
  EXPECT_EQ(DataRows(g), (Rows{{"Basic", "5", "1"}, {"Shared DB", "7.5", "3"}}));
}

TEST(CsvLoad, WithoutFixedColumnEveryTitleIsADefinition) {
  TextGrid g;
  g.default_width = 80;
  LoadGridFromCsv(g, "A,B\nx,y\n");
  EXPECT_EQ(Titles(g), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(g.Cell(0, 0), "");
  EXPECT_EQ(DataRows(g), (Rows{{"x", "y"}}));
}

// Line ends of every kind, blank lines, and quoted fields that hold the
// delimiter, doubled quotes and line breaks.
TEST(CsvLoad, RecordSplittingTable) {
  struct Case {
    const char* name;
    std::string text;
    Rows rows;
  };
  const std::vector<Case> cases = {
      {"crlf", "T,U\r\na,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"lf", "T,U\na,b\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"lone cr", "T,U\ra,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
      {"blank lines skipped", "\r\n\r\nT,U\r\n\r\na,b\n\n\rc,d\r\n\r\n", {{"a", "b"}, {"c", "d"}}},
      {"comma and doubled quote", "T,U\r\n\"x, \"\"y\"\"\",z\r\n", {{"x, \"y\"", "z"}}},
      {"line breaks inside quotes",
       "T,U\r\n\"one\r\ntwo\nthree\rfour\",z\r\n",
       {{"one\r\ntwo\nthree\rfour", "z"}}},
      {"empty fields", "T,U,V\r\n,,\r\na,,c\r\n", {{"", "", ""}, {"a", "", "c"}}},
      {"quoted empty line is a row", "T\r\n\"\"\r\n", {{""}}},
      {"quote inside a bare field is literal", "T,U\r\nab\"c,d\r\n", {{"ab\"c", "d"}}},
      {"unterminated quote runs to the end", "T,U\r\n\"a,b\r\nc", {{"a,b\r\nc"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextGrid g = FixedGrid();
    LoadGridFromCsv(g, c.text);
    Rows got = DataRows(g);
    ASSERT_EQ(got.size(), c.rows.size());
    for (size_t r = 0; r < got.size(); ++r) {
      // RowCells pads to the column count; compare the fields the line gave.
      got[r].resize(c.rows[r].size());
      EXPECT_EQ(got[r], c.rows[r]) << "row " << r + 1;
    }
  }
}

TEST(CsvLoad, LongerRowsAddUntitledColumns) {
  TextGrid g = FixedGrid();
  LoadGridFromCsv(g, "Plan,A\r\np,1,2,3\r\n");
  EXPECT_EQ(g.ColCount(), 4);
  EXPECT_EQ(Titles(g), (std::vector<std::string>{"Plan", "A", "", ""}));
  EXPECT_EQ(g.columns[2].width, 95);
  EXPECT_EQ(g.Cell(3, 1), "3");
}

TEST(CsvLoad, ReplacesEarlierContentCompletely) {
  TextGrid g = FixedGrid();
  LoadGridFromCsv(g, "Plan,A,B,C\r\np,1,2,3\r\nq,4,5,6\r\n");
  g.SetCell(3, 0, "stale title-row text");
  LoadGridFromCsv(g, "Name,X\r\nr,9\r\n");
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(Titles(g), (std::vector<std::string>{"Name", "X"}));
  EXPECT_EQ(g.Cell(3, 0), "");
  EXPECT_EQ(g.fixed_cols, 1);

  LoadGridFromCsv(g, "");
  EXPECT_EQ(g.RowCount(), 1);
  EXPECT_EQ(g.ColCount(), 1);
  EXPECT_EQ(g.Cell(0, 0), "");
}

TEST(CsvSave, QuotesOnlyWhereNeededAndEndsLinesWithCrLf) {
  TextGrid g = FixedGrid();
  g.SetCell(0, 0, "Plan");
  g.columns = {{"Month (Cost)", 95}, {"DB", 95}, {"Note", 95}};
  g.AppendRow({"Shared DB", "7.5", "", "say \"hi\""});
  g.AppendRow({"Basic", "a,b", "tab\there", "plain"});
  EXPECT_EQ(SaveGridToCsv(g),
            "Plan,\"Month (Cost)\",DB,Note\r\n"
            "\"Shared DB\",7.5,,\"say \"\"hi\"\"\"\r\n"
            "Basic,\"a,b\",\"tab\there\",plain\r\n");
}

TEST(CsvSave, NonAsciiBytesAreNotControlCharacters) {
  const std::string euro = "\xE2\x82\xAC";  // UTF-8 bytes, all above 127
  TextGrid g;
  g.columns = {{"Preis", 95}};
  g.AppendRow({euro + "5"});
  EXPECT_EQ(SaveGridToCsv(g), "Preis\r\n" + euro + "5\r\n");
}

// A cell a spreadsheet would run as a formula is written behind a "'" by the
// exports; numbers, and the program's own data files, stay as they are.
TEST(CsvExport, FormulaLikeCellsAreWrittenAsText) {
  const struct {
    const char* cell;
    bool formula;
  } cases[] = {
      {"=HYPERLINK(\"http://x\",\"y\")", true}, {"+cmd|' /C calc'!A0", true},
      {"-2+3", true}, {"@SUM(A1)", true}, {"\tx", true}, {"\r=1", true}, {"-", true},
      {"- 5", true}, {"+5 ", true},
      {"-21.00", false}, {"+5", false}, {"-2.5%", false}, {"-1e3", false}, {"Basic", false},
      {"", false}, {"3 = 3", false}, {" =1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(IsFormulaLike(c.cell), c.formula);
    EXPECT_EQ(NeutralCell(c.cell), c.formula ? std::string("'") + c.cell : std::string(c.cell));
  }

  TextGrid g;
  g.columns = {{"=Plan", 95}, {"Month", 95}};
  g.AppendRow({"@SUM(A1)", "-21.00"});
  g.AppendRow({"+cmd|' /C calc'!A0", "-3.5"});
  EXPECT_EQ(ExportGridToCsv(g),
            "'=Plan,Month\r\n'@SUM(A1),-21.00\r\n\"'+cmd|' /C calc'!A0\",-3.5\r\n");
  EXPECT_EQ(SaveGridForSpreadsheet(g),
            "\xEF\xBB\xBF'=Plan;Month\r\n'@SUM(A1);-21,00\r\n'+cmd|' /C calc'!A0;-3,5\r\n");
  // A data file keeps the names as they are, so that they read back unchanged.
  EXPECT_EQ(SaveGridToCsv(g),
            "=Plan,Month\r\n@SUM(A1),-21.00\r\n\"+cmd|' /C calc'!A0\",-3.5\r\n");
}

TEST(CsvRoundTrip, SavedTableReadsBackUnchanged) {
  TextGrid g = FixedGrid();
  g.SetCell(0, 0, "Plan name");
  g.columns = {{"Month (Sell)", 95}, {"Clients", 95}};
  g.AppendRow({"Shared DB", "0", "12"});
  g.AppendRow({"Odd \"quoted\", name", "", "line1\r\nline2"});
  g.AppendRow({"", "", ""});

  TextGrid back = FixedGrid();
  LoadGridFromCsv(back, SaveGridToCsv(g));
  EXPECT_EQ(Titles(back), Titles(g));
  EXPECT_EQ(DataRows(back), DataRows(g));
  EXPECT_EQ(SaveGridToCsv(back), SaveGridToCsv(g));
}

// A byte-order mark is dropped only at the very start of a text. A title that
// begins with one (a table whose first line was empty, say) is quoted when
// written, so reading the written text keeps the mark.
TEST(CsvRoundTrip, FirstTitleBeginningWithByteOrderMarkKeepsIt) {
  const std::string bom = "\xEF\xBB\xBF";
  for (int fixed : {0, 1}) {
    TextGrid g;
    g.fixed_cols = fixed;
    LoadGridFromCsv(g, "\r" + bom + "Plan,DB\n" + bom + "A,1\n");
    ASSERT_EQ(g.ColumnTitle(0), bom + "Plan");
    const std::string written = SaveGridToCsv(g);
    EXPECT_EQ(written, "\"" + bom + "Plan\",DB\r\n" + bom + "A,1\r\n");

    TextGrid back;
    back.fixed_cols = fixed;
    EXPECT_TRUE(LoadGridFromCsv(back, written));
    EXPECT_EQ(Titles(back), Titles(g));
    EXPECT_EQ(DataRows(back), DataRows(g));
  }
}

}  // namespace
}  // namespace pricora
