// The ICMP echo reply check: it reads nothing beyond the datagram, accepts
// only what matches the request, accepts every true reply (behind an IP header
// of any valid length, with any bytes after it) and refuses it again once any
// byte that identifies it is changed.
//
// Input: a flag byte (bit 0 ICMPv6, bit 1 raw socket), id and sequence (two
// bytes each), the 24 payload bytes, a byte that picks the byte to change,
// then the datagram.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/icmp_echo.h"

namespace {

using pricora::EchoRequestMark;
using pricora::IsEchoReplyTo;
using pricora::kEchoPayloadSize;

constexpr size_t kHeader = 8;
constexpr size_t kPrefix = 1 + 2 + 2 + kEchoPayloadSize + 1;

uint16_t U16(const uint8_t* at) { return static_cast<uint16_t>(at[0] << 8 | at[1]); }

// The check, on a heap block of exactly the datagram's size, so that a read
// past its end is caught.
bool Check(const std::vector<uint8_t>& datagram, const EchoRequestMark& mark) {
  std::vector<uint8_t> exact(datagram);
  exact.shrink_to_fit();
  return IsEchoReplyTo(exact.empty() ? nullptr : exact.data(), exact.size(), mark);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kPrefix) return 0;
  EchoRequestMark mark;
  mark.v6 = (data[0] & 1) != 0;
  mark.raw = (data[0] & 2) != 0;
  mark.id = U16(data + 1);
  mark.sequence = U16(data + 3);
  std::memcpy(mark.payload.data(), data + 5, kEchoPayloadSize);
  const uint8_t pick = data[kPrefix - 1];
  const std::vector<uint8_t> datagram(data + kPrefix, data + size);
  const bool ip_header = mark.raw && !mark.v6;
  const uint8_t reply_type = mark.v6 ? 129 : 0;

  // Whatever is accepted is a reply to this request, where the header says.
  if (Check(datagram, mark)) {
    const size_t at = ip_header ? static_cast<size_t>(datagram[0] & 0x0f) * 4 : 0;
    FUZZ_CHECK(!ip_header || at >= 20);
    FUZZ_CHECK(datagram.size() >= at + kHeader + kEchoPayloadSize);
    const uint8_t* icmp = datagram.data() + at;
    FUZZ_CHECK(icmp[0] == reply_type && icmp[1] == 0);
    FUZZ_CHECK(U16(icmp + 6) == mark.sequence);
    FUZZ_CHECK(!mark.raw || U16(icmp + 4) == mark.id);
    FUZZ_CHECK(std::memcmp(icmp + kHeader, mark.payload.data(), kEchoPayloadSize) == 0);
  }

  // A true reply built from the input: an IP header of the length the
  // datagram's first byte gives (at least 20 bytes) on a raw IPv4 socket, the
  // reply with an arbitrary checksum (and id, on a ping socket), then the rest.
  std::vector<uint8_t> reply;
  size_t next = 0;
  auto take = [&] { return next < datagram.size() ? datagram[next++] : uint8_t{0}; };
  if (ip_header) {
    const uint8_t first = take();
    const size_t words = (first & 0x0f) < 5 ? 5 : (first & 0x0f);
    reply.push_back(static_cast<uint8_t>((first & 0xf0) | words));
    while (reply.size() < words * 4) reply.push_back(take());
  }
  const size_t icmp_at = reply.size();
  reply.push_back(reply_type);
  reply.push_back(0);
  reply.push_back(take());
  reply.push_back(take());
  const uint16_t id = mark.raw ? mark.id : U16(data + 1) ^ 0x5a5a;
  reply.push_back(static_cast<uint8_t>(id >> 8));
  reply.push_back(static_cast<uint8_t>(id));
  reply.push_back(static_cast<uint8_t>(mark.sequence >> 8));
  reply.push_back(static_cast<uint8_t>(mark.sequence));
  reply.insert(reply.end(), mark.payload.begin(), mark.payload.end());
  const size_t reply_end = reply.size();
  FUZZ_CHECK(Check(reply, mark));
  // One byte short of a whole reply is no reply.
  FUZZ_CHECK(!Check(std::vector<uint8_t>(reply.begin(), reply.end() - 1), mark));
  reply.insert(reply.end(), datagram.begin() + static_cast<std::ptrdiff_t>(next), datagram.end());
  FUZZ_CHECK(Check(reply, mark));

  // Changing one byte that identifies the reply (type, code, id on a raw
  // socket, sequence, payload) makes it no reply.
  std::vector<size_t> identifying = {icmp_at, icmp_at + 1, icmp_at + 6, icmp_at + 7};
  if (mark.raw) identifying.insert(identifying.end(), {icmp_at + 4, icmp_at + 5});
  for (size_t i = icmp_at + kHeader; i < reply_end; ++i) identifying.push_back(i);
  std::vector<uint8_t> changed(reply);
  changed[identifying[pick % identifying.size()]] ^= static_cast<uint8_t>(pick | 1);
  FUZZ_CHECK(!Check(changed, mark));
  return 0;
}
