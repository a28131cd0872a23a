// The main window fetching the price lists: the downloads run on a worker of
// their own behind a progress window, Cancel gives them up at once, and what
// the fetch changed is told when the lists have been loaded again.
#include <QCloseEvent>
#include <QEventLoop>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "app/networkcheck.h"
#include "app/pricoraunit.h"
#include "online/fetch.h"
#include "online/fetchsummary.h"
#include "pages/dashboardpage.h"
#include "platform/folders.h"
#include "platform/textfile.h"
#include "pricing/catalogue.h"
#include "widgets/ribbon.h"
#include "widgets/workprogress.h"
#include "windows/pricechangesform.h"

namespace pricora {

// What the window and a fetch's worker share. The worker holds it for as long
// as it runs, so the window may stop waiting for it (when it closes) without
// leaving the worker anything that dangles.
struct FetchJob {
  // `window` receives what Post sends; `on_end` is posted once the work ended.
  FetchJob(QObject* window, std::function<void()> on_end)
      : window_(window), on_end_(std::move(on_end)) {}

  std::atomic<bool> cancel{false};

  // Runs `call` on the window's thread, unless the window no longer listens.
  void Post(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    if (window_ != nullptr)
      QMetaObject::invokeMethod(window_, std::move(call), Qt::QueuedConnection);
  }
  // On the worker: keeps the outcome and tells the window.
  void Finish(PriceListFetchOutcome outcome) {
    {
      std::lock_guard lock(mutex_);
      outcome_ = std::move(outcome);
      ended_ = true;
    }
    ended_signal_.notify_all();
    Post(on_end_);
  }
  bool Ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
  }
  bool WaitEnded(std::chrono::milliseconds at_most) {
    std::unique_lock lock(mutex_);
    return ended_signal_.wait_for(lock, at_most, [this] { return ended_; });
  }
  // The window stops listening: nothing more is posted to it.
  void Abandon() {
    std::lock_guard lock(mutex_);
    window_ = nullptr;
  }
  PriceListFetchOutcome TakeOutcome() {
    std::lock_guard lock(mutex_);
    return std::move(outcome_);
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable ended_signal_;
  bool ended_ = false;
  PriceListFetchOutcome outcome_;
  QObject* window_;
  std::function<void()> on_end_;
};

namespace {

// How long a closing window waits for a fetch it gives up. The downloads
// stop within a tenth of a second of a cancel, so this is ample.
constexpr std::chrono::milliseconds kCloseWait{1000};

}  // namespace

bool TpricoraForm::FetchWorkerRunning() const { return fetch_job_ && !fetch_job_->Ended(); }

void TpricoraForm::BuildFetchProgressDialog() {
  FetchProgressDialog = new WorkProgressDialog(this);
  FetchProgressDialog->setObjectName("FetchProgressDialog");
  FetchProgressDialog->setWindowTitle("Fetch");
  FetchProgressDialog->setWindowModality(Qt::WindowModal);
  FetchProgressDialog->setRange(0, kPriceListCount);
  FetchProgressDialog->setMinimumWidth(360);
  FetchProgressDialog->setAccessibleName("Fetching price lists");
}

void TpricoraForm::ShowFetchProgress(int index, const QString& name) {
  const int total = kPriceListCount;
  // Once cancelled, the window says so until the worker has ended.
  if (!FetchProgressDialog->Cancelling()) {
    FetchProgressDialog->setValue(index);
    FetchProgressDialog->setLabelText(
        QString("Fetching %1 (%2 of %3)").arg(name).arg(index + 1).arg(total));
  }
  emit FetchProgress(index, name);
}

std::optional<PriceListFetchOutcome> TpricoraForm::RunFetchWorker(PriceListFetchRequest request) {
  auto job = std::make_shared<FetchJob>(this, [this] {
    if (fetch_wait_ != nullptr) fetch_wait_->quit();
  });
  request.cancel = &job->cancel;
  // The worker never waits for the window: what it reports is posted.
  request.on_progress = [this, job](int index, const std::string& name) {
    job->Post([this, index, name] { ShowFetchProgress(index, QString::fromStdString(name)); });
  };
  const QMetaObject::Connection on_cancel =
      connect(FetchProgressDialog, &WorkProgressDialog::CancelRequested, this,
              [job] { job->cancel = true; });
  fetch_job_ = job;
  UpdateOnlineButtons();
  FetchProgressDialog->Begin("Fetching price lists");

  // The window keeps painting while it waits; the progress window is modal,
  // and Fetch is disabled, so no second fetch starts meanwhile.
  QEventLoop wait;
  fetch_wait_ = &wait;
  std::thread worker(
      [job, request = std::move(request)] { job->Finish(DownloadPriceLists(request)); });
  if (!job->Ended()) wait.exec();
  fetch_wait_ = nullptr;
  if (!job->Ended()) {
    // The loop was told to end before the work did: the program is closing.
    // The downloads are given up; they stop at once, and are waited for a
    // second at most. One that still has not ended is left to finish alone.
    closing_ = true;
    job->cancel = true;
    if (!job->WaitEnded(kCloseWait)) {
      job->Abandon();
      worker.detach();
    }
  }
  if (worker.joinable()) worker.join();
  disconnect(on_cancel);
  fetch_job_.reset();
  FetchProgressDialog->Finish();
  UpdateOnlineButtons();
  if (closing_) return std::nullopt;
  return job->TakeOutcome();
}

void TpricoraForm::DownloadDataFiles() {
  // One fetch at a time.
  if (fetch_job_) return;
  PriceListFetchRequest request =
      PriceListFetchRequestFor(settings_, session_.Offline(),
                               network_->Values().NetworkAvailable, DataDir());
  PriceListFetchOutcome outcome;
  if (request.offline_mode || !request.network_available) {
    outcome = DownloadPriceLists(request);  // refused at once, nothing is sent
  } else if (std::optional<PriceListFetchOutcome> done = RunFetchWorker(std::move(request))) {
    outcome = std::move(*done);
  } else {
    return;  // the window closed meanwhile
  }

  if (outcome.refusal) {
    UpdateStatus(QString::fromStdString(outcome.refusal->text), outcome.refusal->code);
    return;
  }
  const std::vector<std::string> userdata =
      ReadLineList(DataDir() + kUserDataFileName).value_or(std::vector<std::string>{});
  std::optional<std::vector<PriceChange>> changes = CollectPriceChanges(outcome, userdata);
  // Every fetch replaces what an earlier one said, so the bar never tells of
  // another fetch than the report does.
  UpdateStatus(QString::fromStdString(FetchStatusText(outcome, changes)), 1);
  if (changes) pending_changes_ = std::move(*changes);
  // A list that did not arrive keeps its copy silently (the dashboard shows
  // its date); one that arrived but did not replace its copy is told.
  const std::string message = FetchClosingMessage(outcome);
  if (!message.empty()) ShowError(message);
}

void TpricoraForm::PresentPriceChanges() {
  std::vector<PriceChange> changes = std::move(*pending_changes_);
  pending_changes_.reset();
  if (changes.empty()) {
    UpdateStatus("No price changes", 1);
    // The report of an earlier fetch is no longer what the last one did.
    if (PriceChangesWindow.Made()) PriceChangesWindow->ShowChanges(changes);
    DashboardSheet->SetPriceChangesAvailable(false);
    return;
  }
  PriceChangesWindow->ShowChanges(changes);
  DashboardSheet->SetPriceChangesAvailable(true);
  PriceChangesWindow->show();
  PriceChangesWindow->raise();
}

void TpricoraForm::FetchButtonClick() {
  // The fetch ends with a reload, which replaces the price table.
  if (!ConfirmDropPriceEdits()) return;
  DownloadDataFiles();
  if (closing_) return;
  DoLoadPrices();
  UpdateDashboard();
}

void TpricoraForm::closeEvent(QCloseEvent* event) {
  // Unsaved price edits and a changed quote are not thrown away without asking.
  if (!MayClose()) {
    event->ignore();
    return;
  }
  SetPricesEdited(false);
  RememberWindow();
  closing_ = true;
  // Whatever runs on the workers is given up now; the check worker is waited
  // for when the window is destroyed.
  network_->Stop();
  if (fetch_job_) {
    fetch_job_->cancel = true;
    fetch_job_->WaitEnded(kCloseWait);
  }
  QMainWindow::closeEvent(event);
}

}  // namespace pricora
