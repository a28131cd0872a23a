#pragma once
// Is a host there? One ICMP echo where the system lets this process send one,
// a TCP connection attempt where it does not. Safe to call from any thread.
#include <atomic>
#include <string>

#include "platform/resolve.h"

namespace pricora {

struct EchoOptions {
  // False skips the ICMP sockets and goes straight to the TCP attempt (tests).
  bool use_icmp_sockets = true;
  // Port of the TCP attempt: 443, which the hosts this program asks about
  // (a public landmark, the price-list service) have open or closed but answer.
  int tcp_port = 443;
  Resolver resolver = SystemResolve;
  // When set, the echo gives up (no answer) within a few hundredths of a
  // second of it turning true, whatever it waits for. Must outlive the call.
  const std::atomic<bool>* cancel = nullptr;
};

// Resolves `host` and asks whether it answers, all within `timeout_ms` (name
// resolution included, so a dead name server costs no more than the timeout).
// Tries an unprivileged ping socket, then a raw socket; true when the matching
// echo reply arrives. When neither socket can be opened (an ordinary user on a
// system without ping sockets) it tries a TCP connection to `tcp_port`: a
// connection accepted or refused is an answer from the host, silence is not.
// An empty or unknown name is no answer.
bool IcmpEcho(const std::string& host, int timeout_ms, const EchoOptions& options = {});

// Whether this process may open either kind of ICMP socket (for tests).
bool IcmpSocketAvailable();

}  // namespace pricora
