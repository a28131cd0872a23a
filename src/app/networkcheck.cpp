#include "app/networkcheck.h"

#include <chrono>

#include "online/tls_libraries.h"
#include "platform/folders.h"

namespace pricora {

namespace {

// The first check holds up the loading of the price lists (and its question
// on a first start), so it gets a short overall limit: a service that does not
// answer counts as unreachable after this.
constexpr std::chrono::seconds kFirstCheckLimit{4};

}  // namespace

NetworkCheck::NetworkCheck(NetworkProber& prober, const DeploymentSettings& settings,
                           std::string program, const Session& session, QObject* parent)
    : QObject(parent),
      prober_(prober),
      settings_(settings),
      program_(std::move(program)),
      session_(session) {}

NetworkCheck::~NetworkCheck() {
  // A check may still be probing; it posts its outcome to this object, so it
  // must end first (it stops within a tenth of a second).
  worker_.Stop();
}

void NetworkCheck::Apply(const NetworkValues& values) {
  values_ = values;
  emit ValuesChanged();
}

void NetworkCheck::StartFirst() {
  starting_up_ = true;
  emit CheckingChanged();
  const ProbeTargets targets = ProbeTargetsFor(settings_);
  TlsProvisioning tls = TlsProvisioningFor(settings_, GetExeDir(program_));
  // The job never reaches for the worker itself: this object may be tearing
  // it down while the job still runs.
  const std::atomic<bool>* stop = &worker_.StopFlag();
  worker_.Start([this, stop, targets, tls]() mutable -> CheckWorker::Then {
    prober_.SetLimit({std::chrono::steady_clock::now() + kFirstCheckLimit, stop});
    // Offline mode is always off at start, so this check always probes.
    const NetworkValues values = CheckNetworkValues(false, prober_, targets, ProcessKeptBody());
    prober_.SetLimit({std::chrono::steady_clock::time_point::max(), stop});
    // Provisioning needs the network, so it follows the check, off the
    // window's thread like it. Nothing here may stop the start: a library
    // that cannot be fetched stays missing, and HTTPS requests tell the rest.
    if (values.NetworkAvailable && !*stop) {
      tls.http.cancel = stop;
      ProvisionTlsLibraries(tls);
    }
    return [this, values] { outcomes_.Push({Outcome::Kind::kFirst, values, {}, 0}); };
  });
}

void NetworkCheck::ModeSwitched() {
  ++mode_switches_;
  // A check on its way was made for the other mode: it stops probing now,
  // and its outcome is dropped when it arrives.
  if (worker_.Busy()) worker_.Stop();
  if (session_.Offline()) {
    // Nothing is probed in offline mode (the prober is not even asked), so
    // the values change at once.
    Apply(CheckNetworkValues(true, prober_, ProbeTargetsFor(settings_), ProcessKeptBody()));
    emit ToggleEnded();
    return;
  }
  toggle_ = Toggle::kWaiting;
  emit CheckingChanged();
  StartToggle();
}

void NetworkCheck::StartToggle() {
  // A check still on its way is left to end first; its outcome is dropped
  // (the mode changed), and this one starts when it has arrived.
  if (toggle_ != Toggle::kWaiting || starting_up_) return;
  const ProbeTargets targets = ProbeTargetsFor(settings_);
  const std::atomic<bool>* stop = &worker_.StopFlag();
  const bool started = worker_.Start([this, stop, targets]() -> CheckWorker::Then {
    prober_.SetLimit({std::chrono::steady_clock::time_point::max(), stop});
    const NetworkValues values = CheckNetworkValues(false, prober_, targets, ProcessKeptBody());
    return [this, values] { outcomes_.Push({Outcome::Kind::kToggle, values, {}, 0}); };
  });
  if (started) toggle_ = Toggle::kRunning;
}

void NetworkCheck::Tick() {
  // One check at a time: a tick that comes while another check runs or waits
  // for its turn is skipped.
  if (starting_up_ || toggle_ != Toggle::kNone || worker_.Busy()) return;
  const bool offline = session_.Offline();
  const int mode = mode_switches_;
  const ProbeTargets targets = ProbeTargetsFor(settings_);
  const std::atomic<bool>* stop = &worker_.StopFlag();
  worker_.Start([this, stop, offline, mode, targets]() -> CheckWorker::Then {
    prober_.SetLimit({std::chrono::steady_clock::time_point::max(), stop});
    const TimerCheck check = RunTimerCheck(offline, prober_, targets, ProcessKeptBody());
    return [this, mode, check] { outcomes_.Push({Outcome::Kind::kTimer, {}, check, mode}); };
  });
}

void NetworkCheck::Arrived(const Outcome& outcome) {
  switch (outcome.kind) {
    case Outcome::Kind::kFirst:
      Apply(outcome.values);
      starting_up_ = false;
      emit CheckingChanged();
      emit CheckEnded();
      emit FirstEnded();
      return;
    case Outcome::Kind::kToggle:
      toggle_ = Toggle::kNone;
      // Offline Mode was disabled meanwhile, so the mode is the one it was
      // started for.
      Apply(outcome.values);
      emit CheckingChanged();
      emit ToggleEnded();
      emit CheckEnded();
      return;
    case Outcome::Kind::kTimer:
      // A check made before Offline Mode was switched (and stopped then)
      // would show the network as it was before: it is dropped.
      if (outcome.mode == mode_switches_) {
        NetworkValues values = values_;
        if (ApplyTimerCheck(outcome.timer, values)) {
          Apply(values);
        } else {
          values_ = values;
        }
        emit TimerApplied();
      }
      emit CheckEnded();
      StartToggle();
      return;
  }
}

}  // namespace pricora
