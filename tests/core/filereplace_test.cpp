#include "platform/filereplace.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "support/files.h"
#include "support/sandbox.h"

namespace pricora {
namespace {

namespace fs = std::filesystem;
using test_support::FileNames;
using test_support::ReadFile;
using test_support::WriteFile;

constexpr uid_t kNobody = 65534;

mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// Runs `work` as an ordinary user and returns what it returned. Root writes
// into any folder whatever its mode, so as root the work runs in a child
// process that has given root up; otherwise it runs right here.
std::string AsOrdinaryUser(const std::function<std::string()>& work) {
  if (geteuid() != 0) return work();
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    std::string result = "cannot give up root";
    if (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0) {
      result = work();
    }
    (void)!write(out[1], result.data(), result.size());
    _exit(0);
  }
  close(out[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  close(out[0]);
  waitpid(child, nullptr, 0);
  return result;
}

class FileReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_umask_ = umask(022);
    fs::create_directories(data_);
  }
  void TearDown() override { umask(old_umask_); }

  test_support::TempDir temp_{"filereplace"};
  const fs::path data_ = temp_.path() / "Data";
  mode_t old_umask_ = 0;
};

// The new text replaces the old, and the file keeps the rights its owner gave
// it; a new file gets the rights any new file of the user gets.
TEST_F(FileReplaceTest, AReplacedFileKeepsItsMode) {
  const fs::path file = data_ / "userdata.csv";
  for (mode_t mode : {0600, 0640, 0604, 0660, 0755}) {
    SCOPED_TRACE(mode);
    WriteFile(file, "old");
    ASSERT_EQ(chmod(file.c_str(), mode), 0);
    EXPECT_EQ(ReplaceFileContents(file.string(), ",\r\n4,12\r\n"), std::nullopt);
    EXPECT_EQ(ReadFile(file), ",\r\n4,12\r\n");
    EXPECT_EQ(ModeOf(file), mode);
  }
  fs::remove(file);
  EXPECT_EQ(ReplaceFileContents(file.string(), "new"), std::nullopt);
  EXPECT_EQ(ModeOf(file), 0644u);
  EXPECT_EQ(FileNames(data_), std::set<std::string>{"userdata.csv"});
}

// A file that nobody may write is the user's way of keeping it as it is, so
// it is refused, by root too; through a link the message names the file the
// link leads to.
TEST_F(FileReplaceTest, AWriteProtectedFileIsRefusedAndNamed) {
  const fs::path file = data_ / "userdata.csv";
  const fs::path link = data_ / "custpricelist.csv";
  fs::create_symlink("userdata.csv", link);
  const struct {
    mode_t mode;
    fs::path written;
    std::string message;
  } cases[] = {
      {0444, file, "Cannot write " + file.string() + ": the file is write-protected"},
      {0400, file, "Cannot write " + file.string() + ": the file is write-protected"},
      {0440, link,
       "Cannot write " + link.string() + ": " + (data_ / "userdata.csv").string() +
           " is write-protected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    WriteFile(file, "kept");
    ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    EXPECT_EQ(ReplaceFileContents(c.written.string(), "new"), c.message);
    EXPECT_EQ(ReadFile(file), "kept");
    EXPECT_EQ(ModeOf(file), c.mode);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FileNames(data_), (std::set<std::string>{"custpricelist.csv", "userdata.csv"}));
  }
}

// A link stays a link: the file it leads to gets the new text, through a
// temporary file in that file's own folder, and keeps its mode.
TEST_F(FileReplaceTest, ALinkIsFollowedToTheFileItLeadsTo) {
  const fs::path synced = temp_.path() / "Synced";
  fs::create_directories(synced);
  WriteFile(synced / "userdata.csv", "old");
  ASSERT_EQ(chmod((synced / "userdata.csv").c_str(), 0600), 0);
  // A chain: an absolute link to a relative one.
  fs::create_symlink("../Synced/userdata.csv", data_ / "relative.csv");
  fs::create_symlink(data_ / "relative.csv", data_ / "userdata.csv");

  EXPECT_EQ(ReplaceFileContents((data_ / "userdata.csv").string(), "new"), std::nullopt);
  EXPECT_EQ(fs::read_symlink(data_ / "userdata.csv"), data_ / "relative.csv");
  EXPECT_EQ(fs::read_symlink(data_ / "relative.csv"), "../Synced/userdata.csv");
  EXPECT_EQ(ReadFile(synced / "userdata.csv"), "new");
  EXPECT_EQ(ModeOf(synced / "userdata.csv"), 0600u);
  EXPECT_EQ(FileNames(data_), (std::set<std::string>{"relative.csv", "userdata.csv"}));
  EXPECT_EQ(FileNames(synced), std::set<std::string>{"userdata.csv"});

  // A link that leads nowhere yet: the file is made where it points.
  fs::create_symlink("../Synced/new.csv", data_ / "custpricelist.csv");
  EXPECT_EQ(ReplaceFileContents((data_ / "custpricelist.csv").string(), "made"), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(data_ / "custpricelist.csv"));
  EXPECT_EQ(ReadFile(synced / "new.csv"), "made");

  // Links in a circle lead to no file at all.
  fs::create_symlink("loop-b", data_ / "loop-a");
  fs::create_symlink("loop-a", data_ / "loop-b");
  EXPECT_EQ(ReplaceFileContents((data_ / "loop-a").string(), "x"),
            "Cannot write " + (data_ / "loop-a").string() + ": Too many levels of symbolic links");
  EXPECT_EQ(FileNames(data_), (std::set<std::string>{"custpricelist.csv", "loop-a", "loop-b",
                                                     "relative.csv", "userdata.csv"}));
}

// When the folder is what cannot be written, the message says so and names
// it, not the file, which could be written. Root, whom the system lets write
// anywhere, is stopped by the folder's mode all the same.
TEST_F(FileReplaceTest, AFolderThatCannotBeWrittenIsNamed) {
  const fs::path locked = temp_.path() / "Locked";
  const fs::path file = locked / "userdata.csv";
  fs::create_directories(locked);
  WriteFile(file, "old");
  if (geteuid() == 0) {
    // The child that gives up root must reach the folder and own both.
    ASSERT_EQ(chmod(temp_.path().c_str(), 0755), 0);
    ASSERT_EQ(chown(locked.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(chmod(file.c_str(), 0644), 0);
  ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  auto replace = [&] { return ReplaceFileContents(file.string(), "new").value_or("written"); };
  const std::string as_user = AsOrdinaryUser(replace);
  const std::string as_self = replace();
  chmod(locked.c_str(), 0755);
  const std::string expected = "Cannot write " + file.string() + ": the folder " +
                               locked.string() + " is not writable (Permission denied)";
  EXPECT_EQ(as_user, expected);
  EXPECT_EQ(as_self, expected);
  EXPECT_EQ(ReadFile(file), "old");
  EXPECT_EQ(FileNames(locked), std::set<std::string>{"userdata.csv"});
  // Once the folder may be written again, so is the file.
  EXPECT_EQ(replace(), "written");
  EXPECT_EQ(ReadFile(file), "new");
}

// What killed writers left behind goes at start; everything else stays:
// fresh temporary files (another copy of the program may be writing them),
// other names, and entries that are no regular file of the user's own.
TEST_F(FileReplaceTest, OnlyStaleTemporaryFilesOfOurOwnAreRemoved) {
  const std::string part = kTempFilePrefix;
  const fs::path outside = temp_.path() / "outside.csv";
  WriteFile(outside, "not ours to remove");
  WriteFile(data_ / (part + "1-2-3"), std::string(1000, 'x'));
  WriteFile(data_ / (part + "4-5-6"), "");
  WriteFile(data_ / (part + "fresh"), "being written");
  WriteFile(data_ / "userdata.csv", ",\r\n");
  WriteFile(data_ / "pricora-part-1", "no leading point");
  // Only root can hand a file to another user.
  const bool others = geteuid() == 0;
  if (others) {
    WriteFile(data_ / (part + "others"), "someone else's");
    ASSERT_EQ(chown((data_ / (part + "others")).c_str(), kNobody, kNobody), 0);
  }
  fs::create_symlink(outside, data_ / (part + "link"));
  fs::create_directories(data_ / (part + "folder"));
  WriteFile(data_ / (part + "folder") / (part + "inside"), "");
  ASSERT_EQ(mkfifo((data_ / (part + "fifo")).c_str(), 0600), 0);

  // Everything but the fresh file was last changed two minutes ago.
  const auto two_minutes_ago = fs::file_time_type::clock::now() - std::chrono::minutes(2);
  for (const auto& e : fs::directory_iterator(data_)) {
    if (e.path().filename() == part + "fresh" || e.is_symlink()) continue;
    fs::last_write_time(e.path(), two_minutes_ago);
  }
  fs::last_write_time(data_ / (part + "folder") / (part + "inside"), two_minutes_ago);
  fs::last_write_time(outside, two_minutes_ago);

  EXPECT_EQ(RemoveStaleTempFiles(data_.string()), 2);
  std::set<std::string> expected = {part + "fresh", part + "link",  part + "folder",
                                    part + "fifo",  "userdata.csv", "pricora-part-1"};
  if (others) expected.insert(part + "others");
  EXPECT_EQ(FileNames(data_), expected);
  EXPECT_EQ(ReadFile(outside), "not ours to remove");
  EXPECT_TRUE(fs::exists(data_ / (part + "folder") / (part + "inside")));

  // A folder that is not there is no fault.
  EXPECT_EQ(RemoveStaleTempFiles((temp_.path() / "gone").string()), 0);
}

}  // namespace
}  // namespace pricora
