#include "platform/archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/file_limits.h"
#include "support/files.h"
#include "support/sandbox.h"
#include "support/zip_maker.h"

namespace pricora {
namespace {

namespace fs = std::filesystem;

using Entry = test_support::ZipEntry;

using test_support::ReadFile;
using test_support::WriteFile;

// Every file and folder below `folder`, relative to it.
std::set<std::string> Tree(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    names.insert(e.path().lexically_relative(folder).string() + (e.is_directory() ? "/" : ""));
  }
  return names;
}

// Something that deflate shrinks but that is not one repeated byte.
std::string Compressible(size_t size) {
  std::string text;
  for (size_t i = 0; text.size() < size; ++i) text += "line " + std::to_string(i % 97) + ";";
  text.resize(size);
  return text;
}

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(out_); }

  std::string MakeZip(const std::vector<Entry>& entries, const std::string& file = "test.zip") {
    std::string path = (root_ / file).string();
    test_support::MakeZip(path, entries);
    return path;
  }

  test_support::TempDir temp_{"archive"};
  const fs::path root_ = temp_.path();
  const fs::path out_ = root_ / "out";
};

TEST_F(ArchiveTest, ExtractsNestedFoldersAndReplacesFiles) {
  std::string binary("\0\x01\xff\r\n", 5);
  binary += Compressible(200000);
  std::string zip = MakeZip({
      {"top.txt", "new"},
      {"lib/sub/deep.bin", binary},
      {"empty/", ""},
      {"bin/tool", "#!/bin/sh\n", 0100755},
  });
  WriteFile(out_ / "top.txt", "an older and longer text");
  WriteFile(out_ / "keep.txt", "untouched");

  ExtractArchive(zip, out_.string());

  EXPECT_EQ(Tree(out_), (std::set<std::string>{"bin/", "bin/tool", "empty/", "keep.txt", "lib/",
                                               "lib/sub/", "lib/sub/deep.bin", "top.txt"}));
  EXPECT_EQ(ReadFile(out_ / "top.txt"), "new");
  EXPECT_EQ(ReadFile(out_ / "lib/sub/deep.bin"), binary);
  EXPECT_EQ(ReadFile(out_ / "keep.txt"), "untouched");
  EXPECT_NE(fs::status(out_ / "bin/tool").permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_NE(fs::status(out_ / "top.txt").permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(ArchiveTest, DangerousEntriesAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* label;
    Entry bad;
  };
  const std::vector<Case> cases = {
      {"parent folder", {"../evil.txt", "x"}},
      {"parent deeper inside", {"a/b/../../../evil.txt", "x"}},
      {"parent with backslashes", {"..\\evil.txt", "x"}},
      {"absolute name", {(root_ / "evil.txt").string(), "x"}},
      {"drive letter", {"C:/evil.txt", "x"}},
      {"symbolic link", {"link", "/etc/passwd", 0120777}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The good entries come first: they must not be written either.
    std::string zip = MakeZip({{"good.txt", "fine"}, {"dir/good2.txt", "fine"}, c.bad});
    EXPECT_THROW(ExtractArchive(zip, out_.string()), ArchiveError);
    EXPECT_TRUE(Tree(out_).empty());
    EXPECT_FALSE(fs::exists(root_ / "evil.txt"));
  }
}

TEST_F(ArchiveTest, DamagedArchivesFail) {
  const fs::path garbage = root_ / "garbage.zip";
  WriteFile(garbage, "PK\x03\x04 this is not really an archive at all");
  EXPECT_THROW(ExtractArchive(garbage.string(), out_.string()), ArchiveError);
  EXPECT_THROW(ExtractArchive((root_ / "missing.zip").string(), out_.string()), ArchiveError);

  std::string whole = ReadFile(MakeZip({{"a.txt", Compressible(5000)}}));
  WriteFile(root_ / "cut.zip", whole.substr(0, whole.size() / 2));
  EXPECT_THROW(ExtractArchive((root_ / "cut.zip").string(), out_.string()), ArchiveError);
  EXPECT_TRUE(Tree(out_).empty());
}

// A byte flipped in the middle of an entry's data: the central directory is
// intact, so only reading the entry to its end (inflate or CRC check) finds it.
TEST_F(ArchiveTest, FlippedDataByteFailsWithoutLeavingTheFile) {
  for (zip_int32_t method : {ZIP_CM_STORE, ZIP_CM_DEFLATE}) {
    SCOPED_TRACE(method);
    fs::remove_all(out_);
    fs::create_directories(out_);
    std::string path = MakeZip({{"data.bin", Compressible(100000), std::nullopt, method}});

    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, nullptr);
    ASSERT_NE(za, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(za, 0, 0, &st), 0);
    zip_discard(za);

    std::string bytes = ReadFile(path);
    // Local header: 30 bytes, then the name and the extra field.
    size_t name_length =
        static_cast<unsigned char>(bytes[26]) | static_cast<unsigned char>(bytes[27]) << 8;
    size_t extra_length =
        static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29]) << 8;
    size_t at = 30 + name_length + extra_length + st.comp_size / 2;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    WriteFile(path, bytes);

    EXPECT_THROW(ExtractArchive(path, out_.string()), ArchiveError);
    EXPECT_TRUE(Tree(out_).empty());
  }
}

TEST_F(ArchiveTest, FileThatCannotBeWrittenFails) {
  fs::create_directories(out_ / "taken.txt");  // a folder where a file should go
  std::string zip = MakeZip({{"taken.txt", "x"}});
  EXPECT_THROW(ExtractArchive(zip, out_.string()), ArchiveError);
  EXPECT_EQ(Tree(out_), std::set<std::string>{"taken.txt/"});
}

// With the process out of file descriptors at one step or another of an
// extraction, the extraction fails and no staging folder is left behind, not
// even when the folder was made and then could not be opened.
TEST_F(ArchiveTest, RunningOutOfFileDescriptorsLeavesNoStagingFolder) {
  const std::string zip = MakeZip({{"a.txt", "new a"}});
  // The archive reader is loaded at its first use: before the limit, so that
  // the steps counted are the extraction's own.
  ExtractArchive(zip, out_.string());
  bool staging_refused = false;
  for (int spare = 0; spare <= 4; ++spare) {
    SCOPED_TRACE(spare);
    fs::remove_all(out_);
    fs::create_directories(out_);
    const int lowest_free = dup(0);
    close(lowest_free);
    std::string failure;
    try {
      // Lifted as the exception leaves this block, before it is looked at.
      const test_support::DescriptorLimit limit(static_cast<rlim_t>(lowest_free + spare));
      ExtractArchive(zip, out_.string());
    } catch (const ArchiveError& e) {
      failure = e.what();
    }
    if (failure.rfind("Cannot write into", 0) == 0) staging_refused = true;
    for (const std::string& name : Tree(out_)) {
      EXPECT_NE(name.rfind(".extract-", 0), 0u) << name << " after: " << failure;
    }
  }
  EXPECT_TRUE(staging_refused) << "no step count reached the staging folder";
}

// A damaged second entry must not leave the first one's new file beside the
// second one's old file: nothing moves until every entry passed its CRC.
TEST_F(ArchiveTest, DamagedLaterEntryLeavesEveryOldFile) {
  WriteFile(out_ / "libssl.so.3", "old ssl");
  WriteFile(out_ / "libcrypto.so.3", "old crypto");
  const std::string crypto_data = "CRYPTO-" + Compressible(20000);
  std::string path = MakeZip({{"libssl.so.3", "new ssl", std::nullopt, ZIP_CM_STORE},
                              {"sub/new.txt", "new", std::nullopt, ZIP_CM_STORE},
                              {"libcrypto.so.3", crypto_data, std::nullopt, ZIP_CM_STORE}});
  std::string bytes = ReadFile(path);
  size_t at = bytes.find("CRYPTO-");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 5000] = static_cast<char>(bytes[at + 5000] ^ 0x55);
  WriteFile(path, bytes);

  EXPECT_THROW(ExtractArchive(path, out_.string()), ArchiveError);
  EXPECT_EQ(Tree(out_), (std::set<std::string>{"libcrypto.so.3", "libssl.so.3"}));
  EXPECT_EQ(ReadFile(out_ / "libssl.so.3"), "old ssl");
  EXPECT_EQ(ReadFile(out_ / "libcrypto.so.3"), "old crypto");
}

TEST_F(ArchiveTest, LimitsOnEntriesAndSize) {
  struct Case {
    const char* label;
    std::vector<Entry> entries;
    ExtractLimits limits;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"entries at the limit", {{"a", "1"}, {"b", "2"}, {"c/", ""}}, {3, 1000}, true},
      {"one entry too many", {{"a", "1"}, {"b", "2"}, {"c/", ""}, {"d", "4"}}, {3, 1000}, false},
      {"size at the limit", {{"a", Compressible(600)}, {"b", Compressible(400)}}, {10, 1000}, true},
      {"one byte too many",
       {{"a", Compressible(600)}, {"b", Compressible(401)}},
       {10, 1000},
       false},
      {"one large entry", {{"a", Compressible(5000)}}, {10, 1000}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(out_);
    fs::create_directories(out_);
    std::string zip = MakeZip(c.entries);
    if (c.accepted) {
      EXPECT_NO_THROW(ExtractArchive(zip, out_.string(), c.limits));
      EXPECT_FALSE(Tree(out_).empty());
    } else {
      EXPECT_THROW(ExtractArchive(zip, out_.string(), c.limits), ArchiveError);
      EXPECT_TRUE(Tree(out_).empty());
    }
  }
}

// Links already on disk below the target folder are never walked through: a
// `sub -> ../outside` link must not carry `sub/evil.txt` out of the folder. A
// link in the place of a file is replaced by the file, not written through.
TEST_F(ArchiveTest, ExistingLinksAreNotFollowed) {
  const fs::path outside = root_ / "outside";
  struct Case {
    const char* label;
    std::string link;    // below out_
    std::string target;  // what the link points to
    std::string entry;   // archive entry name
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"link to a folder outside", "sub", "../outside", "sub/evil.txt", false},
      {"link deeper down", "a/sub", "../../outside", "a/sub/evil.txt", false},
      {"link to a folder inside", "alias", "real", "alias/evil.txt", false},
      {"link in place of a file", "evil.txt", "../outside/evil.txt", "evil.txt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(out_);
    fs::remove_all(outside);
    fs::create_directories(outside);
    fs::create_directories(out_ / "real");
    WriteFile(outside / "evil.txt", "outside file");
    fs::create_directories((out_ / c.link).parent_path());
    fs::create_symlink(c.target, out_ / c.link);
    std::string zip = MakeZip({{"first.txt", "fine"}, {c.entry, "evil"}});

    if (c.accepted) {
      EXPECT_NO_THROW(ExtractArchive(zip, out_.string()));
      EXPECT_FALSE(fs::is_symlink(out_ / c.entry));
      EXPECT_EQ(ReadFile(out_ / c.entry), "evil");
      EXPECT_EQ(ReadFile(out_ / "first.txt"), "fine");
    } else {
      EXPECT_THROW(ExtractArchive(zip, out_.string()), ArchiveError);
      EXPECT_FALSE(fs::exists(out_ / "first.txt"));
      EXPECT_TRUE(fs::is_empty(out_ / "real"));
    }
    EXPECT_EQ(ReadFile(outside / "evil.txt"), "outside file");
    EXPECT_EQ(Tree(outside), std::set<std::string>{"evil.txt"});
  }
}

TEST_F(ArchiveTest, NameUsedAsFileAndFolderIsRefused) {
  std::string zip = MakeZip({{"lib", "a file"}, {"lib/inner.txt", "x"}});
  EXPECT_THROW(ExtractArchive(zip, out_.string()), ArchiveError);
  EXPECT_TRUE(Tree(out_).empty());
}

}  // namespace
}  // namespace pricora
