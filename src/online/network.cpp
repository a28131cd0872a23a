/*
 * Finds out whether the machine is online, whether the price service answers and which public
 * address it reports. The check functions send their probes through a NetworkProber and pass the
 * address body through a KeptBody, so a failed request can still yield the last address received.
 * SystemProber shortens each probe to what its ProbeLimit leaves. A timer check is gathered first
 * and written into the window's values separately by ApplyTimerCheck.
 */
#include "online/network.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/icmp_echo.h"

namespace pricora {

namespace {

// The document holds one short address; anything far larger is not it, and
// parsing megabytes of nesting would only cost time and memory.
constexpr size_t kMaxAddressDocument = 64 * 1024;

}  // namespace

bool ProbeLimit::Over() const {
  return (stop != nullptr && stop->load()) || std::chrono::steady_clock::now() >= deadline;
}

long ProbeLimit::MillisecondsLeft(long cap) const {
  if (Over()) return 0;
  // Without a deadline the cap stands, and no enormous millisecond count has to be narrowed to
  // long.
  if (deadline == std::chrono::steady_clock::time_point::max()) return cap;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  // Zero is reserved for "over", so a remainder cut down to 0 ms, or a deadline passed since the
  // test above, still gives 1. With a cap of 2000, 350.7 ms left gives 350 and 0.4 ms gives 1.
  return std::clamp<long>(static_cast<long>(left.count()), 1, cap);
}

bool SystemProber::Echo(const std::string& host, int timeout_ms) {
  const long left = limit_.MillisecondsLeft(timeout_ms);
  if (left == 0) return false;
  EchoOptions options;
  options.cancel = limit_.stop;
  return IcmpEcho(host, static_cast<int>(left), options);
}

HttpOptions SystemProber::Limited() const {
  HttpOptions options = options_;
  options.total_timeout_ms = limit_.MillisecondsLeft(options.total_timeout_ms);
  // Connecting may not take longer than the whole request: with 300 ms left, a longer connect
  // timeout also becomes 300.
  options.connect_timeout_ms = std::min(options.connect_timeout_ms, options.total_timeout_ms);
  options.cancel = limit_.stop;
  return options;
}

HttpResponse SystemProber::Get(const std::string& url) {
  const HttpOptions options = Limited();
  // A zero here means the limit is over, so the request is not sent and the empty response reads
  // as a failure.
  if (options.total_timeout_ms == 0) return {};
  return HttpGet(url, options);
}

long SystemProber::GetStatus(const std::string& url) {
  HttpOptions options = Limited();
  if (options.total_timeout_ms == 0) return 0;
  options.status_only = true;
  return HttpGet(url, options).status;
}

HttpOptions HttpOptionsFor(const DeploymentSettings& settings) {
  HttpOptions options;
  options.ca_bundle = settings.CaBundle;
  return options;
}

ProbeTargets ProbeTargetsFor(const DeploymentSettings& settings) {
  return {settings.ReachabilityHost, settings.PriceServiceHost};
}

std::string KeptBody::Get() const {
  std::lock_guard lock(mutex_);
  return text_;
}

void KeptBody::Set(std::string text) {
  std::lock_guard lock(mutex_);
  text_ = std::move(text);
}

KeptBody& ProcessKeptBody() {
  static KeptBody kept;
  return kept;
}

bool PingReachabilityHost(NetworkProber& prober, const ProbeTargets& targets) {
  return prober.Echo(targets.ReachabilityHost, kEchoTimeoutMs);
}

bool CheckApiReachable(NetworkProber& prober, const ProbeTargets& targets) {
  if (!PingReachabilityHost(prober, targets)) return false;
  if (!prober.Echo(HostPart(targets.PriceServiceHost), kEchoTimeoutMs)) return false;
  return IsSuccessStatus(prober.GetStatus("https://" + targets.PriceServiceHost));
}

std::string HttpGetText(NetworkProber& prober, const std::string& url, KeptBody& kept) {
  HttpResponse response = prober.Get(url);
  // A failed request leaves the kept body alone, so the caller cannot tell an old body from a new
  // one.
  if (IsSuccessStatus(response.status)) kept.Set(std::move(response.body));
  return kept.Get();
}

std::string PublicAddressFromJson(const std::string& body) {
  if (body.size() > kMaxAddressDocument) return "-1";
  // No exceptions: a malformed document is an ordinary answer here.
  const nlohmann::json document = nlohmann::json::parse(body, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return "-1";
  const auto member = document.find("publicip");
  if (member == document.end()) return "-1";
  // Taken with get because dump would keep the JSON quotes around the text.
  if (member->is_string()) return member->get<std::string>();
  if (member->is_number() || member->is_boolean()) return member->dump();
  return "-1";
}

// If no request has succeeded yet, the kept body is empty and parses to "-1".
std::string FetchPublicAddress(NetworkProber& prober, const ProbeTargets& targets, KeptBody& kept) {
  const std::string url = "https://" + targets.PriceServiceHost + "/publicip/realipaddr.json";
  return PublicAddressFromJson(HttpGetText(prober, url, kept));
}

NetworkValues CheckNetworkValues(bool offline_mode, NetworkProber& prober,
                                 const ProbeTargets& targets, KeptBody& kept) {
  NetworkValues values;
  values.PublicAddress = "-1";
  if (offline_mode) return values;
  values.NetworkAvailable = PingReachabilityHost(prober, targets);
  // CheckApiReachable sends its own echo to ReachabilityHost first, so its answer can differ from
  // NetworkAvailable.
  values.ApiReachable = CheckApiReachable(prober, targets);
  if (values.NetworkAvailable) values.PublicAddress = FetchPublicAddress(prober, targets, kept);
  return values;
}

TimerCheck RunTimerCheck(bool offline_mode, NetworkProber& prober, const ProbeTargets& targets,
                         KeptBody& kept) {
  TimerCheck check;
  check.NetworkAvailable = PingReachabilityHost(prober, targets);
  check.ApiReachable = CheckApiReachable(prober, targets);
  // The offline toggle is tested only after the ping and the service chain, so both flags are
  // still refreshed.
  if (offline_mode) return check;
  // A fresh echo decides about the address, not the result stored in NetworkAvailable.
  if (PingReachabilityHost(prober, targets)) {
    check.PublicAddress = FetchPublicAddress(prober, targets, kept);
  }
  check.redraw_network_panel = true;
  return check;
}

bool ApplyTimerCheck(const TimerCheck& check, NetworkValues& values) {
  values.NetworkAvailable = check.NetworkAvailable;
  values.ApiReachable = check.ApiReachable;
  // An unset address keeps the earlier one, whereas CheckNetworkValues starts again from "-1".
  if (check.PublicAddress) values.PublicAddress = *check.PublicAddress;
  return check.redraw_network_panel;
}

}  // namespace pricora
