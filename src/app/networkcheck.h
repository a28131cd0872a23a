#pragma once
// The window's network checks: the first one at start-up (with the TLS
// provisioning that depends on it), Offline Mode's, and the 30-second timer's.
// They run one after the other on one worker, so the window never waits on
// the network and the prober is only ever used from that thread; each outcome
// comes back through a WorkerChannel, is applied on the window's thread when
// it arrives, and is told by a signal.
#include <QObject>
#include <memory>
#include <string>

#include "app/checkworker.h"
#include "base/settings.h"
#include "online/network.h"
#include "pricing/session.h"
#include "widgets/workerchannel.h"

namespace pricora {

class NetworkCheck : public QObject {
  Q_OBJECT
 public:
  // `prober` and `session` outlive the checks; `program` is the program
  // file, beside which the TLS libraries go.
  NetworkCheck(NetworkProber& prober, const DeploymentSettings& settings, std::string program,
               const Session& session, QObject* parent = nullptr);
  // Stops a check still running and waits for it (a tenth of a second or so).
  ~NetworkCheck() override;

  // The values of the last check: NetworkAvailable, ApiReachable, PublicAddress.
  const NetworkValues& Values() const { return values_; }
  // The first check has not ended yet.
  bool StartingUp() const { return starting_up_; }
  // A check runs on the worker now.
  bool Running() const { return worker_.Busy(); }
  // The first check or Offline Mode's runs or waits: the toggle and Fetch wait.
  bool Checking() const { return starting_up_ || toggle_ != Toggle::kNone; }

  // The first check, within a short limit; FirstEnded when it has ended.
  void StartFirst();
  // Offline Mode was switched: a check on its way (made for the other mode)
  // stops and its outcome is dropped; the network is checked again for the
  // new mode (at once and without a probe in offline mode). ToggleEnded.
  void ModeSwitched();
  // The timer's check; skipped while another runs or waits. TimerApplied
  // when its outcome was taken.
  void Tick();
  // The window closes: whatever runs gives up at once.
  void Stop() { worker_.Stop(); }

 signals:
  // The values changed: the icons are drawn again.
  void ValuesChanged();
  // Whether the checks hold up the toggle and Fetch changed.
  void CheckingChanged();
  void FirstEnded();
  // Offline Mode's check ended: NetworkAvailable is what the status bar says.
  void ToggleEnded();
  void TimerApplied();
  // Any check has ended (its outcome applied or dropped).
  void CheckEnded();

 private:
  // What a check found, handed from the worker to this object's thread.
  struct Outcome {
    enum class Kind { kFirst, kToggle, kTimer };
    Kind kind = Kind::kFirst;
    NetworkValues values;  // the first check's and the toggle's
    TimerCheck timer;      // the timer's
    int mode = 0;          // the timer's: the switches of Offline Mode when it started
  };

  void Apply(const NetworkValues& values);
  // Offline Mode's check, once the worker is free.
  void StartToggle();
  // On this object's thread: a check's outcome has arrived.
  void Arrived(const Outcome& outcome);

  NetworkProber& prober_;
  DeploymentSettings settings_;
  std::string program_;
  const Session& session_;
  NetworkValues values_;
  bool starting_up_ = true;
  // Offline Mode's check: none, waiting for the worker, or running on it.
  enum class Toggle { kNone, kWaiting, kRunning };
  Toggle toggle_ = Toggle::kNone;
  // Counts the switches of Offline Mode: a check started before the latest
  // one is dropped when it arrives.
  int mode_switches_ = 0;
  // Before the worker: a job still running when this object goes pushes into
  // it until the worker has ended, and the outcome is dropped.
  WorkerChannel<Outcome> outcomes_{[this](Outcome outcome) { Arrived(outcome); }};
  // Last: its thread starts once the rest is in place, and ends first.
  CheckWorker worker_;
};

}  // namespace pricora
