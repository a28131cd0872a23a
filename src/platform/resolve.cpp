/*
 * Bounds a blocking name lookup by moving the resolver to a detached thread. Caller and thread
 * share one Lookup: the thread stores its addresses and sets done under the mutex, then signals.
 * The caller either picks one address from the finished lookup or gives up and returns.
 */
#include "platform/resolve.h"

#include <netdb.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace pricora {

namespace {

// Shared by the caller and the helper thread; whichever leaves last frees it.
struct Lookup {
  std::mutex mutex;
  std::condition_variable done_signal;
  bool done = false;
  std::vector<ResolvedAddress> addresses;
};

constexpr std::chrono::milliseconds kCancelCheckInterval{50};

// IPv4 where the name has it, IPv6 otherwise.
std::optional<ResolvedAddress> Preferred(const std::vector<ResolvedAddress>& addresses) {
  const ResolvedAddress* chosen = nullptr;
  // The first IPv4 address ends the search, while an IPv6 one is only remembered: IPv6, IPv6, IPv4
  // yields the third, and without it the first.
  for (const ResolvedAddress& a : addresses) {
    if (a.address.ss_family == AF_INET) return a;
    if (a.address.ss_family == AF_INET6 && chosen == nullptr) chosen = &a;
  }
  if (chosen == nullptr) return std::nullopt;
  return *chosen;
}

}  // namespace

std::vector<ResolvedAddress> SystemResolve(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // With no socket type set, getaddrinfo would list the same address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  std::vector<ResolvedAddress> found;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0) return found;
  for (const addrinfo* ai = list; ai != nullptr; ai = ai->ai_next) {
    if (ai->ai_addrlen > sizeof(sockaddr_storage)) continue;
    ResolvedAddress a;
    std::memcpy(&a.address, ai->ai_addr, ai->ai_addrlen);
    a.length = ai->ai_addrlen;
    found.push_back(a);
  }
  freeaddrinfo(list);
  return found;
}

std::optional<ResolvedAddress> ResolveBefore(const std::string& host,
                                             std::chrono::steady_clock::time_point deadline,
                                             const Resolver& resolver,
                                             const std::atomic<bool>* cancel) {
  if (host.empty()) return std::nullopt;
  auto lookup = std::make_shared<Lookup>();
  try {
    // Captured by value, because the thread can outlive the caller's host and resolver.
    std::thread([lookup, host, resolver] {
      std::vector<ResolvedAddress> addresses = resolver(host);
      // Locked only after the resolver returns: wait_until must retake the mutex before the caller
      // can leave at its deadline.
      std::lock_guard lock(lookup->mutex);
      lookup->addresses = std::move(addresses);
      lookup->done = true;
      lookup->done_signal.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return std::nullopt;  // no thread to be had: treat as no answer
  }
  std::unique_lock lock(lookup->mutex);
  // In short steps, so that a cancel is seen soon.
  while (!lookup->done) {
    if (cancel != nullptr && cancel->load()) return std::nullopt;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return std::nullopt;
    // With 20 ms left the wait is 20 ms, not 50; a spurious wake-up merely repeats the checks.
    lookup->done_signal.wait_until(lock, std::min(deadline, now + kCancelCheckInterval));
  }
  return Preferred(lookup->addresses);
}

}  // namespace pricora
