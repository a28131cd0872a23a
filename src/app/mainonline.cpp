// The main window's network checks: the first one at start-up, the offline
// toggle's and the 30-second timer's. All of them run one after the other on
// the window's one network-check worker, so the window never waits on the
// network and the prober is only ever used from that thread; each outcome is
// applied here, on the window's thread, when it arrives.
#include <QTimer>
#include <chrono>

#include "app/checkworker.h"
#include "app/pricoraunit.h"
#include "online/network.h"
#include "online/tls_libraries.h"
#include "platform/folders.h"
#include "widgets/ribbon.h"
#include "widgets/statusbar.h"

namespace pricora {

namespace {

// The first check holds up the loading of the price lists (and its question
// on a first start), so it gets a short overall limit: a service that does not
// answer counts as unreachable after this.
constexpr std::chrono::seconds kFirstCheckLimit{4};

// What the status bar says while the first check runs.
const QString kCheckingMessage = QStringLiteral("Checking the network\u2026");

}  // namespace

bool TpricoraForm::NetworkCheckRunning() const { return check_worker_->Busy(); }

void TpricoraForm::ApplyNetworkValues(const NetworkValues& values) {
  state_.NetworkAvailable = values.NetworkAvailable;
  state_.ApiReachable = values.ApiReachable;
  state_.PublicAddress = values.PublicAddress;
  StatusBar1->RedrawPanel(1);
  DescribeNetworkPanel();
}

void TpricoraForm::DescribeNetworkPanel() {
  QString state = "Offline";
  if (state_.NetworkAvailable) state = state_.ApiReachable ? "Online, service reachable" : "Online";
  StatusBar1->SetPanelAccessibleText(1, state, "Network");
  // The two icons in words for the mouse as well.
  StatusBar1->PanelAt(1).tooltip =
      !state_.NetworkAvailable ? "Network: offline. Price-list service: not reachable"
      : state_.ApiReachable    ? "Network: online. Price-list service: reachable"
                               : "Network: online. Price-list service: not answering";
}

void TpricoraForm::UpdateOnlineButtons() {
  const bool checking = starting_up_ || toggle_check_ != ToggleCheck::kNone;
  const bool offline = session_.Offline();
  SpkToolbar1->OfflineModeButton->setEnabled(!checking);
  SpkToolbar1->FetchButton->setEnabled(!checking && !offline && fetch_job_ == nullptr);
}

void TpricoraForm::StartFirstNetworkCheck() {
  starting_up_ = true;
  UpdateStatus(kCheckingMessage, 0);
  UpdateOnlineButtons();
  const ProbeTargets targets = ProbeTargetsFor(settings_);
  TlsProvisioning tls = TlsProvisioningFor(settings_, GetExeDir(program_));
  // The job never reaches for check_worker_ itself: the window may be
  // tearing it down while the job still runs.
  const std::atomic<bool>* stop = &check_worker_->StopFlag();
  check_worker_->Start([this, stop, targets, tls]() mutable -> CheckWorker::Then {
    prober_->SetLimit({std::chrono::steady_clock::now() + kFirstCheckLimit, stop});
    // Offline mode is always off at start, so this check always probes.
    const NetworkValues values = CheckNetworkValues(false, *prober_, targets, ProcessKeptBody());
    prober_->SetLimit({std::chrono::steady_clock::time_point::max(), stop});
    // Provisioning needs the network, so it follows the check, off the
    // window's thread like it. Nothing here may stop the start: a library
    // that cannot be fetched stays missing, and HTTPS requests tell the rest.
    if (values.NetworkAvailable && !*stop) {
      tls.http.cancel = stop;
      ProvisionTlsLibraries(tls);
    }
    return [this, values] {
      QMetaObject::invokeMethod(
          this,
          [this, values] {
            ApplyNetworkValues(values);
            if (status_ == StatusMessage{kCheckingMessage.toStdString(), 0}) ClearStatus();
            starting_up_ = false;
            UpdateOnlineButtons();
            emit NetworkCheckEnded();
            FinishStartUp();
            emit StartUpFinished();
          },
          Qt::QueuedConnection);
    };
  });
}

void TpricoraForm::CheckNetwork() {
  if (session_.Offline()) {
    // Nothing is probed in offline mode (the prober is not even asked), so
    // the values change at once.
    ApplyNetworkValues(
        CheckNetworkValues(true, *prober_, ProbeTargetsFor(settings_), ProcessKeptBody()));
    UpdateStatus(state_.NetworkAvailable ? "True" : "False", 3);
    return;
  }
  toggle_check_ = ToggleCheck::kWaiting;
  UpdateOnlineButtons();
  StartToggleCheck();
}

void TpricoraForm::StartToggleCheck() {
  // A check still on its way is left to end first; its outcome is dropped
  // (the mode changed), and this one starts when it has arrived.
  if (toggle_check_ != ToggleCheck::kWaiting || starting_up_) return;
  const ProbeTargets targets = ProbeTargetsFor(settings_);
  const std::atomic<bool>* stop = &check_worker_->StopFlag();
  const bool started = check_worker_->Start([this, stop, targets]() -> CheckWorker::Then {
    prober_->SetLimit({std::chrono::steady_clock::time_point::max(), stop});
    const NetworkValues values = CheckNetworkValues(false, *prober_, targets, ProcessKeptBody());
    return [this, values] {
      QMetaObject::invokeMethod(
          this,
          [this, values] {
            toggle_check_ = ToggleCheck::kNone;
            // Offline Mode was disabled meanwhile, so the mode is the one it
            // was started for.
            ApplyNetworkValues(values);
            UpdateStatus(state_.NetworkAvailable ? "True" : "False", 3);
            UpdateOnlineButtons();
            emit NetworkCheckEnded();
          },
          Qt::QueuedConnection);
    };
  });
  if (started) toggle_check_ = ToggleCheck::kRunning;
}

void TpricoraForm::Timer30STimer() {
  // One check at a time: a tick that comes while another check runs or waits
  // for its turn is skipped.
  if (starting_up_ || toggle_check_ != ToggleCheck::kNone || check_worker_->Busy()) return;
  const bool offline = session_.Offline();
  const int mode = mode_switches_;
  const ProbeTargets targets = ProbeTargetsFor(settings_);
  const std::atomic<bool>* stop = &check_worker_->StopFlag();
  check_worker_->Start([this, stop, offline, mode, targets]() -> CheckWorker::Then {
    prober_->SetLimit({std::chrono::steady_clock::time_point::max(), stop});
    const TimerCheck check = RunTimerCheck(offline, *prober_, targets, ProcessKeptBody());
    return [this, mode, check] {
      QMetaObject::invokeMethod(
          this,
          [this, mode, check] {
            // A check made before Offline Mode was switched (and stopped
            // then) would show the network as it was before: it is dropped.
            if (mode == mode_switches_) {
              NetworkValues values{state_.NetworkAvailable, state_.ApiReachable,
                                   state_.PublicAddress};
              const bool redraw = ApplyTimerCheck(check, values);
              state_.NetworkAvailable = values.NetworkAvailable;
              state_.ApiReachable = values.ApiReachable;
              state_.PublicAddress = values.PublicAddress;
              if (redraw) {
                StatusBar1->RedrawPanel(1);
                DescribeNetworkPanel();
              }
              emit TimerCheckApplied();
            }
            emit NetworkCheckEnded();
            StartToggleCheck();
          },
          Qt::QueuedConnection);
    };
  });
}

void TpricoraForm::OfflineModeButtonClick() {
  const bool offline = SpkToolbar1->OfflineModeButton->isChecked();
  session_.SetOffline(offline);
  SpkToolbar1->OfflineModeButton->SetImageIndex(offline ? 7 : 8);
  ++mode_switches_;
  // A check on its way was made for the other mode: it stops probing now,
  // and its outcome is dropped when it arrives.
  if (check_worker_->Busy()) check_worker_->Stop();
  UpdateOnlineButtons();
  CheckNetwork();
}

}  // namespace pricora
