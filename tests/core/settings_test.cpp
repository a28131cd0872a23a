/*
 * Checks that HostPart strips the port, and the brackets of an IPv6 address too, and that the
 * compiled-in settings name their hosts and TLS libraries.
 */
#include "base/settings.h"

#include <gtest/gtest.h>

namespace pricora {

TEST(Settings, HostPartDropsThePort) {
  EXPECT_EQ(HostPart("127.0.0.1:8443"), "127.0.0.1");
  EXPECT_EQ(HostPart("prices.zorvane.example"), "prices.zorvane.example");
  EXPECT_EQ(HostPart("[::1]:8443"), "::1");
}

TEST(Settings, CompiledInDefaultsAreFilled) {
  DeploymentSettings s = CompiledInSettings();
  EXPECT_FALSE(s.PriceServiceHost.empty());
  EXPECT_FALSE(s.ReachabilityHost.empty());
  EXPECT_FALSE(s.TlsLibraryNames.empty());
}

}  // namespace pricora
