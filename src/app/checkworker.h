#pragma once
// The one thread on which the main window runs its network checks (the one
// at start-up, the offline toggle's, the timer's), one at a time, so that the
// window's thread never waits on the network and the prober is only ever
// used from this thread. Qt-free: a job posts its outcome back itself.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace pricora {

class CheckWorker {
 public:
  CheckWorker();
  // Stops the running job (see Stop) and waits for it; the jobs keep to the
  // stop flag, so this takes a tenth of a second or so.
  ~CheckWorker();
  CheckWorker(const CheckWorker&) = delete;
  CheckWorker& operator=(const CheckWorker&) = delete;

  // What a job hands back: called on the worker once it counts as idle again,
  // to post the job's outcome to the window (which may then start the next).
  using Then = std::function<void()>;
  // Runs `job` on the worker when it is idle and returns true; returns false
  // and does nothing while a job runs. The stop flag is cleared for the new job.
  bool Start(std::function<Then()> job);
  // A job is running (from Start until the job has returned).
  bool Busy() const;
  // Asks the running job to end early: its probes give up at once. The job
  // still runs to its end and posts what it found.
  void Stop() { stop_ = true; }
  // The running job's stop flag, for its probes to watch.
  const std::atomic<bool>& StopFlag() const { return stop_; }

 private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::function<Then()> job_;
  bool busy_ = false;
  bool quit_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;  // last: started once the rest is in place
};

}  // namespace pricora
