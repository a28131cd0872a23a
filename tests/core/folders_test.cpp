/*
 * Checks how the folder functions turn HOME and a program path into the documents, application and
 * data folders, how that tree is created on disk, and how a configuration file is found and split
 * into lines. The fixture lays out a home and a work path below one temporary root and hands both
 * to a sandbox before the test body starts, so expected paths are spelled from the same members.
 * Tests of creation and look-up first arrange files, folders or links there, then compare results.
 * The closing test uses no fixture.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/sandbox.h"

namespace pricora {
namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the text is written out before the
// next call reads it. An existing file is truncated, which lets a loop reuse one path.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Every test runs with a HOME and a working folder of its own, and gives the
// process's back when it ends; the program file is kProgram unless it says.
class FoldersTest : public ::testing::Test {
 protected:
  static constexpr const char* kProgram = "/opt/Pricora/pricora";

  void SetUp() override { sandbox_.emplace(home_, work_); }
  void TearDown() override { sandbox_.reset(); }

  // Everything below HOME, as relative paths with a kind mark, links not followed.
  std::set<std::string> HomeTree() const {
    std::set<std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(home_)) {
      // The link test must come first: is_directory follows links, so a link to a folder would
      // otherwise be marked "dir:". The iterator does not descend into such a link, so nothing
      // behind it is listed.
      std::string kind = e.is_symlink() ? "link:" : e.is_directory() ? "dir:" : "file:";
      entries.insert(kind + e.path().lexically_relative(home_).string());
    }
    return entries;
  }

  // The order of these members matters: each path is built from the one above it, and members are
  // initialized in order of declaration.
  test_support::TempDir temp_{"folders"};
  const fs::path root_ = temp_.path();
  const fs::path home_ = root_ / "home";
  const fs::path work_ = root_ / "work";
  std::optional<test_support::ProcessSandbox> sandbox_;
};

TEST_F(FoldersTest, FolderTextsFollowHomeAndProgramName) {
  const std::string docs = home_.string() + "/Documents/";
  EXPECT_EQ(GetUserDocumentsDir(), docs);
  EXPECT_EQ(GetCompanyDir(), docs + "Zorvane/");
  EXPECT_EQ(GetAppDir(kProgram), docs + "Zorvane/pricora/");
  EXPECT_EQ(GetSettingsDir(kProgram), docs + "Zorvane/pricora/");
  EXPECT_EQ(GetDataDir(kProgram), docs + "Zorvane/pricora/Data/");

  // Nothing is cached: a renamed program and another HOME move the tree at once.
  setenv("HOME", (home_.string() + "/").c_str(), 1);
  // HOME now ends in a slash, yet the expected text is unchanged before "Zorvane": the separator
  // must not be doubled.
  EXPECT_EQ(GetDataDir("/opt/Pricora/my calc"), docs + "Zorvane/my calc/Data/");
}

TEST_F(FoldersTest, ProfileFallsBackToPasswordDatabase) {
  unsetenv("HOME");
  const passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(GetUserDocumentsDir(), IncludeTrailingSeparator(pw->pw_dir) + "Documents/");
}

TEST_F(FoldersTest, ProgramFolderAndName) {
  struct Case {
    const char* exe;
    const char* dir;
    const char* name;
  };
  // Only the last extension goes, so "calc.tar.gz" gives "calc.tar". A dot in a folder name or at
  // the start of the file name cuts nothing, and only the root folder keeps its slash.
  const Case cases[] = {
      {"/pricora", "/", "pricora"},
      {"/opt/Pricora/pricora.exe", "/opt/Pricora", "pricora"},
      {"/opt/a.b/calc.tar.gz", "/opt/a.b", "calc.tar"},
      {"/opt/x/my calc", "/opt/x", "my calc"},
      {"/opt/x/.hidden", "/opt/x", ".hidden"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetExeDir(c.exe), c.dir) << c.exe;
    EXPECT_EQ(GetExeNameOnly(c.exe), c.name) << c.exe;
    EXPECT_EQ(GetAppTitle(c.exe), c.name) << c.exe;
  }
}

TEST_F(FoldersTest, RealProgramPathOfTheRunningProgram) {
  const std::string program = RunningProgramFile();
  // Holds only while the test program's file is named core_tests, so renaming the build target
  // means changing this text.
  EXPECT_EQ(GetExeNameOnly(program), "core_tests");
  EXPECT_EQ(GetExeDir(program), fs::read_symlink("/proc/self/exe").parent_path().string());
}

TEST_F(FoldersTest, CreateAppDirs) {
  enum Kind { kDir, kFile, kLinkToDir };
  struct Pre {
    const char* path;
    Kind kind;
  };
  struct Case {
    const char* label;
    // Made in the order listed, so a parent must stand before its children: create_directory makes
    // one level at a time.
    std::vector<Pre> before;
    bool result;
    std::set<std::string> after;
  };
  const std::string d = "Documents", z = "Documents/Zorvane", a = "Documents/Zorvane/pricora",
                    data = "Documents/Zorvane/pricora/Data";
  // A missing Documents folder is not created: the result is false and HOME stays empty. A failure
  // further down leaves what already stood in place.
  const std::vector<Case> cases = {
      {"all present",
       {{"Documents", kDir},
        {"Documents/Zorvane", kDir},
        {"Documents/Zorvane/pricora", kDir},
        {"Documents/Zorvane/pricora/Data", kDir},
        {"Documents/Zorvane/pricora/Data/stravo.csv", kFile}},
       true,
       {"dir:" + d, "dir:" + z, "dir:" + a, "dir:" + data, "file:" + data + "/stravo.csv"}},
      {"only documents",
       {{"Documents", kDir}},
       true,
       {"dir:" + d, "dir:" + z, "dir:" + a, "dir:" + data}},
      {"no documents", {}, false, {}},
      {"company folder is a link",
       {{"Documents", kDir}, {"Documents/Zorvane", kLinkToDir}},
       true,
       {"dir:" + d, "link:" + z}},
      // The data folder cannot be made under a file: the last creation fails.
      {"file in the way",
       {{"Documents", kDir}, {"Documents/Zorvane", kDir}, {"Documents/Zorvane/pricora", kFile}},
       false,
       {"dir:" + d, "dir:" + z, "file:" + a}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(home_);
    // Removing HOME deletes a link but not its target, so the folder behind the link is cleared
    // separately for each case.
    fs::remove_all(root_ / "elsewhere");
    fs::create_directories(home_);
    for (const Pre& p : c.before) {
      fs::path path = home_ / p.path;
      if (p.kind == kDir) fs::create_directory(path);
      if (p.kind == kFile) WriteFile(path, "x");
      if (p.kind == kLinkToDir) {
        fs::create_directory(root_ / "elsewhere");
        fs::create_directory_symlink(root_ / "elsewhere", path);
      }
    }
    EXPECT_EQ(CreateAppDirs(kProgram), c.result);
    EXPECT_EQ(HomeTree(), c.after);
  }
}

TEST_F(FoldersTest, CreateAppDirsThroughLinkFillsItsTarget) {
  fs::create_directories(home_ / "Documents");
  fs::create_directory(root_ / "elsewhere");
  fs::create_directory_symlink(root_ / "elsewhere", home_ / "Documents/Zorvane");
  EXPECT_TRUE(CreateAppDirs(kProgram));
  // HomeTree stops at the link, so the target is examined directly; both pricora and Data must
  // have been made inside it.
  EXPECT_TRUE(fs::is_directory(root_ / "elsewhere/pricora/Data"));
}

TEST_F(FoldersTest, ConfigFileLookup) {
  const std::string program = "/opt/x/my calc";
  const fs::path app = home_ / "Documents/Zorvane/my calc";
  fs::create_directories(app);

  // "-" is the answer when no file is found, and loading then gives an empty list instead of
  // throwing. The file name looked for has a hyphen where the program name has a space, while the
  // folder keeps the space.
  EXPECT_EQ(GetConfigFileName(program), "-");
  EXPECT_TRUE(LoadConfigFile(program).empty());

  WriteFile(work_ / "my-calc.config", "from work");
  EXPECT_EQ(GetConfigFileName(program), work_.string() + "/my-calc.config");
  EXPECT_EQ(LoadConfigFile(program), std::vector<std::string>{"from work"});

  // A folder of that name is no configuration file; a link to a file is one.
  fs::create_directory(app / "my-calc.config");
  EXPECT_EQ(GetConfigFileName(program), work_.string() + "/my-calc.config");
  // The folder has to go first, because create_symlink fails on a name already taken.
  fs::remove(app / "my-calc.config");
  WriteFile(root_ / "target.config", "from app");
  fs::create_symlink(root_ / "target.config", app / "my-calc.config");
  // Both places now hold a file, and the application folder wins over the working folder.
  EXPECT_EQ(GetConfigFileName(program), app.string() + "/my-calc.config");
  EXPECT_EQ(LoadConfigFile(program), std::vector<std::string>{"from app"});
}

TEST_F(FoldersTest, ConfigFileSplitsAtEveryLineEnd) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // CR LF counts as one line end, a lone CR or LF as one each. An end between two others keeps its
  // empty line, but one at the very end of the text opens no further line: "last\r\n" gives one
  // entry, "\n\r\n" two empty ones.
  const std::vector<Case> cases = {
      {"", {}},
      {"one", {"one"}},
      {"a\r\nb\nc\rd\n\ne", {"a", "b", "c", "d", "", "e"}},
      {"last\r\n", {"last"}},
      {"\n\r\n", {"", ""}},
      {"x\n\r", {"x", ""}},  // LF then a lone CR: two line ends
  };
  for (const Case& c : cases) {
    WriteFile(work_ / "pricora.config", c.text);
    EXPECT_EQ(LoadConfigFile(kProgram), c.lines) << testing::PrintToString(c.text);
  }
}

TEST_F(FoldersTest, UnreadableConfigFileThrows) {
  // A link to the process's own memory: a regular file that opens, for root
  // too, and fails on its first read (nothing is mapped at address 0).
  fs::create_symlink("/proc/self/mem", work_ / "pricora.config");
  // Makes sure the link is accepted as the configuration file, so that the exception below comes
  // from reading it and not from the look-up.
  ASSERT_EQ(GetConfigFileName(kProgram), work_.string() + "/pricora.config");
  EXPECT_THROW(LoadConfigFile(kProgram), std::runtime_error);
}

TEST_F(FoldersTest, AnEmptyProgramTitleAddsNoFolderLevel) {
  const std::string program = "/opt/x/";
  // The path ends in a separator, which leaves no file name to take a title from. The folders
  // below must then not contain a doubled slash.
  ASSERT_EQ(GetAppTitle(program), "");
  const std::string company = home_.string() + "/Documents/Zorvane/";
  EXPECT_EQ(GetAppDir(program), company);
  EXPECT_EQ(GetDataDir(program), company + "Data/");
}

TEST(FolderHelpers, SeparatorsAndExistence) {
  // Empty text stays empty, since adding a slash would turn it into the root folder. A closing
  // backslash already counts as a separator.
  EXPECT_EQ(IncludeTrailingSeparator(""), "");
  EXPECT_EQ(IncludeTrailingSeparator("a"), "a/");
  EXPECT_EQ(IncludeTrailingSeparator("a/"), "a/");
  EXPECT_EQ(IncludeTrailingSeparator("a\\"), "a\\");

  EXPECT_EQ(CurrentDir(), fs::current_path().string() + "/");
  EXPECT_TRUE(DirExists("/"));
  EXPECT_FALSE(FileExists("/"));
  EXPECT_TRUE(FileExists("/proc/self/exe"));  // a link, followed
  EXPECT_FALSE(DirExists("/proc/self/exe"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(DirExists(""));
}

}  // namespace
}  // namespace pricora
