#pragma once
#include <string>

namespace pricora {

// Resolves `host`, sends one ICMP echo request and waits up to `timeout_ms` for
// the matching reply. Tries an unprivileged ping socket first, then a raw socket.
bool IcmpEcho(const std::string& host, int timeout_ms);

// Whether this process may open either kind of ICMP socket (for tests).
bool IcmpSocketAvailable();

}  // namespace pricora
