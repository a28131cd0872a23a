#include "app/pricefetch.h"

#include <QEventLoop>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "pricing/catalogue.h"
#include "widgets/workerchannel.h"
#include "widgets/workprogress.h"

namespace pricora {

// What the worker tells the window as it goes: list `index` is being
// requested, or the work has ended (its outcome waits in the job).
struct FetchNews {
  bool ended = false;
  int index = 0;
  std::string name;
};

// What the fetch and its worker share. The worker holds it for as long as it
// runs, so the fetch may stop waiting for it (when the window closes) without
// leaving the worker anything that dangles.
struct FetchJob {
  explicit FetchJob(WorkerChannel<FetchNews>::Sender to_window) : news(std::move(to_window)) {}

  std::atomic<bool> cancel{false};
  // To the window, for as long as it waits for this job.
  const WorkerChannel<FetchNews>::Sender news;

  // On the worker: keeps the outcome and tells the window.
  void Finish(PriceListFetchOutcome outcome) {
    {
      std::lock_guard lock(mutex_);
      outcome_ = std::move(outcome);
      ended_ = true;
    }
    ended_signal_.notify_all();
    news.Push({true, 0, {}});
  }
  bool Ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
  }
  bool WaitEnded(std::chrono::milliseconds at_most) {
    std::unique_lock lock(mutex_);
    return ended_signal_.wait_for(lock, at_most, [this] { return ended_; });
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
  // The window keeps painting while it waits.
  QEventLoop wait;
  // Made for this fetch alone and gone when Run returns: a worker left to
  // finish alone after that tells nobody.
  WorkerChannel<FetchNews> news([this, &wait](FetchNews step) {
    if (step.ended) {
      wait.quit();
    } else {
      ShowProgress(step.index, QString::fromStdString(step.name));
    }
  });
  auto job = std::make_shared<FetchJob>(news.MakeSender());
  request.cancel = &job->cancel;
  // The worker never waits for the window: what it reports is queued.
  request.on_progress = [job](int index, const std::string& name) {
    job->news.Push({false, index, name});
  };
  const QMetaObject::Connection on_cancel = connect(
      progress_, &WorkProgressDialog::CancelRequested, this, [job] { job->cancel = true; });
  job_ = job;
  emit RunningChanged();
  progress_->Begin("Fetching price lists");

  std::thread worker(
      [job, request = std::move(request)] { job->Finish(DownloadPriceLists(request)); });
  if (!job->Ended()) wait.exec();
  const bool gave_up = !job->Ended();
  if (gave_up) {
    // The loop was told to end before the work did: the program is closing.
    // The downloads are given up; they stop at once, and are waited for a
    // second at most. One that still has not ended is left to finish alone.
    job->cancel = true;
    if (!job->WaitEnded(kCloseWait)) worker.detach();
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
