/*
 * Checks the demo service and the sample price lists it can serve. The first test sends HTTPS
 * requests to the fixture's running service and compares status and body with the files in its
 * served folder. The second needs no service: it reads the sample lists from disk and takes them
 * through the same steps as a page, parsing the choices first and then calculating with choices
 * that the list really offers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/csv.h"
#include "base/fields.h"
#include "base/textgrid.h"
#include "pricing/dealerdesk.h"
#include "pricing/pages.h"
#include "pricing/pricefiles.h"
#include "support/demo_fixture.h"
#include "support/files.h"

namespace pricora {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::WriteFile;

using DemoServiceTest = test_support::DemoServiceFixture;

TEST_F(DemoServiceTest, ServesWhatTheProgramAsksFor) {
  httplib::SSLClient client("127.0.0.1", service_->port());
  client.set_ca_cert_path(ca_bundle().c_str());
  // The certificate is checked against the fixture's own bundle, so a service presenting another
  // one fails at the ASSERT on the response.
  client.enable_server_certificate_verification(true);
  struct Case {
    const char* path;
    int status;
    std::string body;  // checked when not empty
  };
  // The two key.pem paths try to climb out of the data folder, once with plain dots and once
  // percent-encoded; both must look like any missing file.
  const std::vector<Case> cases = {
      {"/", 200, ""},
      {"/publicip/realipaddr.json", 200, R"({"publicip":"127.0.0.1"})"},
      {"/data/stravo.csv", 200, ReadFile(served_ / "stravo.csv")},
      {"/data/mailcast.csv", 200, ReadFile(served_ / "mailcast.csv")},
      {"/data/nothing.csv", 404, ""},
      {"/data/../tls/key.pem", 404, ""},
      {"/data/%2e%2e/tls/key.pem", 404, ""},
      {"/data/ssl/libssl.so.zip", 404, ""},
      {"/elsewhere", 404, ""},
  };
  for (const Case& c : cases) {
    auto res = client.Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
    if (!c.body.empty()) {
      EXPECT_EQ(res->body, c.body) << c.path;
    }
    // Looked for in the 404 answers too, since a right status alone would not show that no key
    // text came with it.
    EXPECT_EQ(res->body.find("PRIVATE KEY"), std::string::npos) << c.path;
  }
}

// The sample lists follow the record formats closely enough that every page
// prices them without an error.
TEST(DemoPriceLists, EveryPageIsPriced) {
  const fs::path data = PRICORA_DEMO_DATA_DIR;
  for (const char* key : {"dealerdesk", "stravo", "mailshift", "webnest", "nodefarm", "bucketry",
                          "supplydesk", "mailcast"}) {
    EXPECT_TRUE(fs::is_regular_file(data / (std::string(key) + ".csv"))) << key;
  }

  TextGrid prices;
  prices.fixed_cols = 1;
  LoadGridFromCsv(prices, ReadFile(data / "dealerdesk.csv"));
  CalcOutcome dealerdesk = DealerDeskCalculate(prices, 3, 45);
  // The message after << is evaluated only when the check fails, so the optional is dereferenced
  // only when it holds an error.
  EXPECT_FALSE(dealerdesk.error) << *dealerdesk.error;
  EXPECT_GT(dealerdesk.grid.RowCount(), 3);

  const std::vector<std::string> stravo = SplitLines(ReadFile(data / "stravo.csv"));
  StravoChoices choices = ParseStravoChoices(stravo);
  ASSERT_FALSE(choices.server_sizes.empty());
  ASSERT_FALSE(choices.storage_sizes.empty());
  StravoInputs inputs;
  inputs.server_sizes = choices.server_sizes;
  inputs.server_index = 0;
  inputs.storage_sizes = choices.storage_sizes;
  inputs.storage_index = 0;
  inputs.addons = choices.addons;
  // Everything is ticked, one flag for each choice, so each add-on and integration line of the
  // list gets priced.
  inputs.addon_ticked.assign(choices.addons.size(), true);
  inputs.integrations = choices.integrations;
  inputs.integration_ticked.assign(choices.integrations.size(), true);
  StravoOutcome s = StravoCalculate(stravo, inputs);
  EXPECT_FALSE(s.error);
  // One row each for the server size and the storage size, then one for each ticked add-on and
  // integration.
  EXPECT_EQ(s.rows.size(), 2 + choices.addons.size() + choices.integrations.size());

  PageOutcome mail = MailShiftCalculate(SplitLines(ReadFile(data / "mailshift.csv")), 10, 25000);
  EXPECT_FALSE(mail.error) << *mail.error;

  for (auto [file, schema] :
       {std::pair{"webnest.csv", &kWebNestSchema}, std::pair{"nodefarm.csv", &kNodeFarmSchema}}) {
    const std::vector<std::string> lines = SplitLines(ReadFile(data / file));
    PlanChoices plans = ParsePlanChoices(lines, *schema);
    ASSERT_GT(plans.plans.size(), 1u) << file;
    ASSERT_GT(plans.supports.size(), 1u) << file;
    // Each plan is priced with each support level, so one badly written record cannot hide behind
    // a good first choice.
    for (size_t p = 0; p < plans.plans.size(); ++p) {
      for (const std::string& sup : plans.supports) {
        PageOutcome o = PlanCalculate(lines, static_cast<int>(p), plans.plans[p], sup, 3);
        EXPECT_FALSE(o.error) << file << " " << plans.plans[p] << " " << sup;
        EXPECT_FALSE(o.rows.empty()) << file;
      }
    }
  }
}

}  // namespace
}  // namespace pricora
