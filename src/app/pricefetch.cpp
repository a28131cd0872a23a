#include "app/pricefetch.h"

#include <QEventLoop>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "pricing/catalogue.h"
#include "widgets/workprogress.h"

namespace pricora {

// What the fetch and its worker share. The worker holds it for as long as it
// runs, so the fetch may stop waiting for it (when the window closes) without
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

PriceFetch::PriceFetch(QWidget* window) : QObject(window) {
  progress_ = new WorkProgressDialog(window);
  progress_->setObjectName("FetchProgressDialog");
  progress_->setWindowTitle("Fetch");
  progress_->setWindowModality(Qt::WindowModal);
  progress_->setRange(0, kPriceListCount);
  progress_->setMinimumWidth(360);
  progress_->setAccessibleName("Fetching price lists");
}

PriceFetch::~PriceFetch() = default;

bool PriceFetch::WorkerRunning() const { return job_ && !job_->Ended(); }

void PriceFetch::ShowProgress(int index, const QString& name) {
  const int total = kPriceListCount;
  // Once cancelled, the window says so until the worker has ended.
  if (!progress_->Cancelling()) {
    progress_->setValue(index);
    progress_->setLabelText(QString("Fetching %1 (%2 of %3)").arg(name).arg(index + 1).arg(total));
  }
  emit Progress(index, name);
}

std::optional<PriceListFetchOutcome> PriceFetch::Run(PriceListFetchRequest request) {
  auto job = std::make_shared<FetchJob>(this, [this] {
    if (wait_ != nullptr) wait_->quit();
  });
  request.cancel = &job->cancel;
  // The worker never waits for the window: what it reports is posted.
  request.on_progress = [this, job](int index, const std::string& name) {
    job->Post([this, index, name] { ShowProgress(index, QString::fromStdString(name)); });
  };
  const QMetaObject::Connection on_cancel = connect(
      progress_, &WorkProgressDialog::CancelRequested, this, [job] { job->cancel = true; });
  job_ = job;
  emit RunningChanged();
  progress_->Begin("Fetching price lists");

  // The window keeps painting while it waits.
  QEventLoop wait;
  wait_ = &wait;
  std::thread worker(
      [job, request = std::move(request)] { job->Finish(DownloadPriceLists(request)); });
  if (!job->Ended()) wait.exec();
  wait_ = nullptr;
  const bool gave_up = !job->Ended();
  if (gave_up) {
    // The loop was told to end before the work did: the program is closing.
    // The downloads are given up; they stop at once, and are waited for a
    // second at most. One that still has not ended is left to finish alone.
    job->cancel = true;
    if (!job->WaitEnded(kCloseWait)) {
      job->Abandon();
      worker.detach();
    }
  }
  if (worker.joinable()) worker.join();
  disconnect(on_cancel);
  job_.reset();
  progress_->Finish();
  emit RunningChanged();
  if (gave_up) return std::nullopt;
  return job->TakeOutcome();
}

void PriceFetch::GiveUp() {
  if (!job_) return;
  job_->cancel = true;
  job_->WaitEnded(kCloseWait);
}

}  // namespace pricora
