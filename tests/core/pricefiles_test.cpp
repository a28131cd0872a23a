/*
 * Follows a price CSV from disk to a priced plan: the file is read as text or as lines, the lines
 * are parsed into lists of names, and a plan's stored line index leads back to the line it is
 * priced from. A separate group lays sell prices over a price table built in memory. Positions
 * carry the meaning throughout, so blank lines and title rows count when an index is worked out.
 */
#include "pricing/pricefiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pricing/pages.h"
#include "support/sandbox.h"

namespace pricora {
namespace {

using Lines = std::vector<std::string>;

TEST(ReadLineList, WholeFileSplitIntoLines) {
  // The process id in the name keeps two runs at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pricora-pricefiles-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "webnest.csv").string();
  {
    // Binary mode writes the bytes as given, so both kinds of line ending reach the reader, and so
    // does the lone \xe9, which is not valid UTF-8.
    std::ofstream out(path, std::ios::binary);
    out << "plan,Basic,120,\r\n\r\nplan,Caf\xe9,240,25\nwebsupport,Gold,60,6\r\n";
  }
  auto lines = ReadLineList(path);
  ASSERT_TRUE(lines);
  // The blank line stays as an empty entry, which keeps list positions equal to line positions;
  // the final line break adds no entry.
  EXPECT_EQ(*lines, (Lines{"plan,Basic,120,", "", "plan,Caf\xe9,240,25", "websupport,Gold,60,6"}));

  { std::ofstream truncate(path, std::ios::binary); }
  ASSERT_TRUE(ReadLineList(path));
  EXPECT_TRUE(ReadLineList(path)->empty());

  EXPECT_FALSE(ReadLineList((dir / "missing.csv").string()));
  // On Linux a directory can be opened as a stream and fail only at the first read, so checking
  // the open alone would not give this result.
  EXPECT_FALSE(ReadLineList(dir.string()));
  std::filesystem::remove_all(dir);
}

TEST(ParseStravoChoices, ExactKindsInFileOrder) {
  const std::string long_name(120, 'n');
  const Lines lines = {
      "kind,name,description,month,quarter,semi,annual",  // title line: skipped
      "storagesize,100 GB,Small disk,1,3,6,12",
      "serversize,S1,2 GB,40 GB,5,15,30,60",
      "addon,,Backup,,S1,1,3,6,12",
      "Addon,,Capitalised,,S1,1,3,6,12",
      "integration,,Sync,,100 GB,2,6,12,24",
      "storagesize," + long_name,
      "serversize,S2,4 GB,80 GB,10,30,60,120",
      "addon,,\"Mail, archive\",,S2,1,3,6,12",
      "",
  };
  // The name is field 1 of a size line but field 2 of an addon or integration. Names are cut at
  // 100 characters, and quotes do not protect a comma, so "Mail, archive" ends at its comma.
  StravoChoices c = ParseStravoChoices(lines);
  EXPECT_EQ(c.storage_sizes, (Lines{"100 GB", std::string(100, 'n')}));
  EXPECT_EQ(c.server_sizes, (Lines{"S1", "S2"}));
  EXPECT_EQ(c.addons, (Lines{"Backup", "\"Mail"}));
  EXPECT_EQ(c.integrations, (Lines{"Sync"}));

  StravoChoices none = ParseStravoChoices({});
  EXPECT_TRUE(none.storage_sizes.empty() && none.server_sizes.empty() && none.addons.empty() &&
              none.integrations.empty());
}

TEST(ParsePlanChoices, PlansAndSupportsAfterNone) {
  const Lines webnest = {"plan,Basic,120,10", "plan,Pro,240,", "websupport,Gold,60,6",
                         "Plan,Odd,1,1",      "server,S1,1,1", "websupport,Silver,30,3"};
  PlanChoices w = ParsePlanChoices(webnest, kWebNestSchema);
  EXPECT_EQ(w.plans, (Lines{"Basic", "Pro"}));
  EXPECT_EQ(w.supports, (Lines{"None", "Gold", "Silver"}));

  EXPECT_EQ(w.plan_lines, (std::vector<int>{0, 1}));

  PlanChoices n = ParsePlanChoices(webnest, kNodeFarmSchema);
  EXPECT_EQ(n.plans, (Lines{"S1"}));
  // Counted from 0 over all the lines, not over the plans: S1 stands on the fifth line, hence 4.
  EXPECT_EQ(n.plan_lines, (std::vector<int>{4}));
  EXPECT_EQ(n.supports, (Lines{"None"}));
}

// Whatever stands before the plans (a byte-order mark, a blank line, a title, a
// support line), every plan is priced from its own line; a file with the plans
// first gives the same as before.
TEST(ParsePlanChoices, EveryPlanIsPricedFromItsOwnLine) {
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"plans first", "plan,Basic,60,6\nplan,Pro,120,\nwebsupport,Gold,24,2\n"},
      {"byte-order mark", "\xEF\xBB\xBFplan,Basic,60,6\nplan,Pro,120,\nwebsupport,Gold,24,2\n"},
      {"blank line first", "\nplan,Basic,60,6\nplan,Pro,120,\nwebsupport,Gold,24,2\n"},
      {"title first", "kind,name,annual,monthly\nplan,Basic,60,6\nplan,Pro,120,\n"},
      {"support first", "websupport,Gold,24,2\nplan,Basic,60,6\nplan,Pro,120,\n"},
  };
  test_support::TempDir dir("plans");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir.path() / "webnest.csv").string();
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // read; each case overwrites the last.
    std::ofstream(path, std::ios::binary) << c.file;
    const std::optional<Lines> lines = ReadLineList(path);
    ASSERT_TRUE(lines);
    const PlanChoices choices = ParsePlanChoices(*lines, kWebNestSchema);
    ASSERT_EQ(choices.plans, (Lines{"Basic", "Pro"}));
    // An entry counts plans, not lines. With the title first, entry 0 has line index 1; using 0
    // directly would price the title.
    const struct {
      int entry;
      const char* annual;
    } plans[] = {{0, "60"}, {1, "120"}};
    for (const auto& p : plans) {
      const PageOutcome out =
          PlanCalculate(*lines, choices.plan_lines[p.entry], choices.plans[p.entry], "None", 1);
      ASSERT_FALSE(out.error);
      EXPECT_EQ(out.rows.at(0).at(1), p.annual);
    }
  }
}

TEST(ReadTextFile, DropsAByteOrderMarkAndReportsAMissingFile) {
  test_support::TempDir dir("bom");
  const std::string path = (dir.path() / "stravo.csv").string();
  std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBFserversize,S1\r\naddon";
  EXPECT_EQ(ReadTextFile(path), "serversize,S1\r\naddon");
  EXPECT_EQ(ReadLineList(path), (Lines{"serversize,S1", "addon"}));
  EXPECT_FALSE(ReadTextFile((dir.path() / "none.csv").string()));
  EXPECT_FALSE(ReadTextFile(dir.path().string()));
}

// Cells 3 and 4 of a row are the sell prices, since the fixed column is cell 0 and has no entry in
// columns.
TextGrid DealerDeskPrices(int rows) {
  TextGrid grid;
  grid.fixed_cols = 1;
  for (const char* t : {"Month (Cost)", "Months (Cost)", "Month (Sell)", "Months (Sell)", "DB"}) {
    grid.columns.push_back(GridColumn{t, 95});
  }
  for (int r = 1; r <= rows; ++r) {
    grid.AppendRow({"Plan " + std::to_string(r), "1", "12", "9", "9", "10"});
  }
  return grid;
}

TEST(ApplyUserData, SellColumnsByRowPosition) {
  TextGrid grid = DealerDeskPrices(3);
  // Data line i belongs to grid row i: "," falls on title row 0 and "4,12" on row 1.
  ApplyUserData(grid, {",", "4,12", "5,11", "6,10", "7,9"});  // the extra line is ignored
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Cell(3, 0), "");
  EXPECT_EQ(grid.Cell(4, 0), "");
  EXPECT_EQ(grid.RowCells(1), (Lines{"Plan 1", "1", "12", "4", "12", "10"}));
  EXPECT_EQ(grid.RowCells(3), (Lines{"Plan 3", "1", "12", "6", "10", "10"}));

  TextGrid shorter = DealerDeskPrices(3);
  // A line without a second value blanks that cell, whereas a row without a line keeps its 9.
  ApplyUserData(shorter, {",", "4"});  // fewer lines: the rest keep their texts
  EXPECT_EQ(shorter.RowCells(1), (Lines{"Plan 1", "1", "12", "4", "", "10"}));
  EXPECT_EQ(shorter.RowCells(2), (Lines{"Plan 2", "1", "12", "9", "9", "10"}));
}

TEST(ApplyUserData, MissingSellColumnIsSkipped) {
  TextGrid grid = DealerDeskPrices(2);
  grid.columns[2].title = "Notes";  // no "Month (Sell)" any more
  // Titles match regardless of case and spacing. The first value, 4, has no column to go to, yet
  // 12 still lands in its own.
  grid.columns[3].title = "months(SELL)";
  ApplyUserData(grid, {",", "4,12", "5,11"});
  EXPECT_EQ(grid.RowCells(1), (Lines{"Plan 1", "1", "12", "9", "12", "10"}));
  EXPECT_EQ(grid.RowCells(2), (Lines{"Plan 2", "1", "12", "9", "11", "10"}));
}

}  // namespace
}  // namespace pricora
