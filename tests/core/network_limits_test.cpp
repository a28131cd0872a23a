// The system's prober against services on 127.0.0.1 that answer slowly or
// not at all: a check keeps to its limit, and the service root counts as
// soon as its status is in.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "online/network.h"
#include "support/certificates.h"
#include "support/local_server.h"
#include "support/sandbox.h"
#include "support/silent_port.h"

namespace pricora {
namespace {

using Clock = std::chrono::steady_clock;

TEST(NetworkLimits, ACheckAgainstASilentServiceKeepsToItsLimit) {
  test_support::SilentPort silent;
  const ProbeTargets targets{"127.0.0.1", silent.HostPort()};
  std::atomic<bool> stop{false};
  struct Case {
    const char* label;
    bool deadline;      // one second from the start
    int stop_after_ms;  // < 0: never stopped
  };
  const Case cases[] = {
      {"a deadline one second ahead", true, -1},
      {"stopped after 300 ms", false, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    stop = false;
    ProbeLimit limit;
    if (c.deadline) limit.deadline = Clock::now() + std::chrono::seconds(1);
    limit.stop = &stop;
    SystemProber prober{HttpOptions{}};  // 10 s to connect, 120 s in all
    prober.SetLimit(limit);
    std::thread stopper([&] {
      if (c.stop_after_ms < 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(c.stop_after_ms));
      stop = true;
    });
    KeptBody kept;
    const auto start = Clock::now();
    const NetworkValues values = CheckNetworkValues(false, prober, targets, kept);
    const auto took = Clock::now() - start;
    stopper.join();
    EXPECT_FALSE(values.ApiReachable);
    EXPECT_EQ(values.PublicAddress, "-1");
    EXPECT_LT(took, std::chrono::milliseconds(2500));
  }
}

TEST(NetworkLimits, TheServiceRootCountsOnceItsStatusIsIn) {
  test_support::TempDir temp("limits");
  test_support::Certificate cert("IP:127.0.0.1");
  cert.WritePem(temp.path() / "cert.pem");
  // 100 KB at 50 bytes a second: half an hour to read, and slow enough for
  // the stall limit to give it up as a failure.
  test_support::LocalServer server(&cert, [](httplib::Server& s) {
    s.Get("/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100000, "text/html", [](size_t, size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return sink.write("x", 1);
      });
    });
  });
  const std::string root = server.Url("");
  const ProbeTargets targets{"127.0.0.1", root.substr(std::string("https://").size())};
  HttpOptions options;
  options.ca_bundle = (temp.path() / "cert.pem").string();
  SystemProber prober(options);
  const auto start = Clock::now();
  EXPECT_TRUE(CheckApiReachable(prober, targets));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace pricora
