#pragma once
// Is a host there? One ICMP echo where the system lets this process send one,
// a TCP connection attempt where it does not. Safe to call from any thread.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/resolve.h"

namespace pricora {

// The bytes of our own that an echo request carries after its header.
inline constexpr size_t kEchoPayloadSize = 24;

// What an echo request sent, as its reply must show it.
struct EchoRequestMark {
  bool v6 = false;   // ICMPv6 (a reply is type 129) rather than ICMP (type 0)
  bool raw = false;  // sent on a raw socket rather than a ping socket
  uint16_t id = 0;   // checked on raw sockets only: a ping socket puts its own
  uint16_t sequence = 0;
  std::array<uint8_t, kEchoPayloadSize> payload{};
};

// Whether `datagram` (`size` bytes, as read from the echo socket) is the reply
// to the request `mark` describes. A raw IPv4 socket hands over the IP header
// first, whose length comes from its first byte (at least 20, and within the
// datagram). The reply must then be an echo reply with code 0, the request's
// sequence, its id on a raw socket, and its payload byte for byte; bytes after
// the payload do not count. Anything else (another program's echo, an error
// message, a datagram too short, a header length beyond the datagram) is no
// reply. Reads no byte beyond `size`.
bool IsEchoReplyTo(const uint8_t* datagram, size_t size, const EchoRequestMark& mark);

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
