// The main window's dealings with the network: the network check at start-up,
// on the offline toggle and every 30 seconds, the TLS libraries, and fetching
// the price lists. The probes and downloads themselves live in the core; here
// they are started, kept off the window's thread where they could stall it,
// and their outcome is shown.
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>

#include "app/pricoraunit.h"
#include "base/fields.h"
#include "online/fetch.h"
#include "online/network.h"
#include "online/tls_libraries.h"
#include "pages/dashboardpage.h"
#include "platform/folders.h"
#include "platform/textfile.h"
#include "pricing/catalogue.h"
#include "pricing/pricechanges.h"
#include "widgets/dialogs.h"
#include "widgets/ribbon.h"
#include "widgets/statusbar.h"
#include "windows/pricechangesform.h"

namespace pricora {

void TpricoraForm::CheckNetwork() {
  const NetworkValues values =
      CheckNetworkValues(SpkToolbar1->OfflineModeButton->isChecked(), *prober_,
                         ProbeTargetsFor(settings_), ProcessKeptBody());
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
}

void TpricoraForm::Timer30STimer() {
  // One check at a time: a tick that comes while the last one still waits for
  // its answers is skipped.
  if (timer_check_running_) return;
  if (timer_worker_.joinable()) timer_worker_.join();
  timer_check_running_ = true;
  const bool offline = SpkToolbar1->OfflineModeButton->isChecked();
  const ProbeTargets targets = ProbeTargetsFor(settings_);
  // The probes can take seconds (an echo that is never answered waits 2 s), so
  // they run on a thread of their own; the values change on the window's
  // thread, in one step, when all of them are done.
  timer_worker_ = std::thread([this, offline, targets] {
    const TimerCheck check = RunTimerCheck(offline, *prober_, targets, ProcessKeptBody());
    QMetaObject::invokeMethod(
        this,
        [this, check] {
          NetworkValues values{state_.NetworkAvailable, state_.ApiReachable, state_.PublicAddress};
          const bool redraw = ApplyTimerCheck(check, values);
          state_.NetworkAvailable = values.NetworkAvailable;
          state_.ApiReachable = values.ApiReachable;
          state_.PublicAddress = values.PublicAddress;
          if (redraw) {
            StatusBar1->RedrawPanel(1);
            DescribeNetworkPanel();
          }
          timer_check_running_ = false;
          emit TimerCheckApplied();
        },
        Qt::QueuedConnection);
  });
}

void TpricoraForm::ProvisionMissingTlsLibraries() {
  // Nothing here may stop the start: a library that cannot be fetched stays
  // missing, and HTTPS requests tell the rest.
  try {
    ProvisionTlsLibraries(TlsProvisioningFor(settings_, GetExeDir(program_)));
  } catch (const std::exception&) {
  }
}

void TpricoraForm::BuildFetchProgressDialog() {
  FetchProgressDialog = new QProgressDialog(this);
  FetchProgressDialog->setObjectName("FetchProgressDialog");
  FetchProgressDialog->setWindowTitle("Fetch");
  FetchProgressDialog->setWindowModality(Qt::WindowModal);
  FetchProgressDialog->setRange(0, kPriceListCount);
  FetchProgressDialog->setMinimumDuration(0);
  FetchProgressDialog->setAutoClose(false);
  FetchProgressDialog->setAutoReset(false);
  FetchProgressDialog->setMinimumWidth(360);
  FetchProgressDialog->setAccessibleName("Fetching price lists");
  // A new progress dialog shows itself after a moment on its own; reset()
  // stops that, so it shows only while a fetch runs.
  FetchProgressDialog->reset();
  FetchProgressDialog->hide();
}

void TpricoraForm::ShowFetchProgress(int index, const QString& name) {
  const int total = kPriceListCount;
  FetchProgressDialog->setValue(index);
  FetchProgressDialog->setLabelText(
      QString("Fetching %1 (%2 of %3)").arg(name).arg(index + 1).arg(total));
  emit FetchProgress(index, name);
}

void TpricoraForm::DownloadDataFiles() {
  PriceListFetchRequest request = PriceListFetchRequestFor(
      settings_, SpkToolbar1->OfflineModeButton->isChecked(), state_.NetworkAvailable, DataDir());
  PriceListFetchOutcome outcome;
  if (request.offline_mode || !request.network_available) {
    outcome = DownloadPriceLists(request);  // refused at once, nothing is sent
  } else {
    // The downloads run on a worker behind a modal progress dialog, so the
    // window keeps painting; Cancel stops after the list being fetched.
    std::atomic<bool> cancel{false};
    request.cancel_requested = [&cancel] { return cancel.load(); };
    request.on_progress = [this](int index, const std::string& name) {
      QMetaObject::invokeMethod(
          this, [this, index, name] { ShowFetchProgress(index, QString::fromStdString(name)); },
          Qt::BlockingQueuedConnection);
    };
    const QMetaObject::Connection on_cancel = connect(
        FetchProgressDialog, &QProgressDialog::canceled, this, [&cancel] { cancel = true; });
    FetchProgressDialog->reset();
    FetchProgressDialog->setLabelText("Fetching price lists");
    FetchProgressDialog->setValue(0);
    FetchProgressDialog->show();

    QEventLoop wait;
    std::thread worker([&] {
      outcome = DownloadPriceLists(request);
      QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
    });
    wait.exec();
    worker.join();
    disconnect(on_cancel);
    FetchProgressDialog->hide();
  }

  if (outcome.refusal) {
    UpdateStatus(QString::fromStdString(outcome.refusal->text), outcome.refusal->code);
    return;
  }
  CollectPriceChanges(outcome);
  // A list that did not arrive keeps its copy silently (the dashboard shows
  // its date); one that arrived but could not replace its copy is told.
  std::string failures;
  for (const PriceListFetchFile& file : outcome.files) {
    if (!file.error.empty()) failures += (failures.empty() ? "" : "\n") + file.error;
  }
  if (!failures.empty()) ShowError(failures);
}

void TpricoraForm::CollectPriceChanges(const PriceListFetchOutcome& outcome) {
  std::vector<PriceChange> changes;
  bool compared = false;
  for (const PriceListFetchFile& file : outcome.files) {
    // A list seen for the first time has nothing to be compared with.
    if (!file.replaced || !file.old_text) continue;
    const std::optional<std::string> now = ReadTextFile(file.path);
    if (!now) continue;
    compared = true;
    if (file.index == kDealerDeskList) {
      // The user's own prices come first: they go wrong without the user doing anything.
      const std::vector<std::string> userdata =
          ReadLineList(DataDir() + kUserDataFileName).value_or(std::vector<std::string>{});
      for (PriceChange& w : DealerdeskMarginWarnings(file.name, *file.old_text, *now, userdata)) {
        changes.push_back(std::move(w));
      }
    }
    for (PriceChange& c : ComparePriceList(file.key, file.name, *file.old_text, *now)) {
      changes.push_back(std::move(c));
    }
  }
  // "No price changes" only when a list that arrived could be compared; a
  // first fetch or one where nothing arrived says nothing of the kind.
  if (compared) pending_changes_ = std::move(changes);
}

void TpricoraForm::PresentPriceChanges() {
  std::vector<PriceChange> changes = std::move(*pending_changes_);
  pending_changes_.reset();
  if (changes.empty()) {
    UpdateStatus("No price changes", 1);
    return;
  }
  PriceChangesWindow->ShowChanges(changes);
  DashboardSheet->SetPriceChangesAvailable(true);
  PriceChangesWindow->show();
  PriceChangesWindow->raise();
}

void TpricoraForm::FetchButtonClick() {
  DownloadDataFiles();
  DoLoadPrices();
  UpdateDashboard();
}

void TpricoraForm::OfflineModeButtonClick() {
  const bool offline = SpkToolbar1->OfflineModeButton->isChecked();
  SpkToolbar1->OfflineModeButton->SetImageIndex(offline ? 7 : 8);
  SpkToolbar1->FetchButton->setEnabled(!offline);
  CheckNetwork();
  UpdateStatus(state_.NetworkAvailable ? "True" : "False", 3);
}

}  // namespace pricora
