/*
 * Checks how ReadDataFolder gathers the price table, the user's sell prices and the record files
 * from one folder. The first test varies which Dealerdesk list exists and counts calls of the
 * callback that may fetch a missing one. The second fills the folder with good files, then breaks
 * some and expects the messages in a fixed order. An absent file leaves its result empty without a
 * problem; one that is there but unreadable adds a message.
 */
#include "pricing/datafolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/sandbox.h"

namespace pricora {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const char* const kTitles = "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients";

// Which Dealerdesk list counts, and when the question may be asked: only for a
// standard list that is really absent.
TEST(ReadDataFolder, WhichDealerdeskListCountsAndWhenToAsk) {
  enum class File { kNone, kList, kFolder };
  const struct {
    const char* what;
    bool custom;
    File standard, custom_list;
    bool fetch_brings_it;  // the answer writes the standard list and says yes
    bool asked;
    std::optional<std::string> plan;  // the first plan of the table read
    bool problem;
  } cases[] = {
      {"standard list there", false, File::kList, File::kList, false, false, "Standard", false},
      {"standard list missing, no fetch", false, File::kNone, File::kList, false, true,
       std::nullopt, false},
      {"standard list missing, fetched", false, File::kNone, File::kNone, true, true, "Fetched",
       false},
      {"a folder is no missing list", false, File::kFolder, File::kList, true, false, std::nullopt,
       true},
      {"custom list there", true, File::kList, File::kList, false, false, "Custom", false},
      {"custom list missing asks nothing", true, File::kList, File::kNone, true, false,
       std::nullopt, false},
  };
  // Every case gets a folder of its own, so no list from an earlier case can be picked up.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TempDir temp("datafolder");
    const fs::path data = temp.path();
    // Puts a one-row list or a folder under the name, and nothing for kNone. The plan name in the
    // row tells later which file was read.
    auto make = [&](File file, const char* name, const char* plan) {
      if (file == File::kList) {
        test_support::WriteFile(data / name,
                                std::string(kTitles) + "\n" + plan + ",1,12,2,12,5,1\n");
      }
      if (file == File::kFolder) fs::create_directory(data / name);
    };
    make(c.standard, "dealerdesk.csv", "Standard");
    make(c.custom_list, "custpricelist.csv", "Custom");
    int asked = 0;
    // The callback stands in for the user's answer. It writes the list before it returns true, so
    // the table must be read after the call for "Fetched" to appear.
    const DataFolderRead read = ReadDataFolder(data.string() + "/", c.custom, [&] {
      ++asked;
      if (c.fetch_brings_it) make(File::kList, "dealerdesk.csv", "Fetched");
      return c.fetch_brings_it;
    });
    EXPECT_EQ(asked, c.asked ? 1 : 0);
    // An assertion that ends the test, since the lines below dereference both optionals.
    ASSERT_EQ(read.price_table.has_value(), c.plan.has_value());
    if (c.plan) {
      // Cell takes the column first, then the row; row 0 holds the titles, so this is the first
      // plan.
      EXPECT_EQ(read.price_table->Cell(0, 1), *c.plan);
    }
    EXPECT_EQ(read.problems.size(), c.problem ? 1u : 0u);
  }
}

// The sell prices over the table, the record files that are there, and every
// problem in reading order: the user's prices, the table's size, the records.
TEST(ReadDataFolder, RecordFilesUserPricesAndProblemsInReadingOrder) {
  test_support::TempDir temp("datafolder");
  const fs::path data = temp.path();
  const std::string dir = data.string() + "/";
  test_support::WriteFile(data / "dealerdesk.csv",
                          std::string(kTitles) + "\r\nShared,1,12,2,12,5,1\r\n");
  // The first line stands for the title row and carries no prices. The second belongs to row 1,
  // where 4.5 and 24 replace the sell values 2 and 12 and leave the cost columns alone.
  test_support::WriteFile(data / "userdata.csv", ",\r\n4.5,24\r\n");
  test_support::WriteFile(data / "stravo.csv", "serversize,S1\nstoragesize,T1\n");
  test_support::WriteFile(data / "nodefarm.csv", "server,N1,100,10\n");

  DataFolderRead read = ReadDataFolder(dir, false);
  ASSERT_TRUE(read.price_table);
  EXPECT_EQ(read.price_table->RowCells(1), (Lines{"Shared", "1", "12", "4.5", "24", "5", "1"}));
  EXPECT_EQ(read.stravo, (Lines{"serversize,S1", "storagesize,T1"}));
  // An absent record file gives std::nullopt, not an empty list, and is no problem.
  EXPECT_EQ(read.mailshift, std::nullopt);
  EXPECT_EQ(read.webnest, std::nullopt);
  EXPECT_EQ(read.nodefarm, Lines{"server,N1,100,10"});
  EXPECT_TRUE(read.problems.empty());

  // A table wider than a grid, unusable user prices and an unusable record file.
  test_support::WriteFile(data / "dealerdesk.csv", "Plan" + std::string(1000, ',') + "\n");
  // The file has to go first, as a folder cannot be created under a name already taken.
  fs::remove(data / "userdata.csv");
  fs::create_directory(data / "userdata.csv");
  fs::create_directory(data / "mailshift.csv");
  read = ReadDataFolder(dir, false);
  ASSERT_TRUE(read.price_table);
  // "Plan" and 1000 commas make 1001 fields, one more than the limit of 1000 columns. The table is
  // still returned, cut to size, with a message.
  EXPECT_EQ(read.problems,
            (Lines{"Cannot read " + dir + "userdata.csv: Is a directory",
                   dir + "dealerdesk.csv is larger than a price table can be: only its first " +
                       "1000 columns and 100000 rows are shown",
                   "Cannot read " + dir + "mailshift.csv: Is a directory"}));
  // An unreadable record file does not keep the others from being read.
  EXPECT_TRUE(read.stravo);
}

}  // namespace
}  // namespace pricora
