#include "platform/icmp_echo.h"

#include <arpa/inet.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>

#include "platform/fd.h"

namespace pricora {

namespace {

constexpr size_t kHeaderSize = 8;  // type, code, checksum, id, sequence

struct EchoSocket {
  int fd = -1;
  bool raw = false;
};

// A ping socket first: it needs no privileges where the system allows it and
// the kernel picks the id. A raw socket is the fallback for privileged runs.
EchoSocket OpenEchoSocket(int family) {
  int protocol =
      family == AF_INET6 ? static_cast<int>(IPPROTO_ICMPV6) : static_cast<int>(IPPROTO_ICMP);
  int fd = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, protocol);
  if (fd >= 0) return {fd, false};
  fd = socket(family, SOCK_RAW | SOCK_CLOEXEC, protocol);
  if (fd >= 0) return {fd, true};
  return {};
}

uint16_t Checksum(const uint8_t* data, size_t size) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < size; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
  if (size % 2 != 0) sum += static_cast<uint32_t>(data[size - 1] << 8);
  while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

void PutU16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value >> 8);
  at[1] = static_cast<uint8_t>(value);
}

uint16_t GetU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] << 8 | at[1]); }

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// poll() until `deadline`, in steps short enough that a cancel is seen soon.
// 0 on timeout or cancel, as poll() itself answers a timeout.
int PollUntil(pollfd& pfd, Clock::time_point deadline, const std::atomic<bool>* cancel) {
  for (;;) {
    if (cancel != nullptr && cancel->load()) return 0;
    const int left = MillisecondsLeft(deadline);
    if (left == 0) return 0;
    const int ready = poll(&pfd, 1, std::min(left, 50));
    if (ready != 0) return ready;
  }
}

// Sequence numbers count on through the process so that a late reply to an
// earlier echo is never taken for the answer to this one.
uint16_t NextSequence() {
  static std::atomic<uint16_t> sequence{static_cast<uint16_t>(std::random_device{}())};
  return sequence.fetch_add(1);
}

// The answer test where no ICMP socket may be opened. A refused connection
// comes from the host itself (or a firewall speaking for it), so it counts;
// "no route" and silence do not.
bool TcpAnswers(const ResolvedAddress& target, int port, Clock::time_point deadline,
                const std::atomic<bool>* cancel) {
  sockaddr_storage address = target.address;
  if (address.ss_family == AF_INET) {
    reinterpret_cast<sockaddr_in*>(&address)->sin_port = htons(static_cast<uint16_t>(port));
  } else if (address.ss_family == AF_INET6) {
    reinterpret_cast<sockaddr_in6*>(&address)->sin6_port = htons(static_cast<uint16_t>(port));
  } else {
    return false;
  }
  Fd fd(socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return false;
  if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), target.length) == 0) {
    return true;
  }
  if (errno == ECONNREFUSED) return true;
  if (errno != EINPROGRESS) return false;
  for (;;) {
    pollfd pfd{fd.get(), POLLOUT, 0};
    int ready = PollUntil(pfd, deadline, cancel);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0) return false;
    return error == 0 || error == ECONNREFUSED;
  }
}

}  // namespace

bool IsEchoReplyTo(const uint8_t* datagram, size_t size, const EchoRequestMark& mark) {
  const uint8_t* icmp = datagram;
  // Raw IPv4 sockets hand over the IP header as well; skip it.
  if (mark.raw && !mark.v6) {
    if (size < 20) return false;
    const size_t header = static_cast<size_t>(datagram[0] & 0x0f) * 4;
    if (header < 20 || size < header) return false;
    icmp += header;
    size -= header;
  }
  if (size < kHeaderSize + kEchoPayloadSize) return false;
  const uint8_t reply_type = mark.v6 ? ICMP6_ECHO_REPLY : ICMP_ECHOREPLY;
  if (icmp[0] != reply_type || icmp[1] != 0) return false;
  if (GetU16(icmp + 6) != mark.sequence) return false;
  if (mark.raw && GetU16(icmp + 4) != mark.id) return false;
  return std::memcmp(icmp + kHeaderSize, mark.payload.data(), kEchoPayloadSize) == 0;
}

bool IcmpEcho(const std::string& host, int timeout_ms, const EchoOptions& options) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms > 0 ? timeout_ms : 0);
  std::optional<ResolvedAddress> target =
      ResolveBefore(host, deadline, options.resolver, options.cancel);
  if (!target) return false;
  const sockaddr_storage& address = target->address;
  const socklen_t address_length = target->length;
  const int family = address.ss_family;
  const bool v6 = family == AF_INET6;

  EchoSocket echo = options.use_icmp_sockets ? OpenEchoSocket(family) : EchoSocket{};
  if (echo.fd < 0) return TcpAnswers(*target, options.tcp_port, deadline, options.cancel);
  Fd socket_guard(echo.fd);

  std::mt19937_64 random(std::random_device{}());
  EchoRequestMark mark;
  mark.v6 = v6;
  mark.raw = echo.raw;
  mark.id = static_cast<uint16_t>(random());
  mark.sequence = NextSequence();
  // A payload of our own, checked on the reply, so that another program's
  // echo with the same id and sequence cannot pass for ours.
  for (uint8_t& byte : mark.payload) byte = static_cast<uint8_t>(random());

  uint8_t packet[kHeaderSize + kEchoPayloadSize] = {};
  packet[0] = v6 ? ICMP6_ECHO_REQUEST : ICMP_ECHO;
  PutU16(packet + 4, mark.id);  // a ping socket puts its own id here
  PutU16(packet + 6, mark.sequence);
  std::memcpy(packet + kHeaderSize, mark.payload.data(), kEchoPayloadSize);
  // The kernel computes the ICMPv6 checksum itself; for IPv4 raw sockets it is ours.
  if (!v6) PutU16(packet + 2, Checksum(packet, sizeof packet));

  if (sendto(echo.fd, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&address),
             address_length) != static_cast<ssize_t>(sizeof packet)) {
    return false;
  }

  uint8_t reply[2048];
  for (;;) {
    pollfd pfd{echo.fd, POLLIN, 0};
    int ready = PollUntil(pfd, deadline, options.cancel);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;

    ssize_t n = recv(echo.fd, reply, sizeof reply, 0);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    if (IsEchoReplyTo(reply, static_cast<size_t>(n), mark)) return true;
  }
}

bool IcmpSocketAvailable() {
  EchoSocket echo = OpenEchoSocket(AF_INET);
  if (echo.fd < 0) return false;
  close(echo.fd);
  return true;
}

}  // namespace pricora
