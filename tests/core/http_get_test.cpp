#include "platform/net/http_get.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "support/sandbox.h"

namespace pricora {
namespace {

namespace fs = std::filesystem;

struct X509Free {
  void operator()(X509* x) const { X509_free(x); }
};
struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

// A self-signed certificate made at run time, with the given subjectAltName.
struct Certificate {
  std::unique_ptr<X509, X509Free> cert;
  std::unique_ptr<EVP_PKEY, KeyFree> key;

  explicit Certificate(const char* alt_name) {
    key.reset(EVP_EC_gen("P-256"));
    cert.reset(X509_new());
    X509_set_version(cert.get(), 2);
    static long serial = 1;
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Pricora test"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, alt_name},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      X509_add_ext(cert.get(), ext, -1);
      X509_EXTENSION_free(ext);
    }
    X509_sign(cert.get(), key.get(), EVP_sha256());
  }

  void WritePem(const fs::path& path) const {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    PEM_write_X509(f, cert.get());
    std::fclose(f);
  }
};

// An httplib server on 127.0.0.1 and a free port, serving from its own thread.
class TestServer {
 public:
  explicit TestServer(const Certificate* tls) {
    if (tls != nullptr) {
      server_ = std::make_unique<httplib::SSLServer>(tls->cert.get(), tls->key.get());
    } else {
      server_ = std::make_unique<httplib::Server>();
    }
    server_->Get("/ok", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        headers_ = {req.headers.begin(), req.headers.end()};
      }
      res.set_content(Body(), "application/octet-stream");
    });
    server_->Get("/empty",
                 [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    server_->Get("/moved", [](const httplib::Request&, httplib::Response& res) {
      res.status = 301;
      res.set_header("Location", "/ok");
      res.set_content("moved", "text/plain");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~TestServer() {
    server_->stop();
    thread_.join();
  }

  // A body with NUL and high bytes, large enough to arrive in many pieces.
  static std::string Body() {
    std::string body;
    for (int i = 0; i < 300000; ++i) body += static_cast<char>(i * 7 % 256);
    return body;
  }

  std::string Url(const std::string& path) const {
    return std::string(dynamic_cast<httplib::SSLServer*>(server_.get()) ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::multimap<std::string, std::string> headers() {
    std::lock_guard lock(mutex_);
    return headers_;
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::multimap<std::string, std::string> headers_;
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
      {"/ok", 200, TestServer::Body()},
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
  EXPECT_TRUE(r.body == TestServer::Body());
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
    options.total_timeout_ms = 1500;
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

}  // namespace
}  // namespace pricora
