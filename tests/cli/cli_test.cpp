// The command-line program: what it prints, how it reads names and numbers,
// and the status it ends with.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/csv.h"
#include "base/textgrid.h"
#include "cli_fixture.h"
#include "online/fetchsummary.h"
#include "pricing/catalogue.h"
#include "pricing/pricechanges.h"
#include "store/sqlitestore.h"
#include "support/quote_fixtures.h"

namespace pricora::testing {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// Titles and rows of a CSV output, read back as the window reads a CSV table.
Rows CsvRows(const std::string& csv) {
  // Row 0 of the grid holds the titles, so the cells are read from row 1 while columns count from
  // 0. The result puts the titles first: data row n of the table is rows[n], and a table of eight
  // rows comes back as nine.
  TextGrid grid;
  LoadGridFromCsv(grid, csv);
  Rows rows;
  std::vector<std::string> titles;
  for (int c = 0; c < grid.ColCount(); ++c) titles.push_back(grid.ColumnTitle(c));
  rows.push_back(titles);
  for (int r = 1; r < grid.RowCount(); ++r) rows.push_back(grid.RowCells(r));
  return rows;
}

// One command for each list that can be priced, with add-ons, support or another country's VAT in
// some, so that the tables differ in their rows. They take their prices from the demo lists, so no
// amounts are written here.
const std::vector<std::vector<std::string>> kPriceCommands = {
    {"price", "dealerdesk", "--clients", "3", "--db", "45"},
    {"price", "stravo", "--server", "S1", "--storage", "T2", "--addon", "Snapshots",
     "--integration", "Media Library", "--vat", "Germany"},
    {"price", "mailshift", "--accounts", "10", "--megabytes", "25000"},
    {"price", "webnest", "--plan", "Agency", "--support", "Silver", "--accounts", "3"},
    {"price", "nodefarm", "--plan", "Node M", "--accounts", "2", "--vat", "UK"},
};

// The CSV output, read back into cells, is the measure for the other two formats, so the test
// needs no prices of its own and holds when the demo lists change.
TEST_F(CliTest, TheThreeFormatsCarryTheSameTable) {
  // Copied, not referenced, because the format is appended to the arguments below.
  for (std::vector<std::string> args : kPriceCommands) {
    SCOPED_TRACE(args[1]);
    args.insert(args.end(), {"--format", "csv"});
    const CliRun csv = Run(args);
    ASSERT_EQ(csv.status, 0) << csv.err;
    const Rows rows = CsvRows(csv.out);
    // Titles and at least two rows, so the comparisons that follow have something to compare.
    ASSERT_GT(rows.size(), 2u);

    // The format's value is still the last argument: Run takes the arguments by value, so the
    // --data it appends does not reach this vector.
    args.back() = "json";
    const CliRun json_run = Run(args);
    ASSERT_EQ(json_run.status, 0) << json_run.err;
    const nlohmann::json json = nlohmann::json::parse(json_run.out);
    EXPECT_EQ(json["columns"].get<std::vector<std::string>>(), rows[0]);
    EXPECT_EQ(json["rows"].get<Rows>(), Rows(rows.begin() + 1, rows.end()));

    args.back() = "text";
    const CliRun text = Run(args);
    ASSERT_EQ(text.status, 0) << text.err;
    // A line per title, rule and row; every cell on its row's line.
    std::vector<std::string> lines;
    std::istringstream in(text.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The text form has one line more than rows, the rule under the titles. That also shifts the
    // rows by one: rows[1], the first below the titles, stands in lines[2].
    ASSERT_EQ(lines.size(), rows.size() + 1);
    for (size_t r = 1; r < rows.size(); ++r) {
      for (const std::string& cell : rows[r]) EXPECT_NE(lines[r + 1].find(cell), std::string::npos);
    }
  }
}

// Pins the layout to the character. The amounts work out as 10 accounts at 3 each, 30; 25000 MB at
// 1.25 per 1000, 31.25; together 61.25. The 24% VAT used when no country is given is 14.7, which
// makes 75.95. Amounts are printed without padding zeros, so 14.7 lines up by its last digit, not
// by the decimal point.
TEST_F(CliTest, TextAlignsAmountsToTheRight) {
  const CliRun run = Run({"price", "mailshift", "--accounts", "10", "--megabytes", "25000"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Services                    Cost\n"
            "-------------------------  -----\n"
            "10 Accounts                   30\n"
            "25000 MB                   31.25\n"
            "Final Cost                 61.25\n"
            "VAT 24%                     14.7\n"
            "Total Cost (with 24% VAT)  75.95\n");
}

// The command asks for S1 and T1, but the ticked add-on and integration together need larger
// sizes. The JSON has to give the sizes that were priced, S3 and T2, and the first row must show
// the same, so that a caller can tell that the choice was moved.
TEST_F(CliTest, StravoMovesToTheSizesTheTickedItemsNeed) {
  const CliRun run = Run({"price", "stravo", "--server", "S1", "--storage", "T1", "--addon",
                          "Private Network", "--integration", "Mail Archive", "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["server_size"], "S3");
  EXPECT_EQ(json["storage_size"], "T2");
  EXPECT_EQ(json["rows"][0][0], "S3");
  EXPECT_EQ(json["totals"], (std::vector<std::string>{"55", "152.5", "285.5", "540"}));
}

TEST_F(CliTest, UsageErrorsEndWithStatusTwo) {
  // Run adds a valid --data to each of these, so the folder cannot be the cause of the error. What
  // is wrong is a missing or unknown command, a missing option or argument, or an unknown option
  // or format: Stravo lacks its server, Mailshift its megabytes, and changes its second file.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"prices"},
      {"price"},
      {"price", "stravo", "--storage", "T1"},
      {"price", "mailshift", "--accounts", "1"},
      {"price", "webnest"},
      {"lists", "--format", "xml"},
      {"lists", "--colour"},
      {"vat"},
      {"changes", "one.csv"},
      {"quotes", "show"},
      {"quotes", "mark", "Q-2026-0001"},
  };
  for (const auto& args : cases) {
    const CliRun run = Run(args);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args);
    EXPECT_NE(run.err, "") << ::testing::PrintToString(args);
    // Usage messages go to the error stream, so a script that captures the output gets nothing it
    // could take for a result.
    EXPECT_EQ(run.out, "") << ::testing::PrintToString(args);
  }
}

TEST_F(CliTest, EveryCommandHasHelpWithAnExample) {
  // The empty entry stands for the program's own help, called with --help alone.
  const std::vector<std::vector<std::string>> commands = {
      {},
      {"price"},
      {"price", "dealerdesk"},
      {"price", "stravo"},
      {"price", "mailshift"},
      {"price", "webnest"},
      {"price", "nodefarm"},
      {"lists"},
      {"fetch"},
      {"changes"},
      {"quotes"},
      {"quotes", "list"},
      {"quotes", "show"},
      {"quotes", "reprice"},
      {"quotes", "mark"},
      {"vat"},
  };
  for (std::vector<std::string> args : commands) {
    args.push_back("--help");
    // Run without --data, as help has to work where there is no data folder.
    const CliRun run = Run(args, false);
    EXPECT_EQ(run.status, 0) << ::testing::PrintToString(args);
    EXPECT_NE(run.out.find("Example:\n  pricora-cli "), std::string::npos) << run.out;
  }
  // Here Run does add --data behind --help, so this also shows that other options may follow it.
  // The help has to name the option as well.
  EXPECT_NE(Run({"price", "stravo", "--help"}).out.find("--data"), std::string::npos);
}

// Names are matched whole and by case: s1, basic and uk are refused though S1, Basic and UK exist,
// and Backup is not taken for Daily Backup. In the last case neither file exists, yet the status
// is 2, not 1: the unknown list name is what gets reported. That option takes the list's full
// name, Stravo Vaults, not its key.
TEST_F(CliTest, UnknownNamesListTheChoices) {
  const struct {
    std::vector<std::string> args;
    std::string choices;
  } cases[] = {
      {{"price", "stravo", "--server", "s1", "--storage", "T1"}, "\n  S1\n  S2\n  S3\n  S4"},
      {{"price", "stravo", "--server", "S1", "--storage", "T3"}, "\n  T1\n  T2\n  T4\n  T8"},
      {{"price", "stravo", "--server", "S1", "--storage", "T1", "--addon", "Backup"},
       "\n  Daily Backup\n  Monitoring\n"},
      {{"price", "stravo", "--server", "S1", "--storage", "T1", "--integration", "Sync"},
       "\n  Desktop Sync\n"},
      {{"price", "webnest", "--plan", "basic"}, "\n  Basic\n  Pro\n"},
      {{"price", "webnest", "--plan", "Basic", "--support", "Care"}, "\n  None\n  Silver"},
      {{"price", "nodefarm", "--plan", "Node M", "--vat", "Italy"}, "\n  Finland\n"},
      {{"vat", "1", "--country", "uk"}, "\n  UK"},
      {{"changes", "a.csv", "b.csv", "--list", "stravo"}, "\n  Stravo Vaults\n"},
  };
  // Each expected text begins with a line break and two spaces, so a choice has to start its own
  // line; a name that merely occurs inside another line does not count.
  for (const auto& c : cases) {
    const CliRun run = Run(c.args);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(c.args);
    EXPECT_NE(run.err.find("the choices are:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.choices), std::string::npos) << run.err;
  }
}

// A value that cannot be used as a number ends with 1, unlike a wrong option or name, which ends
// with 2. Integers take no decimals and no thousands separator, an empty text is not read as zero,
// and 1e400 is refused because it is beyond what a double can hold.
TEST_F(CliTest, NumbersFollowTheProgramsRules) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"price", "dealerdesk", "--clients", "x"}, "\"x\" is an invalid integer"},
      {{"price", "dealerdesk", "--db", "4.5"}, "\"4.5\" is an invalid integer"},
      {{"price", "dealerdesk", "--clients", "0"}, "\"0\" is out of range: clients go from 1 to 10000"},
      {{"price", "mailshift", "--accounts", "1", "--megabytes", "1,000"},
       "\"1,000\" is an invalid integer"},
      {{"price", "mailshift", "--accounts", "101", "--megabytes", "1000"}, "out of range"},
      {{"price", "webnest", "--plan", "Pro", "--accounts", ""}, "\"\" is an invalid integer"},
      {{"vat", "12,5"}, "\"12,5\" is an invalid float"},
      {{"vat", "1e400"}, "\"1e400\" is an invalid float"},
  };
  for (const auto& c : cases) {
    const CliRun run = Run(c.args);
    EXPECT_EQ(run.status, 1) << ::testing::PrintToString(c.args);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // A point, never a comma, and the VAT rounded as the totals round it.
  const CliRun vat = Run({"vat", " 12.34 ", "--country", "Germany", "--format", "csv"});
  // Spaces around the number are accepted. 19% of 12.34 is 2.3446, rounded to 2.34, and the total
  // is 14.68. In the CSV the titles that contain spaces are quoted, and lines end with CR LF.
  EXPECT_EQ(vat.status, 0) << vat.err;
  EXPECT_EQ(vat.out, "Country,\"VAT Rate (%)\",Net,VAT,\"Total with VAT\"\r\n"
                     "Germany,19,12.34,2.34,14.68\r\n");
  // Without --country there is a row for each country: eight of them and the titles make nine.
  EXPECT_EQ(CsvRows(Run({"vat", "57.5", "--format", "csv"}).out).size(), 9u);
}

TEST_F(CliTest, APriceThatIsNoNumberStopsAsTheWindowStops) {
  // Replaces the demo list with one whose price is text. The command is given correctly, so the
  // fault lies in the data and the status is 1, with the file and line named.
  WriteData("webnest.csv", "plan,Basic,abc,5\n");
  const CliRun run = Run({"price", "webnest", "--plan", "Basic", "--format", "csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "\"abc\" is an invalid float (webnest.csv, line 1)\n");
  EXPECT_EQ(run.out, "");  // no table that only looks whole
}

TEST_F(CliTest, MissingFolderOrListEndsWithStatusOne) {
  // Each run that fails here has a different cause and message: a list that is absent, one that is
  // there but cannot be read, and a folder that does not exist.
  fs::remove(data_ / "stravo.csv");
  CliRun run = Run({"price", "stravo", "--server", "S1", "--storage", "T1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Price list files dont exist: " + (data_ / "stravo.csv").string()),
            std::string::npos)
      << run.err;
  fs::remove(data_ / "dealerdesk.csv");
  // A folder under the list's name exists, so a mere check for existence passes and it is the
  // reading that fails.
  fs::create_directory(data_ / "dealerdesk.csv");
  run = Run({"price", "dealerdesk"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Cannot read " + (data_ / "dealerdesk.csv").string()), std::string::npos)
      << run.err;

  // Passes false because the test gives its own --data. The path is well formed and just not
  // there, which counts as a failed run with status 1, not as a usage error.
  run = Run({"lists", "--data", (temp_.path() / "none").string()}, false);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("The data folder " + (temp_.path() / "none").string() + "/ does not exist"),
            std::string::npos)
      << run.err;
  // Without --data: the window's folder under the home folder's Documents.
  test_support::ProcessSandbox sandbox(temp_.path() / "home", temp_.path() / "cwd");
  // First with no folder in the sandbox's home, where the message has to name the full default
  // path; then the same command again once the folder has been filled.
  run = Run({"price", "mailshift", "--accounts", "1", "--megabytes", "1000"}, false);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find((temp_.path() / "home/Documents/Zorvane/pricora/Data/").string()),
            std::string::npos)
      << run.err;
  fs::create_directories(temp_.path() / "home/Documents/Zorvane/pricora");
  // Without a recursive option this copies the plain files and not the folder made above, so the
  // Dealerdesk and Stravo lists are absent from the copy. Pricing Mailshift still succeeds, as it
  // needs its own list.
  fs::copy(data_, temp_.path() / "home/Documents/Zorvane/pricora/Data");
  EXPECT_EQ(Run({"price", "mailshift", "--accounts", "1", "--megabytes", "1000"}, false).status, 0);
}

TEST_F(CliTest, DealerdeskTakesTheSellPricesAndTheCustomList) {
  // Saved sell prices go by row: the first line belongs to the titles, and 9 and 99 to the first
  // plan, whatever that plan is called.
  WriteData("userdata.csv", ",\r\n9,99\r\n");
  WriteData("custpricelist.csv",
            "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n"
            "Mine,1,12,0,0,10,1\r\n");
  CliRun run = Run({"price", "dealerdesk", "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["rows"][0][0], "Shared Starter");
  // Kept for the comparison at the end. The custom list itself has 0 as its sell prices, so
  // finding this same value there shows that the saved price was laid over it.
  const std::string standard_sell = json["rows"][0][3];

  run = Run({"price", "dealerdesk", "--custom", "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  json = nlohmann::json::parse(run.out);
  // With --custom the user's own list takes the place of the standard one; the two are not joined.
  ASSERT_EQ(json["rows"].size(), 1u);
  EXPECT_EQ(json["rows"][0][0], "Mine");
  EXPECT_EQ(json["pricing"], "custom");
  // The same saved sell price lies over both lists, row by row.
  EXPECT_EQ(json["rows"][0][3], standard_sell);
}

TEST_F(CliTest, ListsShowTheEightListsAndWhereTheyAre) {
  // A list that is missing must not make the command fail or vanish from the table.
  fs::remove(data_ / "bucketry.csv");
  const CliRun run = Run({"lists", "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Rows rows = CsvRows(run.out);
  // The titles and eight lists. Row 0 being the titles, rows[2] is the second list and rows[6] the
  // sixth.
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Price Data", "Location", "Updated On"}));
  EXPECT_EQ(rows[2][0], "Stravo Vaults");
  EXPECT_EQ(rows[2][1], "Profile");
  // The missing list keeps its place, with an empty date.
  EXPECT_EQ(rows[6], (std::vector<std::string>{"Bucketry", "Not Found", ""}));
}

// `pricora-cli changes` says of two files what the report after a fetch says
// of the same old and new copies.
TEST_F(CliTest, ChangesReportAsTheWindowReportsAFetch) {
  // Two plans and their costs. The list below puts the plan New above them and raises Shared's
  // monthly cost from 2.5 to 3.5, which moves each plan down a row.
  const std::string desk =
      "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n"
      "Shared,2.5,12,4,12,10,1\r\nDedicated,9.9,12,14,12,50,1\r\n";
  const std::string dearer =
      "Plan,Month (Cost),Months (Cost),Month (Sell),Months (Sell),DB,Clients\r\n"
      "New,1,12,2,12,1,1\r\nShared,3.5,12,4,12,10,1\r\nDedicated,9.9,12,14,12,50,1\r\n";
  const struct {
    const char* what;
    // Position in PriceListKeys and PriceListNames, from which the file name comes as well.
    int index;
    std::string old_text, new_text;
    bool warns;  // the report holds a warning
  } cases[] = {
      // A loss that stands in an unchanged list is no news.
      {"an unchanged Dealerdesk list", kDealerDeskList, desk, desk, false},
      {"a Dealerdesk list with a plan added above", kDealerDeskList, desk, dearer, true},
      {"a dearer Stravo server", 1, "serversize,S1,2 GB,50 GB,10,27,50,96\n",
       "serversize,S1,2 GB,50 GB,12,27,50,96\n", false},
  };
  // Sell prices that lose money on the Shared plan.
  WriteData("userdata.csv", ",\r\n1,12\r\n14,12\r\n");
  const std::vector<std::string> userdata = {",", "1,12", "14,12"};
  const fs::path dir = temp_.path() / "compare";
  fs::create_directories(dir / "old");
  fs::create_directories(dir / "new");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The files get the list's own name, since changes is run without --list and has to tell from
    // the name which list they are.
    const std::string file = PriceListFileName(c.index);
    test_support::WriteFile(dir / "old" / file, c.old_text);
    test_support::WriteFile(dir / "new" / file, c.new_text);
    const CliRun run = Run({"changes", (dir / "old" / file).string(),
                            (dir / "new" / file).string(), "--format", "csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Compares two truth values, so a warning where none belongs fails just as a missing one does.
    EXPECT_EQ(run.out.find(",warning,") != std::string::npos, c.warns) << run.out;

    // Puts together by hand what a fetch would report for one list: replaced, with the old and the
    // new text. The window's report is made from such an outcome, so no service is needed.
    PriceListFetchOutcome fetched;
    PriceListFetchFile copy;
    copy.index = c.index;
    copy.key = PriceListKeys[static_cast<size_t>(c.index)];
    copy.name = PriceListNames[static_cast<size_t>(c.index)];
    copy.replaced = true;
    copy.old_text = c.old_text;
    copy.new_text = c.new_text;
    fetched.files.push_back(copy);
    const std::optional<std::vector<PriceChange>> report = CollectPriceChanges(fetched, userdata);
    // Has to stop the test here, because the next line dereferences the optional.
    ASSERT_TRUE(report);
    // Compares all the bytes, so the order of the changes and the CSV form must agree too, not
    // just the set of changes.
    EXPECT_EQ(run.out, PriceChangesCsv(SortedForReport(*report)));
  }
}

TEST_F(CliTest, ChangesCompareTwoListFiles) {
  const fs::path old_dir = temp_.path() / "old";
  fs::create_directories(old_dir);
  // Differs from the demo list in the accounts price alone, 2 against 3, so there is exactly one
  // change: a rise of 1 on 2, or 50 percent. The prices come back as text and the percentage as a
  // number.
  test_support::WriteFile(old_dir / "mailshift.csv", "accounts,2\ndata,1.25,1000\n");
  CliRun run = Run({"changes", (old_dir / "mailshift.csv").string(),
                    (data_ / "mailshift.csv").string(), "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json json = nlohmann::json::parse(run.out);
  ASSERT_EQ(json["changes"].size(), 1u);
  EXPECT_EQ(json["changes"][0]["kind"], "increase");
  EXPECT_EQ(json["changes"][0]["list"], "Mailshift");
  EXPECT_EQ(json["changes"][0]["old"], "2");
  EXPECT_EQ(json["changes"][0]["new"], "3");
  EXPECT_DOUBLE_EQ(json["changes"][0]["percent"].get<double>(), 50);

  // A file compared with itself gives a sentence and status 0, so no changes is a result and not
  // an error.
  run = Run({"changes", (data_ / "webnest.csv").string(), (data_ / "webnest.csv").string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "No price changes\n");
  // Files named like no list need --list; a file that is not there ends with status 1.
  test_support::WriteFile(old_dir / "a.csv", "plan,Basic,1,1\n");
  test_support::WriteFile(old_dir / "b.csv", "plan,Basic,2,1\n");
  EXPECT_EQ(Run({"changes", (old_dir / "a.csv").string(), (old_dir / "b.csv").string()}).status, 2);
  run = Run({"changes", (old_dir / "a.csv").string(), (old_dir / "b.csv").string(), "--list",
             "Webnest", "--format", "csv"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Webnest,increase"), std::string::npos) << run.out;
  // A missing file is a failed run, status 1, while leaving out a needed --list above is a usage
  // error, status 2.
  run = Run({"changes", (old_dir / "gone.csv").string(), (data_ / "stravo.csv").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("gone.csv"), std::string::npos);
}

// Adds a database with two quotes: Acme, the older one, with four lines, and Borealis, dated three
// days later, with two. The store is local to SetUp and closed when it returns, so the tests start
// from a database that no connection holds open.
class CliQuotesTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    QuoteStore::Opened opened = SqliteQuoteStore::Open((data_ / "quotes.sqlite").string(), false);
    ASSERT_TRUE(opened.store) << opened.error;
    acme_ = test_quotes::Sample("Acme", "2026-03-02", 4);
    ASSERT_EQ(opened.store->Save(acme_), std::nullopt);
    Quote other = test_quotes::Sample("Borealis", "2026-03-05", 2);
    ASSERT_EQ(opened.store->Save(other), std::nullopt);
  }
  // Kept because the tests need the number it was saved under and its lines to compare with;
  // Borealis is known by name alone.
  Quote acme_;
};

TEST_F(CliQuotesTest, ReadsQuotesAndNeverWritesTheDatabase) {
  // Three snapshots are compared at the end: the file's bytes, its time of change, and the names
  // in the folder. Bytes alone would miss a rewrite with the same content, or a file left beside
  // the database.
  const std::string before = test_support::ReadFile(data_ / "quotes.sqlite");
  const auto names = test_support::FileNames(data_);
  const auto modified = fs::last_write_time(data_ / "quotes.sqlite");
  // Leaves just the owner's right to read, so a command that insisted on opening the database for
  // writing would run into it.
  fs::permissions(data_ / "quotes.sqlite", fs::perms::owner_read, fs::perm_options::replace);

  CliRun run = Run({"quotes", "list", "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  Rows rows = CsvRows(run.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][1], "Borealis");  // newest first
  EXPECT_EQ(rows[2][1], "Acme");
  // The search ignores case: acme finds Acme, which gives the titles and one row.
  EXPECT_EQ(CsvRows(Run({"quotes", "list", "--search", "acme", "--format", "csv"}).out).size(), 2u);

  // A number is found whatever the case of its letters.
  std::string lower = acme_.header.number;
  // Replaces the capital Q that quote numbers begin with.
  lower[0] = 'q';
  run = Run({"quotes", "show", lower, "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["header"]["Customer"], "Acme");
  EXPECT_EQ(json["rows"].size(), 4u + 5u);  // the lines, then net, VAT, total, cost, profit
  EXPECT_EQ(json["rows"][0][1], acme_.lines[0].description);

  run = Run({"quotes", "reprice", acme_.header.number, "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  rows = CsvRows(run.out);
  // The titles and one row for each of Acme's four lines. Row 0 being the titles, rows[2] belongs
  // to lines[1].
  ASSERT_EQ(rows.size(), 5u);
  // The sample's Webnest line was saved at other prices than the demo list's.
  EXPECT_EQ(rows[2][1], acme_.lines[1].description);
  EXPECT_EQ(rows[2][2], "changed");
  EXPECT_EQ(rows[2][3], "12.62");  // its old monthly cost

  run = Run({"quotes", "show", "Q-2026-0099"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("There is no quote Q-2026-0099"), std::string::npos);

  // Checked after all the commands, the one that found no quote included.
  EXPECT_EQ(test_support::ReadFile(data_ / "quotes.sqlite"), before);
  EXPECT_EQ(fs::last_write_time(data_ / "quotes.sqlite"), modified);
  EXPECT_EQ(test_support::FileNames(data_), names);  // no journal or lock file left behind
}

TEST_F(CliQuotesTest, SeesWhatAProgramThatKeepsTheDatabaseOpenSaved) {
  // This store stays open until the test ends, and has to: when its last connection closes, SQLite
  // copies the log into the database file and deletes the log, and there would be nothing left to
  // show. The command must find the new quote while it still sits in the log.
  QuoteStore::Opened open = SqliteQuoteStore::Open((data_ / "quotes.sqlite").string(), false);
  ASSERT_TRUE(open.store) << open.error;
  Quote latest = test_quotes::Sample("Cobalt", "2026-03-09", 1);
  ASSERT_EQ(open.store->Save(latest), std::nullopt);
  ASSERT_TRUE(fs::exists(data_ / "quotes.sqlite-wal"));  // the save sits in the log

  const CliRun run = Run({"quotes", "list", "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Rows rows = CsvRows(run.out);
  // The titles, the two quotes from SetUp and Cobalt, which has the latest date and so comes
  // first.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1][1], "Cobalt");
}

// Names from price lists and quotes: a formula-like one is text in CSV, and a
// control character shows as an escape in the text form and in messages.
TEST_F(CliTest, OutputNeitherRunsFormulasNorDrivesTheTerminal) {
  // The literals are split because a hex escape takes in each hex digit that follows: without the
  // break, the B and a of Basic would become part of \x07. The bytes c2 9b are the UTF-8 form of
  // U+009B, a control character that some terminals read like ESC followed by an opening bracket.
  WriteData("webnest.csv", "plan,\x1b]0;owned\x07" "Basic,59.88,5.49\nplan,\xc2\x9b" "2J,10,1\n");
  // The plan is asked for by its raw bytes: names are escaped for display, not for matching.
  CliRun run = Run({"price", "webnest", "--plan", "\x1b]0;owned\x07" "Basic"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("1x \\x1b]0;owned\\x07" "Basic  "), std::string::npos) << run.out;
  // The choices in an error message come from the price list as well, so they need the same
  // escapes as the table.
  run = Run({"price", "webnest", "--plan", "nope"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("  \\x1b]0;owned\\x07" "Basic\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\\u009b2J"), std::string::npos) << run.err;
  // Checks both streams of both kinds of run, the refused one and the one that priced the plan,
  // for the raw characters.
  for (const CliRun& r : {run, Run({"price", "webnest", "--plan", "\x1b]0;owned\x07" "Basic"})}) {
    EXPECT_EQ((r.out + r.err).find('\x1b'), std::string::npos);
    EXPECT_EQ((r.out + r.err).find("\xc2\x9b"), std::string::npos);
  }

  QuoteStore::Opened opened = SqliteQuoteStore::Open((data_ / "quotes.sqlite").string(), false);
  ASSERT_TRUE(opened.store) << opened.error;
  // A customer's name that a spreadsheet would run as a formula because it begins with an equals
  // sign.
  Quote quote = test_quotes::Sample("=HYPERLINK(\"http://x\")", "2026-03-02", 1);
  ASSERT_EQ(opened.store->Save(quote), std::nullopt);
  run = Run({"quotes", "list", "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The apostrophe put in front makes a spreadsheet take the cell as text; the rest of the name is
  // unchanged.
  EXPECT_EQ(CsvRows(run.out)[1][1], "'=HYPERLINK(\"http://x\")");
}

// With no database there are simply no quotes, so the listing succeeds with no rows, and reading
// must not create the file.
TEST_F(CliTest, NoQuotesDatabaseIsAnEmptyList) {
  const CliRun run = Run({"quotes", "list", "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["rows"].size(), 0u);
  EXPECT_FALSE(fs::exists(data_ / "quotes.sqlite"));
}

}  // namespace
}  // namespace pricora::testing
