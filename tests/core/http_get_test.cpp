#include "platform/http_get.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "support/certificates.h"
#include "support/local_server.h"
#include "support/sandbox.h"
#include "support/silent_port.h"

namespace pricora {
namespace {

namespace fs = std::filesystem;

using test_support::Certificate;
using test_support::LocalServer;

// A body with NUL and high bytes, large enough to arrive in many pieces.
// Made once: the chunked route asks for it for every piece it sends.
const std::string& Body() {
  static const std::string body = [] {
    std::string bytes;
    for (int i = 0; i < 300000; ++i) bytes += static_cast<char>(i * 7 % 256);
    return bytes;
  }();
  return body;
}

// The routes every server of these tests offers; /ok keeps the headers it got.
class TestServer {
 public:
  explicit TestServer(const Certificate* tls)
      : server_(tls, [this](httplib::Server& s) { Routes(s); }) {}

  std::string Url(const std::string& path) const { return server_.Url(path); }
  std::multimap<std::string, std::string> headers() {
    std::lock_guard lock(mutex_);
    return headers_;
  }

 private:
  void Routes(httplib::Server& s) {
    s.Get("/ok", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        headers_ = {req.headers.begin(), req.headers.end()};
      }
      res.set_content(Body(), "application/octet-stream");
    });
    s.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
      res.status = 301;
      res.set_header("Location", "/ok");
      res.set_content("moved", "text/plain");
    });
    // The same body without a length: only the count while writing can stop it.
    s.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider(
          "application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
            const std::string& body = Body();
            if (offset >= body.size()) {
              sink.done();
              return true;
            }
            const size_t n = std::min<size_t>(10000, body.size() - offset);
            return sink.write(body.data() + offset, n);
          });
    });
    // A long body at a byte every 50 ms: a minute and more to arrive whole.
    s.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(5000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return sink.write("x", 1);
      });
    });
    // 500 bytes at 200 bytes a second: complete in 2.5 s, but far too slow.
    s.Get("/drip", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(500, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return sink.write("twenty bytes of csv\n", 20);
      });
    });
  }

  std::mutex mutex_;
  std::multimap<std::string, std::string> headers_;
  LocalServer server_;
};

HttpOptions ShortTimeouts(const std::string& ca_bundle = {}) {
  HttpOptions options;
  options.ca_bundle = ca_bundle;
  options.connect_timeout_ms = 2000;
  options.low_speed_time_s = 1;
  options.total_timeout_ms = 5000;
  return options;
}

class HttpGetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    own_.WritePem(dir_ / "own.pem");
    other_.WritePem(dir_ / "other.pem");
    wrong_name_.WritePem(dir_ / "wrong-name.pem");
  }
  test_support::TempDir temp_{"http"};
  const fs::path dir_ = temp_.path();
  Certificate own_{"IP:127.0.0.1"};
  Certificate other_{"IP:127.0.0.1"};
  Certificate wrong_name_{"DNS:prices.zorvane.example"};
};

TEST_F(HttpGetTest, HttpsAnswersComeBackAsTheyCame) {
  TestServer server(&own_);
  const std::string ca = (dir_ / "own.pem").string();
  struct Case {
    const char* path;
    long status;
    std::string body;
  };
  const Case cases[] = {
      {"/ok", 200, Body()},
      {"/empty", 204, ""},
      {"/moved", 301, "moved"},  // not followed to /ok
      {"/missing", 404, ""},
  };
  for (const Case& c : cases) {
    HttpResponse r = HttpGet(server.Url(c.path), ShortTimeouts(ca));
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_TRUE(r.body == c.body) << c.path << ": " << r.body.size() << " bytes";
  }
}

TEST_F(HttpGetTest, SendsNoHeadersOfItsOwn) {
  TestServer server(&own_);
  ASSERT_EQ(HttpGet(server.Url("/ok"), ShortTimeouts((dir_ / "own.pem").string())).status, 200);
  std::set<std::string> names;
  for (const auto& [name, value] : server.headers()) {
    // httplib files the peer's addresses among the headers.
    if (name.rfind("REMOTE_", 0) == 0 || name.rfind("LOCAL_", 0) == 0) continue;
    std::string lower;
    for (char ch : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    names.insert(lower);
  }
  EXPECT_EQ(names, (std::set<std::string>{"host", "accept"}));
}

TEST_F(HttpGetTest, UntrustedServersGiveStatusZero) {
  TestServer server(&own_);
  TestServer misnamed(&wrong_name_);
  struct Case {
    const char* label;
    std::string url;
    std::string ca_bundle;
  };
  const Case cases[] = {
      {"system store only", server.Url("/ok"), ""},
      {"another certificate", server.Url("/ok"), (dir_ / "other.pem").string()},
      {"trusted but issued for another host", misnamed.Url("/ok"),
       (dir_ / "wrong-name.pem").string()},
  };
  for (const Case& c : cases) {
    HttpResponse r = HttpGet(c.url, ShortTimeouts(c.ca_bundle));
    EXPECT_EQ(r.status, 0) << c.label;
    EXPECT_EQ(r.body, "") << c.label;
  }
}

TEST_F(HttpGetTest, PlainHttp) {
  TestServer server(nullptr);
  HttpResponse r = HttpGet(server.Url("/ok"), ShortTimeouts());
  EXPECT_EQ(r.status, 200);
  EXPECT_TRUE(r.body == Body());
  EXPECT_EQ(HttpGet(server.Url("/moved"), ShortTimeouts()).status, 301);
}

TEST_F(HttpGetTest, FailuresBeforeAnyStatus) {
  // A port that was free a moment ago and has nothing listening now.
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  close(s);
  const std::string closed = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));

  std::ofstream(dir_ / "local.csv") << "not for the web";
  const std::string cases[] = {
      "http://" + closed + "/ok",
      "https://" + closed + "/ok",
      "file://" + (dir_ / "local.csv").string(),  // only web addresses are fetched
      "not a url",
  };
  for (const std::string& url : cases) {
    HttpResponse r = HttpGet(url, ShortTimeouts());
    EXPECT_EQ(r.status, 0) << url;
    EXPECT_EQ(r.body, "") << url;
  }
}

// A server that takes the connection and then says nothing must not hold the
// caller longer than the limits it gave.
TEST_F(HttpGetTest, SilentServerTimesOut) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(s, 4), 0);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  const std::string host = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));

  for (const char* scheme : {"http://", "https://"}) {
    HttpOptions options = ShortTimeouts();
    options.low_speed_time_s = 60;
    options.total_timeout_ms = 1000;
    auto start = std::chrono::steady_clock::now();
    HttpResponse r = HttpGet(scheme + host + "/ok", options);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, 0) << scheme;
    EXPECT_LT(took, std::chrono::seconds(4)) << scheme;
  }
  // The stall limit alone ends it too.
  HttpOptions options = ShortTimeouts();
  options.low_speed_time_s = 1;
  options.total_timeout_ms = 60000;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(HttpGet("http://" + host + "/ok", options).status, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  close(s);
}

// The body cap holds whether or not the server announces a length; a body of
// exactly the cap still arrives.
TEST_F(HttpGetTest, BodiesAboveTheCapFail) {
  TestServer server(nullptr);
  struct Case {
    const char* path;
    std::int64_t cap;
    long status;
  };
  const Case cases[] = {
      {"/ok", 300000, 200},
      {"/ok", 299999, 0},
      {"/chunked", 300000, 200},
      {"/chunked", 299999, 0},
  };
  for (const Case& c : cases) {
    HttpOptions options = ShortTimeouts();
    options.max_body_bytes = c.cap;
    HttpResponse r = HttpGet(server.Url(c.path), options);
    EXPECT_EQ(r.status, c.status) << c.path << " cap " << c.cap;
    if (c.status == 200) {
      EXPECT_TRUE(r.body == Body()) << c.path;
    } else {
      EXPECT_TRUE(r.body.empty()) << c.path << ": " << r.body.size() << " bytes";
    }
  }
}

// A body that would arrive whole, but slower than the low-speed limit allows,
// is given up: a drip must not hold the caller until the overall limit.
TEST_F(HttpGetTest, SlowDripIsGivenUp) {
  TestServer server(nullptr);
  HttpOptions options = ShortTimeouts();
  options.low_speed_bytes_per_s = 1000;
  options.low_speed_time_s = 1;
  options.total_timeout_ms = 10000;
  HttpResponse r = HttpGet(server.Url("/drip"), options);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.body.empty()) << r.body.size() << " bytes";
}

// A probe that wants only the status has it as soon as the headers are in,
// however slowly the body would follow; bodies that come at once change nothing.
TEST_F(HttpGetTest, StatusOnlyEndsWithTheHeaders) {
  TestServer server(&own_);
  HttpOptions options = ShortTimeouts((dir_ / "own.pem").string());
  options.status_only = true;
  options.low_speed_time_s = 60;
  options.total_timeout_ms = 60000;
  const std::pair<const char*, long> cases[] = {
      {"/trickle", 200}, {"/ok", 200}, {"/empty", 204}, {"/moved", 301}, {"/missing", 404}};
  for (const auto& [path, status] : cases) {
    const auto start = std::chrono::steady_clock::now();
    HttpResponse r = HttpGet(server.Url(path), options);
    EXPECT_EQ(r.status, status) << path;
    EXPECT_TRUE(r.body.empty()) << path;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << path;
  }
}

// A cancel ends the request at once in every phase: while the TLS handshake
// waits for a server that says nothing, and while a body trickles in.
TEST_F(HttpGetTest, CancelEndsTheRequestInEveryPhase) {
  TestServer server(&own_);
  test_support::SilentPort silent_port;
  const std::string silent = "https://" + silent_port.HostPort() + "/";

  for (const std::string& url : {silent, server.Url("/trickle")}) {
    std::atomic<bool> cancel{false};
    HttpOptions options = ShortTimeouts((dir_ / "own.pem").string());
    options.connect_timeout_ms = 60000;
    options.low_speed_time_s = 60;
    options.total_timeout_ms = 60000;
    options.cancel = &cancel;
    std::chrono::steady_clock::time_point cancelled;
    std::thread canceller([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      cancelled = std::chrono::steady_clock::now();
      cancel = true;
    });
    HttpResponse r = HttpGet(url, options);
    const auto ended = std::chrono::steady_clock::now();
    canceller.join();
    EXPECT_EQ(r.status, 0) << url;
    EXPECT_TRUE(r.body.empty()) << url;
    EXPECT_LT(ended - cancelled, std::chrono::milliseconds(500)) << url;
  }
}

}  // namespace
}  // namespace pricora
