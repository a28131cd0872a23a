/*
 * Runs the network checks against a prober that answers from a script and records its calls, so
 * that both the results and the exact order of the probes can be compared. A case describes its
 * network, Script turns that into the prober's answers, and the check then runs with the fixed
 * targets and a new KeptBody. The last two tests look at the public address alone: first how its
 * document is read, then how a kept body carries over from one request to the next.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "online/network.h"
#include "support/fake_prober.h"

namespace pricora {
namespace {

using test_support::FakeProber;

// The service target carries a port. Requests keep it, while the echo goes to the bare host, as
// the expected call texts below show.
const ProbeTargets kTargets{"one.one.one.one", "prices.zorvane.example:8443"};
const std::string kRoot = "https://prices.zorvane.example:8443";
const std::string kAddressUrl = kRoot + "/publicip/realipaddr.json";
const std::string kEchoPublic = "echo one.one.one.one 2000";
const std::string kEchoService = "echo prices.zorvane.example 2000";
const std::string kGetRoot = "get " + kRoot;
const std::string kGetAddress = "get " + kAddressUrl;

// The script of one case: how many echoes the public host answers (in a row,
// from the first), whether the service host answers, and the root's status.
struct Network {
  // One entry is used up per echo, so a case can let the first echo succeed and a later one fail.
  std::deque<bool> public_host;
  bool service_host = true;
  long root_status = 200;
};

// The address request is given a good document in each case, so a "-1" or a missing address means
// that it was not asked for, not that it failed.
void Script(FakeProber& p, const Network& n) {
  p.echoes["one.one.one.one"] = n.public_host;
  p.echoes["prices.zorvane.example"] = {n.service_host};
  p.responses[kRoot] = {n.root_status, "Zorvane"};
  p.responses[kAddressUrl] = {200, R"({"publicip":"203.0.113.7"})"};
}

TEST(NetworkCheck, CheckNetworkProbesInOrder) {
  struct Case {
    const char* label;
    bool offline;
    Network network;
    std::vector<std::string> calls;
    bool available, reachable;
    const char* address;
  };
  // The first echo alone decides whether the network is available and the address is asked. The
  // chain for the service then echoes the public host again, echoes the service host and gets the
  // root, stopping at the first failure. A root status of 301 or 404 counts as unreached.
  const std::vector<Case> cases = {
      {"offline mode sends nothing", true, {{true, true}}, {}, false, false, "-1"},
      {"all well",
       false,
       {{true, true}},
       {kEchoPublic, kEchoPublic, kEchoService, kGetRoot, kGetAddress},
       true,
       true,
       "203.0.113.7"},
      {"public host silent",
       false,
       {{false, false}},
       {kEchoPublic, kEchoPublic},
       false,
       false,
       "-1"},
      {"service host drops echo",
       false,
       {{true, true}, false},
       {kEchoPublic, kEchoPublic, kEchoService, kGetAddress},
       true,
       false,
       "203.0.113.7"},
      {"service root redirects",
       false,
       {{true, true}, true, 301},
       {kEchoPublic, kEchoPublic, kEchoService, kGetRoot, kGetAddress},
       true,
       false,
       "203.0.113.7"},
      {"service root missing",
       false,
       {{true, true}, true, 404},
       {kEchoPublic, kEchoPublic, kEchoService, kGetRoot, kGetAddress},
       true,
       false,
       "203.0.113.7"},
      // The chain has its own first echo: a public host that answers only
      // the first time leaves the service unreached but asks the address.
      {"second echo lost",
       false,
       {{true, false}},
       {kEchoPublic, kEchoPublic, kGetAddress},
       true,
       false,
       "203.0.113.7"},
  };
  // The prober and the kept body are new for each case, as a body left from an earlier one could
  // stand in for an address that was not fetched.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakeProber prober;
    Script(prober, c.network);
    KeptBody kept;
    NetworkValues v = CheckNetworkValues(c.offline, prober, kTargets, kept);
    EXPECT_EQ(prober.Calls(), c.calls);
    EXPECT_EQ(v.NetworkAvailable, c.available);
    EXPECT_EQ(v.ApiReachable, c.reachable);
    EXPECT_EQ(v.PublicAddress, c.address);
  }
}

TEST(NetworkCheck, TimerBranchesProbeInOrder) {
  struct Case {
    const char* label;
    bool offline;
    Network network;
    std::vector<std::string> calls;
    bool available, reachable;
    std::optional<std::string> address;
    bool redraw;
  };
  // The timer echoes the public host a third time before it asks the address. If that echo is lost
  // the address stays nullopt, yet the network still counts as available from the first. Unlike
  // CheckNetworkValues, the offline toggle does not stop the probes here; it leaves out the third
  // echo, the address and the redraw.
  const std::vector<Case> cases = {
      {"toggle off, all well",
       false,
       {{true, true, true}},
       {kEchoPublic, kEchoPublic, kEchoService, kGetRoot, kEchoPublic, kGetAddress},
       true,
       true,
       "203.0.113.7",
       true},
      {"toggle off, third echo lost",
       false,
       {{true, true, false}},
       {kEchoPublic, kEchoPublic, kEchoService, kGetRoot, kEchoPublic},
       true,
       true,
       std::nullopt,
       true},
      {"toggle off, offline machine",
       false,
       {{false, false, false}},
       {kEchoPublic, kEchoPublic, kEchoPublic},
       false,
       false,
       std::nullopt,
       true},
      {"toggle on keeps probing, asks no address and no redraw",
       true,
       {{true, true, true}},
       {kEchoPublic, kEchoPublic, kEchoService, kGetRoot},
       true,
       true,
       std::nullopt,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakeProber prober;
    Script(prober, c.network);
    KeptBody kept;
    TimerCheck check = RunTimerCheck(c.offline, prober, kTargets, kept);
    EXPECT_EQ(prober.Calls(), c.calls);
    EXPECT_EQ(check.NetworkAvailable, c.available);
    EXPECT_EQ(check.ApiReachable, c.reachable);
    EXPECT_EQ(check.PublicAddress, c.address);
    EXPECT_EQ(check.redraw_network_panel, c.redraw);

    // Applied to earlier values: an address not fetched stays as it was.
    NetworkValues values{false, false, "198.51.100.1"};
    EXPECT_EQ(ApplyTimerCheck(check, values), c.redraw);
    EXPECT_EQ(values.NetworkAvailable, c.available);
    EXPECT_EQ(values.ApiReachable, c.reachable);
    EXPECT_EQ(values.PublicAddress, c.address.value_or("198.51.100.1"));
  }
}

TEST(NetworkCheck, PublicAddressDocuments) {
  struct Case {
    std::string body;
    std::string address;
  };
  // Two hostile sizes: 30000 nested arrays, which must be turned down rather than exhaust the
  // stack, and a well-formed document with over 10 MB of padding, which gives "-1" although its
  // address is good.
  std::string deep = R"({"publicip":)" + std::string(30000, '[') + std::string(30000, ']') + "}";
  std::string huge =
      R"({"publicip":"203.0.113.7","padding":")" + std::string(10 << 20, 'x') + "\"}";
  // Numbers and booleans are taken as their text. Null, objects, arrays, a missing key, a top
  // level that is no object and broken JSON all give "-1".
  const std::vector<Case> cases = {
      {R"({"publicip":"203.0.113.7"})", "203.0.113.7"},
      {R"({"publicip":" 2001:db8::7 "})", " 2001:db8::7 "},  // a string as it stands
      {R"({"other":1,"publicip":"é"})", "é"},
      {R"({"publicip":"\u00e9"})", "é"},
      {R"({"publicip":42})", "42"},
      {R"({"publicip":-1.5})", "-1.5"},
      {R"({"publicip":true})", "true"},
      {R"({"publicip":false})", "false"},
      {R"({"publicip":null})", "-1"},
      {R"({"address":"203.0.113.7"})", "-1"},
      {R"({"publicip":{"v4":"203.0.113.7"}})", "-1"},
      {R"({"publicip":["203.0.113.7"]})", "-1"},
      {R"(["publicip","203.0.113.7"])", "-1"},
      {R"("203.0.113.7")", "-1"},
      {"", "-1"},
      {"<html>Not Found</html>", "-1"},
      {R"({"publicip":"203.0.)", "-1"},
      {deep, "-1"},
      {huge, "-1"},
  };
  for (const Case& c : cases) {
    // The message shows 60 characters of the body, as the huge one would otherwise be printed in
    // full.
    EXPECT_EQ(PublicAddressFromJson(c.body), c.address) << c.body.substr(0, 60);
  }
}

// A failed request hands back the body of the last success, so a failed
// public-address request after a good one still gives the earlier address.
TEST(NetworkCheck, KeptBodyOutlivesFailures) {
  FakeProber prober;
  KeptBody kept;
  struct Step {
    HttpResponse response;
    std::string address;
  };
  const Step steps[] = {
      {{0, ""}, "-1"},
      {{200, R"({"publicip":"203.0.113.7"})"}, "203.0.113.7"},
      {{404, R"({"publicip":"198.51.100.1"})"}, "203.0.113.7"},
      {{0, ""}, "203.0.113.7"},
      {{301, ""}, "203.0.113.7"},
      {{204, ""}, "-1"},  // a success with no body replaces the kept one
  };
  for (const Step& s : steps) {
    prober.responses[kAddressUrl] = s.response;
    EXPECT_EQ(FetchPublicAddress(prober, kTargets, kept), s.address) << s.response.status;
  }
  EXPECT_EQ(prober.Calls().back(), kGetAddress);
}

}  // namespace
}  // namespace pricora
