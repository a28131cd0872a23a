#include "platform/net/icmp_echo.h"

#include <gtest/gtest.h>

#include <chrono>

namespace pricora {
namespace {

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
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(IcmpEcho("no-such-host.invalid", 2000));
  EXPECT_FALSE(IcmpEcho("", 2000));
  // No echo was sent, so nothing waited for a reply.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

}  // namespace
}  // namespace pricora
