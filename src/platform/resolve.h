#pragma once
// Name resolution with a time limit. getaddrinfo itself takes no timeout and
// can wait for many seconds on a dead name server; the probes that call this
// have a budget of their own, so the lookup runs on a helper thread that is
// left to finish alone once the budget is spent.
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace pricora {

struct ResolvedAddress {
  sockaddr_storage address{};
  socklen_t length = 0;
};

// Looks a host up and returns its first IPv4 address, else its first IPv6
// address. `resolver` stands in for getaddrinfo (tests pass a slow one); it
// returns every address of the name, or nothing when the name is unknown.
using Resolver = std::function<std::vector<ResolvedAddress>(const std::string& host)>;

// The system's resolver (getaddrinfo).
std::vector<ResolvedAddress> SystemResolve(const std::string& host);

// std::nullopt when the name is empty or unknown, or when no answer came
// before `deadline` or before `cancel` (when given) turned true. Returns no
// later than the deadline, however long the resolver takes, and within a few
// hundredths of a second of a cancel; a late answer is thrown away.
std::optional<ResolvedAddress> ResolveBefore(const std::string& host,
                                             std::chrono::steady_clock::time_point deadline,
                                             const Resolver& resolver = SystemResolve,
                                             const std::atomic<bool>* cancel = nullptr);

}  // namespace pricora
