#pragma once
// The network check: is the machine online, does the price-list service
// answer, and which public address does the service see.
//
// The probes go through a NetworkProber, so that tests can record them and the
// window can run a whole check on its network-check worker: every function
// here takes all it needs as arguments, touches no window and keeps no state
// of its own except the KeptBody it is given. The window applies the outcome
// to its NetworkAvailable / ApiReachable / PublicAddress on its own thread.
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "base/settings.h"
#include "platform/http_get.h"

namespace pricora {

// Timeout of every ICMP echo the check sends.
inline constexpr int kEchoTimeoutMs = 2000;

// What bounds the probes of one check. None is sent once `deadline` has
// passed or `stop` (when given) is set, and one on its way ends then.
struct ProbeLimit {
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  // Set from another thread (the window, when the offline mode changes or it
  // closes); must outlive the probes.
  const std::atomic<bool>* stop = nullptr;

  bool Over() const;
  // What is left before the deadline, at most `cap`; 0 when Over().
  long MillisecondsLeft(long cap) const;
};

// The two kinds of probe, a new echo client and a new HTTP client per call.
// A prober is used by one thread at a time: the program's own is used only
// by the window's network-check worker, which runs every check (the one at
// start-up, the offline toggle's, the timer's) one after the other.
class NetworkProber {
 public:
  virtual ~NetworkProber() = default;
  // One echo to `host` (a bare host, never "host:port"); true when answered.
  virtual bool Echo(const std::string& host, int timeout_ms) = 0;
  // One GET; status 0 and an empty body when the request failed.
  virtual HttpResponse Get(const std::string& url) = 0;
  // One GET whose body nobody reads: its status, 0 when it failed. A prober
  // may end the request as soon as the status is known.
  virtual long GetStatus(const std::string& url) { return Get(url).status; }
  // Bounds the probes sent from now on, until the next call. The system's
  // prober keeps to it; one that answers at once (a test's) may ignore it.
  virtual void SetLimit(const ProbeLimit& limit) { (void)limit; }
};

// The real probes: IcmpEcho and HttpGet with the given options, kept within
// the limit last set.
class SystemProber : public NetworkProber {
 public:
  explicit SystemProber(HttpOptions options) : options_(std::move(options)) {}
  bool Echo(const std::string& host, int timeout_ms) override;
  HttpResponse Get(const std::string& url) override;
  // Ends the request once the headers are in: a service that drips its
  // root page must not hold the check.
  long GetStatus(const std::string& url) override;
  void SetLimit(const ProbeLimit& limit) override { limit_ = limit; }

 private:
  // options_ within the limit: the time left as the overall limit, the stop
  // flag as the cancel.
  HttpOptions Limited() const;
  HttpOptions options_;
  ProbeLimit limit_;
};

// HttpGet options of this deployment: its CA bundle, default limits.
HttpOptions HttpOptionsFor(const DeploymentSettings& settings);

// Where the probes go. PriceServiceHost may carry a port ("127.0.0.1:8443"):
// HTTPS requests use it whole, the echo goes to its host part.
struct ProbeTargets {
  std::string ReachabilityHost;
  std::string PriceServiceHost;
};
ProbeTargets ProbeTargetsFor(const DeploymentSettings& settings);

// The body of the last successful HttpGetText, handed back when a later
// request fails. The program has one (ProcessKeptBody); tests make their own.
// Thread-safe.
class KeptBody {
 public:
  std::string Get() const;
  void Set(std::string text);

 private:
  mutable std::mutex mutex_;
  std::string text_;
};
KeptBody& ProcessKeptBody();

// One echo to ReachabilityHost within kEchoTimeoutMs.
bool PingReachabilityHost(NetworkProber& prober, const ProbeTargets& targets);

// In this order, each step only when the one before succeeded: echo to
// ReachabilityHost, echo to the host part of PriceServiceHost, GET of
// "https://" + PriceServiceHost (no path, through GetStatus: the body is
// ignored). True when the GET ends with a status from 100 to 299; a
// redirect, a 404 or a failure is false.
bool CheckApiReachable(NetworkProber& prober, const ProbeTargets& targets);

// GETs `url`; a status from 100 to 299 makes the body the kept body. Returns
// the kept body: after a failure, the body of the last success, else "".
std::string HttpGetText(NetworkProber& prober, const std::string& url, KeptBody& kept);

// The member "publicip" of the JSON object in `body`: a string as it stands,
// a number or boolean as its JSON text ("42", "true"). "-1" for everything
// else: empty or malformed text, a top level that is no object, a missing,
// null, object or array member. Texts beyond 64 KiB are not parsed ("-1"):
// the real document is a few dozen bytes.
std::string PublicAddressFromJson(const std::string& body);

// HttpGetText of "https://" + PriceServiceHost + "/publicip/realipaddr.json",
// read by PublicAddressFromJson.
std::string FetchPublicAddress(NetworkProber& prober, const ProbeTargets& targets, KeptBody& kept);

struct NetworkValues {
  bool NetworkAvailable = false;
  bool ApiReachable = false;
  std::string PublicAddress;  // "" before the first check, "-1" while unknown
};

// The check the window runs at start-up and when offline mode is switched.
// PublicAddress := "-1"; in offline mode both flags false and nothing is sent;
// otherwise NetworkAvailable := ping, ApiReachable := the service chain, and
// when NetworkAvailable, PublicAddress := FetchPublicAddress. The caller then
// asks the status bar to redraw its network panel (always).
NetworkValues CheckNetworkValues(bool offline_mode, NetworkProber& prober,
                                 const ProbeTargets& targets, KeptBody& kept);

// What one tick of the 30-second timer found. Apply it with ApplyTimerCheck.
struct TimerCheck {
  bool NetworkAvailable = false;
  bool ApiReachable = false;
  // Set only when the third echo answered; otherwise the address stays as it was.
  std::optional<std::string> PublicAddress;
  // Whether the status bar is to redraw its network panel; the offline
  // branch asks for none, so its icons change at the next repaint for any reason.
  bool redraw_network_panel = false;
};

// Toggle off: ping, service chain, one more ping and, when that answers, the
// public address; then a redraw. Toggle on: ping and service chain only.
TimerCheck RunTimerCheck(bool offline_mode, NetworkProber& prober, const ProbeTargets& targets,
                         KeptBody& kept);

// Writes a timer check into the window's values; returns redraw_network_panel.
bool ApplyTimerCheck(const TimerCheck& check, NetworkValues& values);

}  // namespace pricora
