// pricora-cli fetch against a price-list service on 127.0.0.1.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli.h"
#include "support/demo_fixture.h"
#include "support/files.h"

namespace pricora::testing {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::WriteFile;

// Runs the fetch command in-process against a local price-list service and checks which files in
// the data folder are replaced, which keep their text, and what status and messages come out.
// Before each test the fixture fills the folder with old copies that differ from the served ones,
// Stravo's excepted, so comparing bytes tells a replaced list from a kept one. A test first
// changes what the service answers, then calls Fetch, then reads the folder. The JSON report lists
// its files in the order of these keys, and the tests index it that way.
const char* const kKeys[] = {"dealerdesk", "stravo",   "mailshift",  "webnest",
                             "nodefarm",   "bucketry", "supplydesk", "mailcast"};

class CliFetchTest : public test_support::DemoServiceFixture {
 protected:
  void SetUp() override {
    DemoServiceFixture::SetUp();
    fs::create_directories(data_);
    for (const char* key : kKeys) WriteFile(data_ / (std::string(key) + ".csv"), Old(key));
    // Last time the Stravo list cost less: the report shows the rise.
    WriteFile(data_ / "stravo.csv", ReadFile(served_ / "stravo.csv"));
    // A well-formed older list, so the report has an old price to compare with. Stravo's copy
    // already equals the served one, which is why the report must name Mailshift and leave Stravo
    // out.
    WriteFile(data_ / "mailshift.csv", "accounts,2\ndata,1.25,1000\n");
    // Not one of the eight lists: a fetch has to leave it byte for byte as it was.
    WriteFile(data_ / "userdata.csv", ",\r\n4.2,12\r\n");
  }

  // The key is part of the text, so a copy written under another list's name would not pass for
  // the kept one.
  static std::string Old(const std::string& key) { return "old " + key + "\n"; }

  // Overwrites out and err on each call, so a test may reuse its strings.
  int Fetch(std::string& out, std::string& err, const std::string& format = "text") {
    CliEnvironment env;
    env.settings = CompiledInSettings();
    env.settings.PriceServiceHost = service_->HostPort();
    env.settings.CaBundle = ca_bundle();
    env.window_program = "/opt/pricora/pricora";
    std::ostringstream o, e;
    const int status = RunCli({"fetch", "--data", data_.string(), "--format", format}, env, o, e);
    out = o.str();
    err = e.str();
    return status;
  }

  // Built from temp_, a base class member and so constructed earlier; SetUp creates the folder
  // itself.
  const fs::path data_ = temp_.path() / "Data";
};

TEST_F(CliFetchTest, AllEightArriveAndThePriceChangesFollow) {
  std::string out, err;
  EXPECT_EQ(Fetch(out, err), 0) << err;
  for (const char* key : kKeys) {
    const std::string name = std::string(key) + ".csv";
    EXPECT_EQ(ReadFile(data_ / name), ReadFile(served_ / name)) << key;
  }
  EXPECT_EQ(ReadFile(data_ / "userdata.csv"), ",\r\n4.2,12\r\n");
  EXPECT_NE(err.find("Fetching Dealerdesk (1 of 8)\n"), std::string::npos) << err;
  EXPECT_NE(err.find("Fetching Mailcast (8 of 8)\n"), std::string::npos) << err;
  EXPECT_NE(err.find("8 of 8 price lists arrived"), std::string::npos) << err;
  EXPECT_NE(out.find("Mailshift"), std::string::npos) << out;
  EXPECT_EQ(out.find("Stravo"), std::string::npos) << out;  // unchanged
}

TEST_F(CliFetchTest, MissingAndCutOffListsKeepTheirCopies) {
  fs::remove(served_ / "stravo.csv");
  const std::string stravo_before = ReadFile(data_ / "stravo.csv");
  // Returning false leaves the request to the service's usual answer; true means the override has
  // answered it.
  service_->SetOverride([](const httplib::Request& req, httplib::Response& res) {
    if (req.path != "/data/webnest.csv") return false;
    // Announces 4000 bytes, sends 33 and then gives up, so the answer ends short of its stated
    // length.
    res.set_content_provider(4000, "text/csv", [](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset > 0) return false;  // hang up after the first piece
      return sink.write("plan,Basic,59.88,5.49\nplan,Pro,119", 33);
    });
    return true;
  });

  std::string out, err;
  EXPECT_EQ(Fetch(out, err, "json"), 1);
  EXPECT_EQ(ReadFile(data_ / "stravo.csv"), stravo_before);
  EXPECT_EQ(ReadFile(data_ / "webnest.csv"), Old("webnest"));
  EXPECT_EQ(ReadFile(data_ / "nodefarm.csv"), ReadFile(served_ / "nodefarm.csv"));
  EXPECT_NE(err.find("Stravo Vaults (stravo.csv) kept its old copy: the service answered 404"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("Webnest (webnest.csv) kept its old copy: no complete answer arrived"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("6 of 8 price lists arrived"), std::string::npos) << err;
  const nlohmann::json json = nlohmann::json::parse(out);
  // Positions follow kKeys: 1 is stravo, 3 webnest, 4 nodefarm.
  EXPECT_EQ(json["lists"][1]["status"], 404);
  EXPECT_EQ(json["lists"][1]["replaced"], false);
  EXPECT_EQ(json["lists"][3]["replaced"], false);
  EXPECT_EQ(json["lists"][4]["replaced"], true);
  // No temporary file is left behind.
  for (const std::string& name : test_support::FileNames(data_)) {
    EXPECT_EQ(name.find(".pricora-part"), std::string::npos) << name;
  }
}

TEST_F(CliFetchTest, AWebPageInPlaceOfAListIsNamed) {
  service_->SetOverride([](const httplib::Request& req, httplib::Response& res) {
    if (req.path != "/data/bucketry.csv") return false;
    // A complete answer, so the refusal has to come from what was sent, not from a failed
    // transfer.
    res.set_content("<html><body>Sign in</body></html>", "text/html");
    return true;
  });
  std::string out, err;
  EXPECT_EQ(Fetch(out, err), 1);
  EXPECT_EQ(ReadFile(data_ / "bucketry.csv"), Old("bucketry"));
  EXPECT_NE(err.find("Bucketry (bucketry.csv) kept its old copy: the answer is a web page, not a "
                     "price list"),
            std::string::npos)
      << err;
}

}  // namespace
}  // namespace pricora::testing
