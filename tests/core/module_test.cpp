// A module is loaded only when it is the file the build made: a copy cut
// short, changed, missing or from another build is named, never mapped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "module_record_adapters.h"
#include "module_record_sqlite.h"
#include "platform/module.h"
#include "platform/sha256.h"
#include "store/sqliteapi.h"
#include "support/sandbox.h"

namespace pricora {
namespace {

namespace fs = std::filesystem;

// The padding of SHA-256 needs at least nine bytes, so the 56-byte text spills into a second
// block, and the million letters fill exactly 15625 blocks and need one more for the padding
// alone.
TEST(Sha256, KnownDigestsWholeAndInPieces) {
  const struct {
    std::string text;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    // The trace is cut to ten characters, or a failure would print a million letters.
    SCOPED_TRACE(c.text.substr(0, 10));
    Sha256 whole;
    whole.Add(c.text);
    EXPECT_EQ(whole.HexDigest(), c.digest);
    Sha256 pieces;  // pieces that straddle the 64-byte blocks
    // substr shortens the last piece by itself: a million bytes leave one byte after 142857 pieces
    // of seven. The empty text adds no piece at all.
    for (size_t at = 0; at < c.text.size(); at += 7) pieces.Add(std::string_view(c.text).substr(at, 7));
    EXPECT_EQ(pieces.HexDigest(), c.digest);
  }
}

class ModuleCheckTest : public ::testing::Test {
 protected:
  // Where the build put a module (found as the program finds it).
  static fs::path Built(const ModuleRecord& record) {
    // A problem with the built module is reported here, so that a later failure of a copy is not
    // mistaken for a fault of the copy.
    const ModuleFileCheck check = CheckModuleFile(record, ModuleSearchFolders());
    EXPECT_EQ(check.problem, "");
    return check.path;
  }
  // The only folder searched is the temporary one, so the intact module of the build cannot be
  // found in place of a spoilt copy.
  const void* Load(std::string& error) {
    return LoadModuleTable(kSqliteModuleRecord, {folder_.string()}, kSqliteEntry, sizeof(SqliteApi),
                           error);
  }
  // The order of these members matters: they are initialised as declared, folder_ reads temp_ and
  // copy_ reads folder_.
  test_support::TempDir temp_{"pricora-module"};
  const fs::path folder_ = temp_.path();
  const fs::path copy_ = folder_ / kSqliteModuleRecord.file;
};

TEST_F(ModuleCheckTest, OnlyTheBuildsOwnFileIsLoaded) {
  const fs::path built = Built(kSqliteModuleRecord);
  const std::string size = std::to_string(kSqliteModuleRecord.size);
  const struct {
    const char* name;
    std::function<void()> make;
    std::string problem;  // empty: loads
  } cases[] = {
      {"whole", [&] { fs::copy_file(built, copy_); }, ""},
      {"cut short",
       [&] {
         fs::copy_file(built, copy_);
         fs::resize_file(copy_, 4096);
       },
       "the quotes database module " + copy_.string() +
           " is damaged or from another build: it has 4096 bytes, not " + size},
      {"one byte changed",
       [&] {
         fs::copy_file(built, copy_);
         // Opening for both reading and writing keeps the content, where writing alone would empty
         // the file. The XOR with a value other than zero changes the byte whatever it was, so the
         // size stays right and only the content can give the copy away.
         std::fstream f(copy_, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(static_cast<std::streamoff>(kSqliteModuleRecord.size / 2));
         f.put('\x5a' ^ static_cast<char>(f.peek()));
       },
       "the quotes database module " + copy_.string() +
           " is damaged or from another build: its content is not this build's"},
      {"another module under its name", [&] { fs::copy_file(Built(kAdaptersModuleRecord), copy_); },
       "the quotes database module " + copy_.string() +
           " is damaged or from another build: it has " +
           std::to_string(kAdaptersModuleRecord.size) + " bytes, not " + size},
      {"missing", [] {}, "the quotes database module libpricora-sqlite.so cannot be found"},
      {"a folder", [&] { fs::create_directory(copy_); },
       "the quotes database module " + copy_.string() + " is not a file"},
  };
  // The whole module is loaded first, so the later rows also show that an earlier good load does
  // not let a bad file through.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // What the last case left must go first: copy_file fails on an existing file, and the missing
    // case needs the place empty. remove_all also takes the folder case.
    fs::remove_all(copy_);
    c.make();
    std::string error;
    const void* table = Load(error);
    EXPECT_EQ(error, c.problem);
    EXPECT_EQ(table != nullptr, c.problem.empty());
    // The check alone must give the same text as the load, so a problem can be reported without
    // loading anything.
    EXPECT_EQ(CheckModuleFile(kSqliteModuleRecord, {folder_.string()}).problem, c.problem);
  }
}

TEST_F(ModuleCheckTest, TheFirstFolderThatHoldsTheModuleIsTheOneChecked) {
  fs::create_directory(folder_ / "empty");
  fs::copy_file(Built(kSqliteModuleRecord), copy_);
  // An empty entry (the current folder) is never searched.
  const ModuleFileCheck check =
      CheckModuleFile(kSqliteModuleRecord, {"", (folder_ / "empty").string(), folder_.string()});
  EXPECT_EQ(check.path, copy_.string());
  EXPECT_EQ(check.problem, "");
}

TEST(KnownModules, EveryLoaderOfTheProgramIsListedAndWhole) {
  std::vector<std::string> files;
  for (const auto& [record, check] : CheckKnownModules()) {
    files.push_back(record.file);
    EXPECT_EQ(check.problem, "") << record.file;
  }
  // The lists are compared whole, so the order and the number of modules count too: a module added
  // to the program must be added here.
  EXPECT_EQ(files, (std::vector<std::string>{"libpricora-adapters.so", "libpricora-pq.so",
                                             "libpricora-sqlite.so"}));
}

}  // namespace
}  // namespace pricora
