#include "platform/icmp_echo.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace pricora {
namespace {

using Clock = std::chrono::steady_clock;

TEST(IcmpEcho, LoopbackAnswers) {
  if (!IcmpSocketAvailable()) {
    GTEST_SKIP() << "this process may open neither a ping socket nor a raw ICMP socket";
  }
  EXPECT_TRUE(IcmpEcho("127.0.0.1", 2000));
  EXPECT_TRUE(IcmpEcho("localhost", 2000));
  // Back to back: each echo waits for its own reply, not a leftover one.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(IcmpEcho("127.0.0.1", 2000)) << i;
}

TEST(IcmpEcho, UnresolvableNamesAreNotAnswered) {
  auto start = Clock::now();
  EXPECT_FALSE(IcmpEcho("no-such-host.invalid", 2000));
  EXPECT_FALSE(IcmpEcho("", 2000));
  // No echo was sent, so nothing waited for a reply.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
}

// A TCP socket on 127.0.0.1 and a free port; `listening` false closes it
// again, so the port refuses.
class Port {
 public:
  Port(bool listening, int backlog = 8) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    if (listening) {
      listen(fd_, backlog);
    } else {
      close(fd_);
      fd_ = -1;
    }
  }
  ~Port() {
    for (int fd : clients_) close(fd);
    if (fd_ >= 0) close(fd_);
  }
  int port() const { return port_; }

  // Fills the queue of a listener that never accepts: from here on the
  // kernel drops new connection attempts without a word.
  void Flood() {
    for (int i = 0; i < 4; ++i) {
      int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      addr.sin_port = htons(static_cast<uint16_t>(port_));
      connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
      clients_.push_back(c);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::vector<int> clients_;
};

// Where no ICMP socket may be opened, a TCP attempt stands in: accepted or
// refused is an answer from the host, silence is none.
TEST(IcmpEcho, TcpAttemptWhereNoIcmpSocketOpens) {
  Port open_port(true);
  Port closed_port(false);
  Port silent_port(true, 0);
  silent_port.Flood();
  struct Case {
    const char* label;
    std::string host;
    int port;
    bool answered;
  };
  const Case cases[] = {
      {"accepted", "127.0.0.1", open_port.port(), true},
      {"accepted, name resolved", "localhost", open_port.port(), true},
      {"refused", "127.0.0.1", closed_port.port(), true},
      {"silent", "127.0.0.1", silent_port.port(), false},
      {"unknown name", "no-such-host.invalid", open_port.port(), false},
  };
  for (const Case& c : cases) {
    EchoOptions options;
    options.use_icmp_sockets = false;
    options.tcp_port = c.port;
    EXPECT_EQ(IcmpEcho(c.host, 300, options), c.answered) << c.label;
  }
}

// getaddrinfo has no timeout of its own; a resolver that hangs must not hold
// the echo past its timeout, and one that answers in time is used.
TEST(IcmpEcho, NameLookupCountsAgainstTheTimeout) {
  Port open_port(true);
  auto loopback = [](const std::string&) {
    ResolvedAddress a;
    auto* in = reinterpret_cast<sockaddr_in*>(&a.address);
    in->sin_family = AF_INET;
    in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.length = sizeof(sockaddr_in);
    return std::vector<ResolvedAddress>{a};
  };
  EchoOptions options;
  options.use_icmp_sockets = false;
  options.tcp_port = open_port.port();
  options.resolver = loopback;
  EXPECT_TRUE(IcmpEcho("prices.zorvane.example", 300, options));

  options.resolver = [loopback](const std::string& host) {
    std::this_thread::sleep_for(std::chrono::seconds(5));
    return loopback(host);
  };
  auto start = Clock::now();
  EXPECT_FALSE(IcmpEcho("prices.zorvane.example", 300, options));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
}

// A cancel ends the echo soon, whether it waits for the name lookup or for
// the host's answer.
TEST(IcmpEcho, CancelEndsTheWait) {
  Port silent_port(true, 0);
  silent_port.Flood();
  auto slow_lookup = [](const std::string&) {
    std::this_thread::sleep_for(std::chrono::seconds(5));
    return std::vector<ResolvedAddress>{};
  };
  struct Case {
    const char* label;
    Resolver resolver;
  };
  const Case cases[] = {{"waiting for the lookup", slow_lookup},
                        {"waiting for the answer", SystemResolve}};
  for (const Case& c : cases) {
    std::atomic<bool> cancel{false};
    EchoOptions options;
    options.use_icmp_sockets = false;
    options.tcp_port = silent_port.port();
    options.resolver = c.resolver;
    options.cancel = &cancel;
    Clock::time_point cancelled;
    std::thread canceller([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      cancelled = Clock::now();
      cancel = true;
    });
    EXPECT_FALSE(IcmpEcho("127.0.0.1", 5000, options)) << c.label;
    const auto ended = Clock::now();
    canceller.join();
    EXPECT_LT(ended - cancelled, std::chrono::milliseconds(300)) << c.label;
  }
}

}  // namespace
}  // namespace pricora
