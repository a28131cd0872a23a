/*
 * Runs DownloadPriceLists against a local HTTPS service and checks what it reports and what it
 * leaves on disk. FetchTest fills a data folder with recognisable old copies and two custom files,
 * and Request points the download at that folder and service. Tests then bend one thing, such as a
 * served file, the answer, the disk or the certificate, and run the download. Afterwards
 * ReplacedKeys tells new copies from old ones, and ExpectCustomFilesUntouched checks that the
 * folder holds nothing unexpected.
 */
#include "online/fetch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/textfile.h"
#include "support/demo_fixture.h"
#include "support/file_limits.h"
#include "support/files.h"

namespace pricora {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::WriteFile;

// The order matters: it is the order of the requests, and outcome.files follows it. Tests rely on
// it when they use fixed indexes, such as 1 for stravo, 3 for webnest and 7 for mailcast.
const std::vector<std::string> kKeys = {"dealerdesk", "stravo",   "mailshift",  "webnest",
                                        "nodefarm",   "bucketry", "supplydesk", "mailcast"};

// The full content of the data folder: the eight list copies and the two custom files, which are
// never downloaded.
std::set<std::string> ExpectedNames() {
  std::set<std::string> names = {"userdata.csv", "custpricelist.csv"};
  for (const std::string& key : kKeys) names.insert(key + ".csv");
  return names;
}

// The key is part of the text, so a copy written under the wrong name is noticed as well.
std::string OldText(const std::string& key) { return "old " + key + "\n"; }

class FetchTest : public test_support::DemoServiceFixture {
 protected:
  // The base fixture is set up first; the data folder has to exist before the files are written
  // into it.
  void SetUp() override {
    DemoServiceFixture::SetUp();
    fs::create_directories(data_);
    for (const std::string& key : kKeys) WriteFile(data_ / (key + ".csv"), OldText(key));
    WriteFile(data_ / "userdata.csv", "Month (Sell),Months (Sell)\n4.2,12\n");
    WriteFile(data_ / "custpricelist.csv", "Plan,Month (Cost)\nMine,1\n");
  }

  // A request that is allowed to run and trusts the service's certificate. Tests change single
  // fields of it and add on_progress or cancel where they need them. The short timeouts keep a
  // hanging transfer from holding up the test run.
  PriceListFetchRequest Request() const {
    PriceListFetchRequest request;
    request.offline_mode = false;
    request.network_available = true;
    request.price_service_host = service_->HostPort();
    request.data_dir = data_.string() + "/";
    request.http.ca_bundle = ca_bundle();
    request.http.connect_timeout_ms = 2000;
    request.http.total_timeout_ms = 5000;
    return request;
  }

  // Requests as the service saw them, in order of arrival, such as "GET /data/stravo.csv".
  std::vector<std::string> RequestedPaths() const {
    std::vector<std::string> paths;
    for (const auto& r : service_->Requests()) paths.push_back(r.method + " " + r.path);
    return paths;
  }

  // Every copy's key whose text is now the served list; the others must
  // still hold their old text.
  std::set<std::string> ReplacedKeys() const {
    std::set<std::string> replaced;
    for (const std::string& key : kKeys) {
      const std::string text = ReadFile(data_ / (key + ".csv"));
      if (text == ReadFile(served_ / (key + ".csv"))) {
        replaced.insert(key);
      } else {
        // A text that is neither the served list nor the old copy, such as half a download, fails
        // the test here. EXPECT is used because ASSERT cannot stand in a function that returns a
        // value.
        EXPECT_EQ(text, OldText(key)) << key;
      }
    }
    return replaced;
  }

  void ExpectCustomFilesUntouched() const {
    EXPECT_EQ(ReadFile(data_ / "userdata.csv"), "Month (Sell),Months (Sell)\n4.2,12\n");
    EXPECT_EQ(ReadFile(data_ / "custpricelist.csv"), "Plan,Month (Cost)\nMine,1\n");
    // The names must match exactly, so a test that removes a copy has to have it back before
    // calling this.
    EXPECT_EQ(test_support::FileNames(data_), ExpectedNames());  // and no temporary file is left
  }

  // Built from temp_ of the base class, which is constructed before this member.
  const fs::path data_ = temp_.path() / "Data";
};

TEST_F(FetchTest, EightListsInCatalogueOrder) {
  std::vector<std::pair<int, std::string>> progress;
  PriceListFetchRequest request = Request();
  // The index counts from 0, and the name is the one shown to the user, which can differ from the
  // key: stravo is reported as Stravo Vaults.
  request.on_progress = [&](int index, const std::string& name) {
    progress.emplace_back(index, name);
  };
  PriceListFetchOutcome outcome = DownloadPriceLists(request);

  EXPECT_FALSE(outcome.refusal);
  EXPECT_FALSE(outcome.cancelled);
  std::vector<std::string> expected_paths;
  for (const std::string& key : kKeys) expected_paths.push_back("GET /data/" + key + ".csv");
  EXPECT_EQ(RequestedPaths(), expected_paths);
  // Nothing added to the requests: only what any HTTP client sends.
  for (const auto& r : service_->Requests()) {
    std::set<std::string> names;
    for (const auto& [name, value] : r.headers) {
      // Header names are case-insensitive in HTTP, so they are compared in lower case. The exact
      // set also rules out a User-Agent.
      std::string lower = name;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      names.insert(lower);
    }
    EXPECT_EQ(names, (std::set<std::string>{"host", "accept"})) << r.path;
  }
  EXPECT_EQ(progress, (std::vector<std::pair<int, std::string>>{{0, "Dealerdesk"},
                                                                {1, "Stravo Vaults"},
                                                                {2, "Mailshift"},
                                                                {3, "Webnest"},
                                                                {4, "Nodefarm"},
                                                                {5, "Bucketry"},
                                                                {6, "Supplydesk"},
                                                                {7, "Mailcast"}}));

  EXPECT_EQ(ReplacedKeys(), std::set<std::string>(kKeys.begin(), kKeys.end()));
  ASSERT_EQ(outcome.files.size(), 8u);
  for (size_t i = 0; i < kKeys.size(); ++i) {
    const PriceListFetchFile& f = outcome.files[i];
    EXPECT_EQ(f.key, kKeys[i]);
    EXPECT_EQ(f.url, service_->BaseUrl() + "/data/" + kKeys[i] + ".csv");
    EXPECT_EQ(f.path, (data_ / (kKeys[i] + ".csv")).string());
    EXPECT_EQ(f.status, 200);
    EXPECT_TRUE(f.replaced);
    EXPECT_EQ(f.error, "");
    EXPECT_EQ(f.old_text, OldText(kKeys[i]));  // kept for comparing old and new
  }
  ExpectCustomFilesUntouched();
}

// The eight lists come over one connection (one TLS handshake), a missing
// list in between included: each connection reaches the service from a port
// of its own.
TEST_F(FetchTest, OneConnectionForTheEightLists) {
  // A 404 in the middle is the interesting case, as a client might drop the connection after a
  // failed request. Mailshift is third, so five more lists have to follow on the same connection.
  fs::remove(served_ / "mailshift.csv");
  PriceListFetchOutcome outcome = DownloadPriceLists(Request());

  ASSERT_EQ(service_->Requests().size(), 8u);
  std::set<std::string> remotes;
  for (const auto& r : service_->Requests()) remotes.insert(r.remote);
  EXPECT_EQ(remotes.size(), 1u);
  std::set<std::string> expected(kKeys.begin(), kKeys.end());
  expected.erase("mailshift");
  EXPECT_EQ(ReplacedKeys(), expected);
  ASSERT_EQ(outcome.files.size(), 8u);
  EXPECT_EQ(outcome.files[2].status, 404);
  EXPECT_FALSE(outcome.files[2].replaced);
  ExpectCustomFilesUntouched();
}

// A list the service does not have, and one cut off mid-transfer, keep their
// copies; the other six are replaced.
TEST_F(FetchTest, MissingAndCutOffListsKeepTheirCopies) {
  fs::remove(served_ / "stravo.csv");
  fs::remove(data_ / "mailcast.csv");  // no copy yet: the new one has no old text
  // The override returns true when it has answered the request itself; false lets the service
  // answer as usual.
  service_->SetOverride([](const httplib::Request& req, httplib::Response& res) {
    if (req.path != "/data/webnest.csv") return false;
    // Announces 4000 bytes but delivers 33, so the client can tell that the list is incomplete.
    res.set_content_provider(4000, "text/csv", [](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset > 0) return false;  // hang up after the first piece
      return sink.write("plan,Basic,59.88,5.49\nplan,Pro,119", 33);
    });
    return true;
  });

  PriceListFetchOutcome outcome = DownloadPriceLists(Request());

  ASSERT_EQ(outcome.files.size(), 8u);
  EXPECT_EQ(outcome.files[1].status, 404);
  EXPECT_FALSE(outcome.files[1].replaced);
  // An incomplete transfer is reported with status 0, although the service had begun a successful
  // answer. A list that is missing on the service keeps its real status, 404.
  EXPECT_EQ(outcome.files[3].status, 0);
  EXPECT_FALSE(outcome.files[3].replaced);
  EXPECT_TRUE(outcome.files[7].replaced);
  // No value, as opposed to an empty text, says that there was no earlier copy to compare with.
  EXPECT_EQ(outcome.files[7].old_text, std::nullopt);
  EXPECT_EQ(ReadFile(data_ / "mailcast.csv"), ReadFile(served_ / "mailcast.csv"));
  WriteFile(data_ / "mailcast.csv", OldText("mailcast"));  // for the checks below
  EXPECT_EQ(ReplacedKeys(), (std::set<std::string>{"dealerdesk", "mailshift", "nodefarm",
                                                   "bucketry", "supplydesk"}));
  EXPECT_EQ(RequestedPaths().size(), 8u);
  ExpectCustomFilesUntouched();
}

// Either refusal comes before the first request, so no file entry is made and no progress is
// reported. When both reasons apply, offline mode wins, with code 2.
TEST_F(FetchTest, RefusalsSendAndChangeNothing) {
  struct Case {
    bool offline, network;
    const char* text;
    int code;
  };
  const Case cases[] = {
      {true, true, "Offline Mode Active", 2},
      {true, false, "Offline Mode Active", 2},  // the toggle is asked first
      {false, false, "No Network Access", 3},
  };
  for (const Case& c : cases) {
    PriceListFetchRequest request = Request();
    request.offline_mode = c.offline;
    request.network_available = c.network;
    bool progressed = false;
    request.on_progress = [&](int, const std::string&) { progressed = true; };
    PriceListFetchOutcome outcome = DownloadPriceLists(request);
    ASSERT_TRUE(outcome.refusal) << c.text;
    EXPECT_EQ(outcome.refusal->text, c.text);
    EXPECT_EQ(outcome.refusal->code, c.code);
    EXPECT_TRUE(outcome.files.empty());
    EXPECT_FALSE(progressed);
  }
  // Checked once after the loop, as the service keeps its list of requests across the three cases.
  EXPECT_TRUE(service_->Requests().empty());
  EXPECT_TRUE(ReplacedKeys().empty());
  ExpectCustomFilesUntouched();
}

// Cancel pressed while the third list trickles in: that one is given up at
// once and keeps its copy, and nothing after it is requested.
TEST_F(FetchTest, CancelGivesUpTheListOnItsWay) {
  service_->SetOverride([](const httplib::Request& req, httplib::Response& res) {
    if (req.path != "/data/mailshift.csv") return false;
    // At one byte every 20 ms the 100000 bytes would take over half an hour, so the list cannot
    // finish before it is cancelled.
    res.set_content_provider(100000, "text/csv", [](size_t, size_t, httplib::DataSink& sink) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return sink.write("x", 1);
    });
    return true;
  });
  std::atomic<bool> cancel{false};
  std::chrono::steady_clock::time_point cancelled;
  std::thread canceller;
  PriceListFetchRequest request = Request();
  // Raised from 5 to 60 seconds, so that the quick end measured below can only come from the
  // cancel flag and not from the timeout.
  request.http.total_timeout_ms = 60000;
  request.cancel = &cancel;
  request.on_progress = [&](int index, const std::string&) {
    if (index != 2) return;
    // A second thread is needed because DownloadPriceLists blocks this one until it returns. The
    // 300 ms let the transfer get under way, and the time is noted before the flag is set, so the
    // measured delay includes the whole reaction.
    canceller = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      cancelled = std::chrono::steady_clock::now();
      cancel = true;
    });
  };
  PriceListFetchOutcome outcome = DownloadPriceLists(request);
  // Taken before the join, so that waiting for the thread does not count. The join in turn must
  // come before cancelled is read, as that variable is not atomic.
  const auto ended = std::chrono::steady_clock::now();
  canceller.join();

  EXPECT_LT(ended - cancelled, std::chrono::milliseconds(500));
  EXPECT_TRUE(outcome.cancelled);
  // The list that was given up still has an entry, with status 0; the five after it have none.
  ASSERT_EQ(outcome.files.size(), 3u);
  EXPECT_EQ(outcome.files[2].status, 0);
  EXPECT_EQ(RequestedPaths(),
            (std::vector<std::string>{"GET /data/dealerdesk.csv", "GET /data/stravo.csv",
                                      "GET /data/mailshift.csv"}));
  EXPECT_EQ(ReplacedKeys(), (std::set<std::string>{"dealerdesk", "stravo"}));
  ExpectCustomFilesUntouched();
}

// NotAPriceList gives the reason for turning a body away, or no value if it may be a list. A
// byte-order mark and white space are skipped, in either order, before it looks for a tag, and
// tags match in any case. A lone "<" or one followed by a blank is ordinary text, so "< 5 GB,1"
// passes.
TEST(FetchBodies, WhatCannotBeAPriceList) {
  // The NUL case passes its length, 14, because a string built from the bare literal would end at
  // the NUL and look like a valid list.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"", "the answer was empty"},
      {std::string("plan,Basic\0,1\n", 14), "the answer is no text"},
      {"<!DOCTYPE html><html><body>Maintenance</body></html>",
       "the answer is a web page, not a price list"},
      {"\xEF\xBB\xBF \r\n\t<html>", "the answer is a web page, not a price list"},
      {"  \xEF\xBB\xBF<?xml version=\"1.0\"?><Error/>",
       "the answer is a web page, not a price list"},
      {"<HEAD>", "the answer is a web page, not a price list"},
      // Any other text is a list, whatever the pages later make of it.
      {"Plan,Month (Cost)\r\nShared,4\r\n", std::nullopt},
      {"\xEF\xBB\xBFplan,Basic,1\n", std::nullopt},
      {"   \n", std::nullopt},
      {"<", std::nullopt},
      {"< 5 GB,1\n", std::nullopt},
      {"serversize,<S1>,2 GB\n", std::nullopt},
  };
  for (const auto& [body, reason] : cases) {
    EXPECT_EQ(NotAPriceList(body), reason) << "\"" << body << "\"";
  }
}

// A list that answers 200 but is empty, holds a NUL byte or is a web page
// keeps its copy and says why; the others are replaced, and each replaced
// list's text comes back with the outcome as it arrived.
TEST_F(FetchTest, BodiesThatAreNoListKeepTheirCopies) {
  const std::map<std::string, std::string> bodies = {
      {"/data/nodefarm.csv", ""},
      {"/data/bucketry.csv", "\xEF\xBB\xBF\n<!DOCTYPE html>\n<html><title>Sign in</title></html>"},
      {"/data/mailcast.csv", std::string("plan\0", 5)},
  };
  // All three bodies go out with status 200 and the same content type, so the different reasons
  // below can only come from the bodies.
  service_->SetOverride([&bodies](const httplib::Request& req, httplib::Response& res) {
    auto it = bodies.find(req.path);
    if (it == bodies.end()) return false;
    res.status = 200;
    res.set_content(it->second, "text/html");
    return true;
  });
  PriceListFetchOutcome outcome = DownloadPriceLists(Request());
  ASSERT_EQ(outcome.files.size(), 8u);
  EXPECT_EQ(outcome.files[4].refused, "the answer was empty");
  EXPECT_EQ(outcome.files[5].refused, "the answer is a web page, not a price list");
  EXPECT_EQ(outcome.files[7].refused, "the answer is no text");
  for (const PriceListFetchFile& f : outcome.files) {
    // A list is either replaced or refused with a reason. Only a replaced one brings its new text;
    // for a refused one new_text stays empty.
    EXPECT_EQ(f.replaced, f.refused.empty()) << f.key;
    EXPECT_EQ(f.new_text, f.replaced ? ReadFile(served_ / (f.key + ".csv")) : "") << f.key;
  }
  EXPECT_EQ(ReplacedKeys(),
            (std::set<std::string>{"dealerdesk", "stravo", "mailshift", "webnest", "supplydesk"}));
  ExpectCustomFilesUntouched();
}

// Whatever keeps the copies from being replaced, every copy stays as it was
// and every list says why.
TEST_F(FetchTest, CopiesThatCannotBeReplacedStayAsTheyWere) {
  enum class Fault { kDiskFull, kReadOnlyFolder };
  for (Fault fault : {Fault::kDiskFull, Fault::kReadOnlyFolder}) {
    SCOPED_TRACE(fault == Fault::kDiskFull ? "disk full" : "read-only folder");
    if (fault == Fault::kReadOnlyFolder &&
        test_support::WritesIgnoreFolderModes(temp_.path() / "probe")) {
      continue;  // root writes into read-only folders
    }
    PriceListFetchOutcome outcome;
    if (fault == Fault::kDiskFull) {
      // The limit holds for the whole process while this object lives. The block ends it right
      // after the download, before anything else has to write.
      test_support::FileSizeLimit limit(10);
      outcome = DownloadPriceLists(Request());
    } else {
      // Without write permission no file can be created or renamed in the folder, while the copies
      // in it can still be read. The permissions are put back at once, as later steps and the
      // clean-up need to write there.
      fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec);
      outcome = DownloadPriceLists(Request());
      fs::permissions(data_, fs::perms::owner_all);
    }
    ASSERT_EQ(outcome.files.size(), 8u);
    for (const PriceListFetchFile& f : outcome.files) {
      // The lists did arrive, hence status 200; the failure shows only in replaced and in the
      // error, which names the path of the copy.
      EXPECT_EQ(f.status, 200) << f.key;
      EXPECT_FALSE(f.replaced) << f.key;
      EXPECT_NE(f.error.find("Cannot write " + f.path), std::string::npos) << f.error;
    }
    EXPECT_TRUE(ReplacedKeys().empty());
    ExpectCustomFilesUntouched();
  }

  // A folder in the place of one copy: that one stays, the others are replaced.
  fs::remove(data_ / "nodefarm.csv");
  fs::create_directories(data_ / "nodefarm.csv");
  PriceListFetchOutcome outcome = DownloadPriceLists(Request());
  EXPECT_FALSE(outcome.files[4].replaced);
  EXPECT_TRUE(fs::is_directory(data_ / "nodefarm.csv"));
  // Swapped back for an old copy, because ReplacedKeys reads a file for each key and expects this
  // one to hold its old text.
  fs::remove(data_ / "nodefarm.csv");
  WriteFile(data_ / "nodefarm.csv", OldText("nodefarm"));
  EXPECT_EQ(ReplacedKeys().size(), 7u);
}

TEST_F(FetchTest, UntrustedServiceReplacesNothing) {
  // A certificate for the same address that the service does not use. As the only one in the
  // bundle, it makes each connection fail before an answer, which is reported as status 0; the run
  // still goes through all eight lists.
  test_support::Certificate stranger("IP:127.0.0.1");
  stranger.WritePem(temp_.path() / "stranger.pem");
  PriceListFetchRequest request = Request();
  request.http.ca_bundle = (temp_.path() / "stranger.pem").string();
  PriceListFetchOutcome outcome = DownloadPriceLists(request);
  ASSERT_EQ(outcome.files.size(), 8u);
  for (const PriceListFetchFile& f : outcome.files) EXPECT_EQ(f.status, 0) << f.key;
  EXPECT_TRUE(ReplacedKeys().empty());
  ExpectCustomFilesUntouched();
}

// A list larger than the loader reads keeps the old copy, as if it had not
// arrived; one of just that size is taken, and the loader reads it.
TEST_F(FetchTest, ListsLargerThanTheLoaderReadsKeepTheirCopies) {
  // The largest size that is accepted, 16777216 bytes. Dealerdesk gets one byte more through the
  // added newline and is turned away; stravo gets exactly this size.
  const std::string sixteen_mb(16 * 1024 * 1024, 'x');
  service_->SetOverride([&](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/data/dealerdesk.csv") {
      res.set_content(sixteen_mb + "\n", "text/csv");
      return true;
    }
    if (req.path == "/data/stravo.csv") {
      res.set_content(sixteen_mb, "text/csv");
      return true;
    }
    return false;
  });
  PriceListFetchOutcome outcome = DownloadPriceLists(Request());
  ASSERT_EQ(outcome.files.size(), 8u);
  EXPECT_EQ(outcome.files[0].status, 0);
  EXPECT_FALSE(outcome.files[0].replaced);
  // The copies are checked one by one, as ReplacedKeys would fail on stravo: its new text is
  // neither the old copy nor the file in the served folder.
  EXPECT_EQ(ReadFile(data_ / "dealerdesk.csv"), OldText("dealerdesk"));
  EXPECT_TRUE(outcome.files[1].replaced);
  EXPECT_EQ(ReadPriceFile((data_ / "stravo.csv").string()).status, PriceFileRead::Status::kRead);
  // The list after the two large ones is replaced, so an oversized answer does not end the run.
  EXPECT_TRUE(outcome.files[2].replaced);
  ExpectCustomFilesUntouched();
}

}  // namespace
}  // namespace pricora
