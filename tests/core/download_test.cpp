#include "online/download.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/file_limits.h"
#include "support/files.h"
#include "support/local_server.h"
#include "support/sandbox.h"

namespace pricora {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::WriteFile;

void Routes(httplib::Server& s) {
  s.Get("/list.csv", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("plan,Basic,59.88,5.49\n", "text/csv");
  });
  s.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  s.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
    res.status = 301;
    res.set_header("Location", "/list.csv");
    res.set_content("moved", "text/plain");
  });
  // Announces 1000 bytes, sends 300 and hangs up.
  s.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(1000, "text/csv", [](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset > 0) return false;
      return sink.write(std::string(300, 'x').data(), 300);
    });
  });
}

class DownloadTest : public ::testing::Test {
 protected:
  HttpOptions Options() const {
    HttpOptions options;
    options.connect_timeout_ms = 2000;
    options.total_timeout_ms = 5000;
    return options;
  }
  test_support::TempDir temp_{"download"};
  const fs::path dir_ = temp_.path();
  test_support::LocalServer server_{nullptr, Routes};
};

// A status from 100 to 299 writes the body (a 204 an empty file); anything
// else, a cut-off body included, leaves the old copy or no file at all.
TEST_F(DownloadTest, OnlyASuccessWritesTheFile) {
  struct Case {
    const char* path;
    long status;
    bool written;
    std::string content;  // afterwards, starting from "old copy"
  };
  const Case cases[] = {
      {"/list.csv", 200, true, "plan,Basic,59.88,5.49\n"},
      {"/empty", 204, true, ""},
      {"/moved", 301, false, "old copy"},
      {"/missing", 404, false, "old copy"},
      {"/cut", 0, false, "old copy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const fs::path target = dir_ / "webnest.csv";
    WriteFile(target, "old copy");
    DownloadOutcome d = DownloadToFile(server_.Url(c.path), target.string(), Options());
    EXPECT_EQ(d.status, c.status);
    EXPECT_EQ(d.written, c.written);
    EXPECT_EQ(d.error, "");
    EXPECT_EQ(ReadFile(target), c.content);
    EXPECT_EQ(test_support::FileNames(dir_), std::set<std::string>{"webnest.csv"});

    // Without an old copy, a failure creates none.
    fs::remove(target);
    d = DownloadToFile(server_.Url(c.path), target.string(), Options());
    EXPECT_EQ(fs::exists(target), c.written);
    EXPECT_EQ(test_support::FileNames(dir_).size(), c.written ? 1u : 0u);
  }
}

// A body that arrived but cannot be written leaves the old copy whole and no
// temporary file behind, and says why.
TEST_F(DownloadTest, FailedWritesKeepTheOldCopy) {
  const fs::path data = dir_ / "Data";
  fs::create_directories(data);
  const fs::path target = data / "webnest.csv";
  const std::string url = server_.Url("/list.csv");

  {  // the disk fills up while writing
    WriteFile(target, "old copy");
    test_support::FileSizeLimit limit(4);
    DownloadOutcome d = DownloadToFile(url, target.string(), Options());
    EXPECT_EQ(d.status, 200);
    EXPECT_FALSE(d.written);
    EXPECT_NE(d.error.find("Cannot write " + target.string()), std::string::npos) << d.error;
  }
  EXPECT_EQ(ReadFile(target), "old copy");
  EXPECT_EQ(test_support::FileNames(data), std::set<std::string>{"webnest.csv"});

  // a folder in the copy's place is never replaced
  fs::remove(target);
  fs::create_directories(target / "inside");
  DownloadOutcome d = DownloadToFile(url, target.string(), Options());
  EXPECT_FALSE(d.written);
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(test_support::FileNames(data), std::set<std::string>{"webnest.csv"});

  // no folder to write into
  d = DownloadToFile(url, (dir_ / "gone" / "webnest.csv").string(), Options());
  EXPECT_FALSE(d.written);
  EXPECT_NE(d.error, "");
  EXPECT_FALSE(fs::exists(dir_ / "gone"));
}

TEST_F(DownloadTest, ReadOnlyFolderKeepsTheOldCopy) {
  if (test_support::WritesIgnoreFolderModes(dir_ / "probe")) {
    GTEST_SKIP() << "this process writes into read-only folders (root)";
  }
  const fs::path data = dir_ / "Data";
  fs::create_directories(data);
  WriteFile(data / "webnest.csv", "old copy");
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
  DownloadOutcome d =
      DownloadToFile(server_.Url("/list.csv"), (data / "webnest.csv").string(), Options());
  fs::permissions(data, fs::perms::owner_all);
  EXPECT_FALSE(d.written);
  EXPECT_EQ(ReadFile(data / "webnest.csv"), "old copy");
  EXPECT_EQ(test_support::FileNames(data), std::set<std::string>{"webnest.csv"});
}

}  // namespace
}  // namespace pricora
