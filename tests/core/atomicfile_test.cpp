/*
 * Runs WriteFileAtomically on files in a temporary folder and then looks at the disk, since the
 * return value alone proves little. std::nullopt stands for success, a text for the reason of a
 * failure. Read returns a file's exact bytes and Names the folder's entries, so a leftover helper
 * file or a changed neighbour shows up after a success and after a failure alike.
 */
#include "common/atomicfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/sandbox.h"

namespace pricora {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Directory iteration has no fixed order, so the names are sorted before a test compares them with
// a list.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriteFileAtomically, ReplacesTheFileWholeAndLeavesNothingElse) {
  test_support::TempDir dir("atomic");
  const fs::path file = dir.path() / "userdata.csv";
  std::ofstream(file) << "old";
  EXPECT_EQ(WriteFileAtomically(file.string(), ",\r\n4,12\r\n"), std::nullopt);
  EXPECT_EQ(Read(file), ",\r\n4,12\r\n");
  EXPECT_EQ(WriteFileAtomically(file.string(), ""), std::nullopt);
  EXPECT_EQ(Read(file), "");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"userdata.csv"});
  // A new file gets the mode of any new file of the user, not a private one.
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
  // 022 the expected mode is 0666 & ~022 = 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(WriteFileAtomically, AFailureNamesTheReasonAndChangesNothing) {
  test_support::TempDir dir("atomic");
  fs::create_directory(dir.path() / "custpricelist.csv");
  std::ofstream(dir.path() / "userdata.csv") << "kept";
  const struct {
    fs::path target;
    const char* reason;
  } cases[] = {
      {dir.path() / "custpricelist.csv", "Is a directory"},
      {dir.path() / "missing" / "userdata.csv", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target.string());
    EXPECT_EQ(WriteFileAtomically(c.target.string(), "new"), c.reason);
  }
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"custpricelist.csv", "userdata.csv"}));
  EXPECT_TRUE(fs::is_directory(dir.path() / "custpricelist.csv"));
  EXPECT_EQ(Read(dir.path() / "userdata.csv"), "kept");
}

}  // namespace
}  // namespace pricora
