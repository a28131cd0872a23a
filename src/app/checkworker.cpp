/*
 * Start hands one job at a time, under the mutex, to the thread looping in Run, which executes it
 * unlocked.
 */
#include "app/checkworker.h"

namespace pricora {

CheckWorker::CheckWorker() : thread_([this] { Run(); }) {}

CheckWorker::~CheckWorker() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  // Set after quit_, when Start refuses: any earlier, a new job could clear it.
  stop_ = true;
  wake_.notify_all();
  thread_.join();
}

bool CheckWorker::Start(std::function<Then()> job) {
  {
    std::lock_guard lock(mutex_);
    if (busy_ || quit_) return false;
    busy_ = true;
    stop_ = false;
    job_ = std::move(job);
  }
  wake_.notify_all();
  return true;
}

bool CheckWorker::Busy() const {
  std::lock_guard lock(mutex_);
  return busy_;
}

void CheckWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || job_; });
    if (!job_) return;  // quit with nothing left to do
    std::function<Then()> job = std::move(job_);
    // A moved-from function is not guaranteed to test empty, and the wait relies on that.
    job_ = nullptr;
    lock.unlock();
    Then then = job();
    lock.lock();
    busy_ = false;
    if (then) {
      // Start and Busy lock this mutex, so then() could not call them while it is held.
      lock.unlock();
      then();
      lock.lock();
    }
    if (quit_) return;
  }
}

}  // namespace pricora
