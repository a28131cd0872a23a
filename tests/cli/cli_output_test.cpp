// What pricora-cli writes is whole or not there: valid JSON whatever bytes a
// price list holds, no partial table after a failure, and a failed write
// said and ended with status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <streambuf>

#include "cli_fixture.h"

namespace pricora::testing {
namespace {

// A stream buffer whose every write fails, as a full disk's.
class FullBuf : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(CliTest, OutputIsWholeOrAFailureIsSaid) {
  // A list saved as Latin-1 by a spreadsheet: its text is no UTF-8.
  WriteData("webnest.csv", "plan,Caf\xe9,59.88,5.49\nwebsupport,Silver,12,1.25\n");
  const CliRun latin = Run({"price", "webnest", "--plan", "Caf\xe9", "--format", "json"});
  ASSERT_EQ(latin.status, 0) << latin.err;
  const nlohmann::json json = nlohmann::json::parse(latin.out);  // valid JSON
  EXPECT_NE(latin.out.find("Caf\xef\xbf\xbd"), std::string::npos) << latin.out;  // U+FFFD

  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* list;
    int status;
    bool json_error;
  } cases[] = {
      {"a bad price, text", {"price", "webnest", "--plan", "Basic"}, "plan,Basic,abc,5\n", 1,
       false},
      {"a bad price, csv", {"price", "webnest", "--plan", "Basic", "--format", "csv"},
       "plan,Basic,abc,5\n", 1, false},
      {"a bad price, json", {"price", "webnest", "--plan", "Basic", "--format", "json"},
       "plan,Basic,abc,5\n", 1, true},
      {"an empty list", {"price", "webnest", "--plan", "Basic"}, "", 1, false},
      {"a list of blank lines, json", {"price", "webnest", "--plan", "Basic", "--format", "json"},
       "\r\n \n", 1, true},
  };
  for (const auto& c : cases) {
    WriteData("webnest.csv", c.list);
    const CliRun run = Run(c.args);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_NE(run.err, "") << c.what;
    if (std::string(c.list).find("abc") == std::string::npos) {
      EXPECT_EQ(run.err.rfind("The Webnest price list is not loaded: ", 0), 0u) << run.err;
    }
    if (c.json_error) {
      const nlohmann::json error = nlohmann::json::parse(run.out);
      EXPECT_EQ(error.size(), 1u) << c.what;
      EXPECT_EQ(error["error"], run.err.substr(0, run.err.size() - 1)) << c.what;
    } else {
      EXPECT_EQ(run.out, "") << c.what;
    }
  }

  // Standard output that takes nothing (a full disk, /dev/full).
  FullBuf full;
  std::ostream out(&full);
  std::ostringstream err;
  const int status = RunCli({"vat", "270", "--data", data_.string()}, env_, out, err);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err.str().rfind("Cannot write the output", 0), 0u) << err.str();
}

// A word that names no command is named back, with the commands there are.
TEST_F(CliTest, AnUnknownCommandIsNamedWithTheValidOnes) {
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"bogus"}, "Unknown command \"bogus\". The commands are: price, lists, fetch, changes, "
                  "quotes, vat.\n"},
      {{"quotes", "lsit"}, "Unknown command \"lsit\" of quotes. The commands are: list, show, "
                           "reprice, mark, copy.\n"},
      {{"price", "webnet"}, "Unknown command \"webnet\" of price. The commands are: dealerdesk, "
                            "stravo, mailshift, webnest, nodefarm.\n"},
  };
  for (const auto& c : cases) {
    const CliRun run = Run(c.args, false);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind(c.said, 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // A folder where the quotes database belongs is said, not taken for no quotes.
  std::filesystem::create_directory(data_ / "quotes.sqlite");
  const CliRun folder = Run({"quotes", "list"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.err.find("quotes.sqlite: it is no regular file"), std::string::npos)
      << folder.err;
  EXPECT_EQ(folder.out, "");
  std::filesystem::remove(data_ / "quotes.sqlite");

  // --data that names no folder is a mistake of the command line too.
  const std::string file = (data_ / "webnest.csv").string();
  for (const std::string& data : {std::string(), file}) {
    const CliRun run = Run({"lists", "--data", data}, false);
    EXPECT_EQ(run.status, 2) << data;
    EXPECT_NE(run.err.find("--data"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(data.empty() ? "names no folder" : "is a file, not a folder"),
              std::string::npos)
        << run.err;
  }
}

}  // namespace
}  // namespace pricora::testing
