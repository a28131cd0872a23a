#include "platform/appdata.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/sandbox.h"

namespace pricora {
namespace {

namespace fs = std::filesystem;
using Values = std::vector<std::string>;

// Every test runs with a HOME, a working folder and a program file of its own,
// so that no configuration file of the machine can stand in for a block.
class AppDataTest : public ::testing::Test {
 protected:
  void SetUp() override { sandbox_.emplace(root_ / "home", root_ / "work"); }

  // No block: the configuration file of the program file "pricora".
  static AppDataSource NoBlock() { return {std::nullopt, "/opt/pricora/pricora"}; }
  void TearDown() override { sandbox_.reset(); }

  fs::path AppFolder() const { return root_ / "home" / "Documents" / "Zorvane" / "pricora"; }
  static void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  test_support::TempDir temp_{"appdata"};
  const fs::path root_ = temp_.path();
  std::optional<test_support::ProcessSandbox> sandbox_;
};

TEST_F(AppDataTest, ShippedBlockHasThreeLinesAndItsLinksOnTheCompanySite) {
  const AppDataBlock block = ShippedAppDataBlock("www.zorvane.example");
  ASSERT_TRUE(block.has_value());
  EXPECT_EQ(block->find("\r\n"), block->find('\n') - 1);
  EXPECT_EQ(block->substr(0, block->find("\r\n")), "zorvane,pricora,1.0.0.0");
  EXPECT_EQ(std::count(block->begin(), block->end(), '\n'), 2);
  EXPECT_NE(block->back(), '\n');

  const struct {
    const char* key;
    const char* name;
    Values expected;
  } cases[] = {
      {"ABCO", "title", {"Zorvane"}},
      {"ABCO", "TITLE", {"Zorvane"}},
      {"ABCO", "Title", {"Zorvane"}},
      {"abco", "title", {"-"}},
      {"ZZZZ", "title", {"-"}},
      {"ABCO", "link", {"https://www.zorvane.example"}},
      {"ABCO", "logo", {"https://www.zorvane.example/logo.png"}},
      {"ABCO", "tag", {"Hosting, storage and mail your customers can count on."}},
      {"ABAP", "title", {"Zorvane Reseller Price Calculator"}},
      {"ABAP", "link", {"https://www.zorvane.example/software/pricora"}},
      {"ABAP",
       "description",
       {"Computes the cost of reselling Zorvane services, with fees and VAT, for all supported "
        "countries."}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetAppDataValues(block, c.key, c.name), c.expected) << c.key << " " << c.name;
  }
  EXPECT_EQ(GetAppDataValues(ShippedAppDataBlock("127.0.0.1:8443"), "ABAP", "link"),
            Values{"https://127.0.0.1:8443/software/pricora"});
}

TEST_F(AppDataTest, RecordsOfOneKeyInBlockOrderWhateverTheLineBreaks) {
  const AppDataBlock block =
      "head,app,1.0.0.0\nABCO,title,First\rABC\r\nABCOX,title,Second\r\nABAP,title,App\r\n";
  EXPECT_EQ(GetAppDataRecords(block, "ABCO"), (Values{"ABCO,title,First", "ABCOX,title,Second"}));
  EXPECT_EQ(GetAppDataRecords(block, "ABAP"), Values{"ABAP,title,App"});
  EXPECT_TRUE(GetAppDataRecords(block, "ABC ").empty());
  EXPECT_TRUE(GetAppDataRecords(AppDataBlock(""), "ABCO").empty());
}

TEST_F(AppDataTest, ValuesOfSeveralLinesAndTheirEdges) {
  const std::string long_text(150, 'd');
  const AppDataBlock block =
      "h,a,1\r\nABCO,tag,a*b*c,link,x\r\nABCO,tag,d*e,title\r\n"
      "ABCO,link,y\r\nABAP,title,T,description," +
      long_text + "\r\nABAP,description,short";
  // "*" becomes "," in the first value only; a name with nothing after it is
  // empty; a line without the name says "-", never its record key.
  EXPECT_EQ(GetAppDataValues(block, "ABCO", "tag"), (Values{"a,b,c", "d*e", "-"}));
  EXPECT_EQ(GetAppDataValues(block, "ABCO", "title"), (Values{"-", "", "-"}));
  EXPECT_EQ(GetAppDataValues(block, "ABCO", "link"), (Values{"x", "-", "y"}));
  // The last field of a line is cut to its first 100 characters.
  EXPECT_EQ(GetAppDataValues(block, "ABAP", "description"),
            (Values{long_text.substr(0, 100), "short"}));
  // Names and values are searched alike: the field after the first match.
  EXPECT_EQ(GetAppDataValues(block, "ABAP", "t"), (Values{"description", "-"}));
}

TEST_F(AppDataTest, WithoutBlockTheConfigurationFileIsReadOnEveryCall) {
  EXPECT_EQ(GetAppDataValues(NoBlock(), "ABCO", "title"), Values{"-"});

  Write(root_ / "work" / "pricora.config", "h,a,1\r\nABCO,title,Working Folder\r\n");
  EXPECT_EQ(GetAppDataValues(NoBlock(), "ABCO", "title"), Values{"Working Folder"});

  // The application folder's file comes first.
  Write(AppFolder() / "pricora.config", "h,a,1\nABCO,title,App* Folder\nABAP,link,https://x\n");
  EXPECT_EQ(GetAppDataValues(NoBlock(), "ABCO", "title"), Values{"App, Folder"});
  EXPECT_EQ(GetAppDataValues(NoBlock(), "ABAP", "link"), Values{"https://x"});

  // A block, even an empty one, means the file is not looked at.
  EXPECT_EQ(GetAppDataValues(AppDataBlock(""), "ABCO", "title"), Values{"-"});
}

TEST_F(AppDataTest, UnreadableConfigurationFileGivesNoRecords) {
  // A socket passes for a file but cannot be opened for reading, even by root.
  const fs::path path = root_ / "work" / "pricora.config";
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(path.string().size(), sizeof(addr.sun_path));
  std::strcpy(addr.sun_path, path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);

  EXPECT_TRUE(GetAppDataRecords(NoBlock(), "ABCO").empty());
  EXPECT_EQ(GetAppDataValues(NoBlock(), "ABCO", "title"), Values{"-"});
  close(fd);
}

}  // namespace
}  // namespace pricora
