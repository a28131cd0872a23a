/*
 * Checks how TLS libraries are looked up on the machine and how missing ones are fetched as zip
 * archives, verified and unpacked. The lookup test lays out fake libraries in temporary folders
 * and compares the path found for each name. The provisioning tests share a fixture with a local
 * HTTP server, a sandboxed working folder and an emptied PATH. They look at the results, at the
 * requests the server logged and at the files left on disk. PATH and the working folder belong to
 * the whole process, so tests that change them must not run side by side in one process.
 */
#include "online/tls_libraries.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "online/crypto.h"
#include "support/files.h"
#include "support/local_server.h"
#include "support/sandbox.h"
#include "support/zip_maker.h"

namespace pricora {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::WriteFile;

// Sets PATH for the test and puts the old one back.
class PathGuard {
 public:
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // not stay valid once the variable changes.
  explicit PathGuard(const std::string& path) {
    if (const char* old = getenv("PATH")) old_ = old;
    setenv("PATH", path.c_str(), 1);
  }
  // Guards may be nested, as in the fixture and one of its tests: the inner one is destroyed first
  // and puts back the outer one's value.
  ~PathGuard() {
    if (old_) {
      setenv("PATH", old_->c_str(), 1);
    } else {
      unsetenv("PATH");
    }
  }

 private:
  // Empty when PATH was not set at all, which is different from an empty PATH; the destructor then
  // unsets the variable again.
  std::optional<std::string> old_;
};

// The text after the last dot is replaced by "zip": "libssl.so.3" loses only ".3" and becomes
// "libssl.so.zip". A name without a dot just gets the ending added.
TEST(TlsLibraries, ArchiveNames) {
  const std::map<std::string, std::string> cases = {
      {"libssl.so.3", "libssl.so.zip"},     {"libcrypto.so.3", "libcrypto.so.zip"},
      {"libeay32.dll", "libeay32.zip"},     {"plain", "plain.zip"},
      {"dir.v2/plain", "dir.v2/plain.zip"},  // a dot in a folder name does not count
  };
  for (const auto& [library, archive] : cases) EXPECT_EQ(TlsArchiveName(library), archive);
}

// Working folder first, then PATH (split at ":", quotes dropped, empty
// entries skipped), then the libraries this process has loaded.
TEST(TlsLibraries, LookupOrder) {
  test_support::TempDir temp("tlsmap");
  const fs::path cwd = temp.path() / "work", first = temp.path() / "first dir",
                 second = temp.path() / "second";
  test_support::ProcessSandbox sandbox(temp.path() / "home", cwd);
  fs::create_directories(first);
  fs::create_directories(second);
  // a lies in the working folder and on PATH, b in both PATH folders, and c in the last one only.
  // Each copy that should lose is there to show that the order matters.
  WriteFile(cwd / "libfake-a.so.1", "a");
  WriteFile(first / "libfake-a.so.1", "a");
  WriteFile(first / "libfake-b.so.1", "b");
  WriteFile(second / "libfake-b.so.1", "b");
  WriteFile(second / "libfake-c.so.1", "c");
  fs::create_directories(cwd / "libfake-d.so.1");  // a folder is no library
  // One string covers the awkward forms: a quoted folder with a space in its name, an empty entry
  // between two colons, a trailing slash and an empty entry at the end.
  PathGuard path("\"" + first.string() + "\"::" + second.string() + "/:");

  TlsLibraryMap map = BuildTlsLibraryMap({"libfake-a.so.1", "libfake-b.so.1", "libfake-c.so.1",
                                          "libfake-d.so.1", "libssl.so.3", "libcrypto.so.3"});
  // A name that is not found still gets an entry, with an empty path, so the map keeps the size
  // and order of the request.
  ASSERT_EQ(map.size(), 6u);
  EXPECT_EQ(map[0].name, "libfake-a.so.1");
  // A hit in the working folder is given as the bare name, while hits on PATH carry their folder.
  EXPECT_EQ(map[0].found_path, "libfake-a.so.1");
  EXPECT_EQ(map[1].found_path, (first / "libfake-b.so.1").string());
  // The folder's trailing slash in PATH must not be doubled in the result.
  EXPECT_EQ(map[2].found_path, (second / "libfake-c.so.1").string());
  EXPECT_EQ(map[3].found_path, "");
  // Neither is in the working folder or on this PATH: found where the dynamic
  // loader took them from, as in an ordinary installation.
  for (size_t i : {4u, 5u}) {
    // This part needs a test process that has OpenSSL 3 loaded as shared libraries under exactly
    // these names.
    SCOPED_TRACE(map[i].name);
    EXPECT_EQ(fs::path(map[i].found_path).filename(), map[i].name);
    EXPECT_TRUE(fs::path(map[i].found_path).is_absolute());
    EXPECT_TRUE(fs::exists(map[i].found_path));
  }
}

// The literal is split because a hex escape takes every hex digit that follows: "\x7fELF" in one
// piece would read the E as part of the number. The text starts with the four bytes that open an
// ELF file.
const std::string kGoodLibrary =
    "\x7f"
    "ELF pretend library";

// Members are built in the order they are declared and destroyed in reverse. The server comes
// last, so it is gone before the folders its handler reads from are removed.
class ProvisionTest : public ::testing::Test {
 protected:
  // Besides the call by the test framework, the looping tests call this by hand to restore the
  // archives that an earlier round removed.
  void SetUp() override {
    fs::create_directories(served_);
    test_support::MakeZip((served_ / "libfake-a.so.zip").string(),
                          {{"libfake-a.so.1", kGoodLibrary}});
    test_support::MakeZip((served_ / "libfake-b.so.zip").string(),
                          {{"libfake-b.so.1", kGoodLibrary}, {"README.txt", "b"}});
    // The key is the library's name, but the digest is that of the zip archive, not of the library
    // inside it.
    digests_["libfake-a.so.1"] = *Sha256FileHex((served_ / "libfake-a.so.zip").string());
    digests_["libfake-b.so.1"] = *Sha256FileHex((served_ / "libfake-b.so.zip").string());
  }

  // Returns a separate set of settings with its own copy of the digests, so a test can spoil one
  // without touching digests_.
  TlsProvisioning Provisioning(std::vector<std::string> names) const {
    TlsProvisioning p;
    p.library_names = std::move(names);
    p.archive_base_url = server_.Url("/data/ssl/");
    p.archive_digests = digests_;
    p.target_dir = bin_.string();
    p.http.connect_timeout_ms = 2000;
    p.http.total_timeout_ms = 5000;
    return p;
  }

  test_support::TempDir temp_{"provision"};
  const fs::path served_ = temp_.path() / "served";
  const fs::path cwd_ = temp_.path() / "work";
  const fs::path bin_ = temp_.path() / "bin";
  test_support::ProcessSandbox sandbox_{temp_.path() / "home", cwd_};
  // With an empty PATH, a library can be found there only if a test sets its own.
  PathGuard path_{""};
  std::map<std::string, std::string> digests_;
  test_support::LocalServer server_{
      nullptr, [this](httplib::Server& s) {
        s.Get(R"(/data/ssl/([a-z.-]+\.zip))",
              [this](const httplib::Request& req, httplib::Response& res) {
                // The file is read at the time of the request, so a test can remove or replace an
                // archive while the server is running. The pattern allows no slash in the name, so
                // the path stays inside served_.
                const fs::path file = served_ / req.matches[1].str();
                if (!fs::exists(file)) {
                  res.status = 404;
                  return;
                }
                res.set_content(ReadFile(file), "application/zip");
              });
      }};
};

// One library in the working folder, the other only in a folder of PATH: both
// count as present, so nothing is requested and nothing changes.
TEST_F(ProvisionTest, PresentLibrariesCostNoRequest) {
  const fs::path on_path = temp_.path() / "on path";
  fs::create_directories(on_path);
  WriteFile(cwd_ / "libfake-a.so.1", "old a");
  WriteFile(on_path / "libfake-b.so.1", "old b");
  // Sits on top of the fixture's guard, and the empty PATH returns when the test ends.
  PathGuard path(on_path.string());
  std::vector<TlsProvisionResult> results =
      ProvisionTlsLibraries(Provisioning({"libfake-a.so.1", "libfake-b.so.1"}));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_FALSE(results[0].attempted);
  EXPECT_FALSE(results[1].attempted);
  EXPECT_TRUE(server_.Paths().empty());
  EXPECT_EQ(test_support::FileNames(cwd_), std::set<std::string>{"libfake-a.so.1"});
  EXPECT_EQ(ReadFile(cwd_ / "libfake-a.so.1"), "old a");
  EXPECT_EQ(ReadFile(on_path / "libfake-b.so.1"), "old b");
  // The target folder is not even created when there is nothing to fetch.
  EXPECT_FALSE(fs::exists(bin_));
}

// Each row: which of the two libraries is already in the working folder, what
// the service and the settings do, and what must come of it.
TEST_F(ProvisionTest, MissingLibrariesAreFetchedOnlyWhenVerified) {
  struct Case {
    const char* label;
    bool a_present;
    std::map<std::string, std::string> digests;  // replaces the right ones where set
    std::vector<std::string> missing_archives;   // removed from the service
    std::vector<std::string> requests;
    // Includes README.txt whenever b's archive is unpacked, since the other entries of an archive
    // are extracted along with the library.
    std::set<std::string> extracted;  // in the program folder afterwards
    bool a_provisioned, b_provisioned;
  };
  // It has the 64 characters of a SHA-256 in hex, so the archive is downloaded and fails only at
  // the comparison. The malformed "abc" further down is refused before any request.
  const std::string wrong = std::string(64, '0');
  const std::vector<Case> cases = {
      {"one missing asks for exactly one archive",
       true,
       {},
       {},
       {"/data/ssl/libfake-b.so.zip"},
       {"libfake-b.so.1", "README.txt"},
       false,
       true},
      {"both missing, in order",
       false,
       {},
       {},
       {"/data/ssl/libfake-a.so.zip", "/data/ssl/libfake-b.so.zip"},
       {"libfake-a.so.1", "libfake-b.so.1", "README.txt"},
       true,
       true},
      {"a 404 leaves no archive and the next one still comes",
       false,
       {},
       {"libfake-a.so.zip"},
       {"/data/ssl/libfake-a.so.zip", "/data/ssl/libfake-b.so.zip"},
       {"libfake-b.so.1", "README.txt"},
       false,
       true},
      {"a wrong digest extracts nothing",
       false,
       {{"libfake-a.so.1", wrong}},
       {},
       {"/data/ssl/libfake-a.so.zip", "/data/ssl/libfake-b.so.zip"},
       {"libfake-b.so.1", "README.txt"},
       false,
       true},
      {"no digest configured downloads nothing",
       false,
       {{"libfake-a.so.1", ""}},
       {},
       {"/data/ssl/libfake-b.so.zip"},
       {"libfake-b.so.1", "README.txt"},
       false,
       true},
      {"a malformed digest downloads nothing",
       false,
       {{"libfake-b.so.1", "abc"}},
       {},
       {"/data/ssl/libfake-a.so.zip"},
       {"libfake-a.so.1"},
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    fs::remove_all(bin_);
    fs::create_directories(bin_);
    // Only the contents are deleted. The folder itself has to stay, as it is the working folder of
    // the process.
    for (const auto& e : fs::directory_iterator(cwd_)) fs::remove_all(e.path());
    if (c.a_present) WriteFile(cwd_ / "libfake-a.so.1", "old a");
    for (const std::string& name : c.missing_archives) fs::remove(served_ / name);
    TlsProvisioning p = Provisioning({"libfake-a.so.1", "libfake-b.so.1"});
    for (const auto& [name, digest] : c.digests) {
      // An empty string in the case means "no digest configured", so the entry is erased instead
      // of being set to an empty text.
      if (digest.empty()) {
        p.archive_digests.erase(name);
      } else {
        p.archive_digests[name] = digest;
      }
    }
    // The server's log runs on through all the cases, so only the requests after this position
    // belong to the current one.
    const size_t before = server_.Paths().size();

    std::vector<TlsProvisionResult> results = ProvisionTlsLibraries(p);

    std::vector<std::string> paths = server_.Paths();
    EXPECT_EQ(std::vector<std::string>(paths.begin() + static_cast<long>(before), paths.end()),
              c.requests);
    EXPECT_EQ(test_support::FileNames(bin_), c.extracted);
    if (c.extracted.count("libfake-b.so.1") != 0) {
      EXPECT_EQ(ReadFile(bin_ / "libfake-b.so.1"), kGoodLibrary);
    }
    // Nothing is left in the working folder, whatever happened.
    EXPECT_EQ(test_support::FileNames(cwd_),
              c.a_present ? std::set<std::string>{"libfake-a.so.1"} : std::set<std::string>{});
    ASSERT_EQ(results.size(), 2u);
    // Provisioned means fetched in this run: a library that was already there reports false, as in
    // the first case.
    EXPECT_EQ(results[0].provisioned, c.a_provisioned);
    EXPECT_EQ(results[1].provisioned, c.b_provisioned);
    // A missing library counts as attempted even when its digest is not configured and no request
    // is made.
    EXPECT_EQ(results[0].attempted, !c.a_present);
  }
}

// A file of the user's that has an archive's name, in the working folder or
// in the program folder, stays as it was, whether its archive arrives or not.
TEST_F(ProvisionTest, FilesNamedLikeAnArchiveAreLeftAlone) {
  for (bool a_served : {false, true}) {
    SCOPED_TRACE(a_served ? "archive served" : "archive answers 404");
    // The first round deletes a's archive, and this brings it back for the second.
    SetUp();
    fs::remove_all(bin_);
    fs::create_directories(bin_);
    if (!a_served) fs::remove(served_ / "libfake-a.so.zip");
    WriteFile(cwd_ / "libfake-a.so.zip", "the user's own a");
    // This file has the archive's own name in the very folder the library goes to, so the download
    // cannot be stored under that name there.
    WriteFile(bin_ / "libfake-b.so.zip", "the user's own b");
    std::vector<TlsProvisionResult> results =
        ProvisionTlsLibraries(Provisioning({"libfake-a.so.1", "libfake-b.so.1"}));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].provisioned, a_served);
    EXPECT_TRUE(results[1].provisioned);
    EXPECT_EQ(ReadFile(cwd_ / "libfake-a.so.zip"), "the user's own a");
    EXPECT_EQ(ReadFile(bin_ / "libfake-b.so.zip"), "the user's own b");
    EXPECT_EQ(test_support::FileNames(cwd_), std::set<std::string>{"libfake-a.so.zip"});
    std::set<std::string> in_bin = {"libfake-b.so.zip", "libfake-b.so.1", "README.txt"};
    if (a_served) in_bin.insert("libfake-a.so.1");
    EXPECT_EQ(test_support::FileNames(bin_), in_bin);  // and no download left behind
  }
}

// An archive whose digest matches but whose entry is refused (a "../" name)
// puts nothing anywhere and is deleted too.
TEST_F(ProvisionTest, VerifiedButDangerousArchiveIsRefused) {
  test_support::MakeZip((served_ / "libfake-a.so.zip").string(),
                        {{"libfake-a.so.1", kGoodLibrary}, {"../escape.so", "x"}});
  TlsProvisioning p = Provisioning({"libfake-a.so.1"});
  // The digest is taken again after the archive was rebuilt. Otherwise the download would fail the
  // digest check and the entry name would never be tested.
  p.archive_digests["libfake-a.so.1"] = *Sha256FileHex((served_ / "libfake-a.so.zip").string());
  fs::create_directories(bin_);
  EXPECT_FALSE(DownloadTlsLibrary("libfake-a.so.1", p));
  EXPECT_EQ(server_.Paths(), std::vector<std::string>{"/data/ssl/libfake-a.so.zip"});
  // The valid library comes first in the archive, and it must not be left behind either.
  EXPECT_TRUE(test_support::FileNames(bin_).empty());
  // Seen from bin_, "../escape.so" would land here.
  EXPECT_FALSE(fs::exists(temp_.path() / "escape.so"));
  EXPECT_TRUE(test_support::FileNames(cwd_).empty());
}

}  // namespace
}  // namespace pricora
