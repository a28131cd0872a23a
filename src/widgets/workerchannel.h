#pragma once
// How a worker thread hands its results to a window: values pushed on any
// thread queue up behind a mutex of ours and are delivered, in the order they
// were pushed, on the thread that made the channel (the window's), from its
// event loop. Qt carries only a wake-up with nothing in it; the values
// themselves cross through our own lock, where ThreadSanitizer sees the
// hand-over, so a value still written after it was pushed shows as a race.
//
// The channel belongs to its receiver and goes with it: pushes after that are
// dropped, and nothing queued is delivered once it is gone. A worker that may
// outlive the receiver keeps a Sender rather than a pointer to the channel.
#include <QObject>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace pricora {

// Ends a worker thread that shares `mutex`, `wake` and `ended` with it:
// `stop` runs under the mutex to tell it to stop, then the thread is joined
// when it ends within half a second, else left to end on its own. A worker
// ended so holds everything it uses (its state in a shared pointer), since a
// statement a server is still running may keep it past its owner.
template <typename Stop>
void EndWorker(std::mutex& mutex, std::condition_variable& wake, const bool& ended,
               std::thread& thread, Stop&& stop) {
  {
    std::lock_guard lock(mutex);
    stop();
  }
  wake.notify_all();
  std::unique_lock lock(mutex);
  if (wake.wait_for(lock, std::chrono::milliseconds(500), [&] { return ended; })) {
    lock.unlock();
    thread.join();
  } else {
    thread.detach();
  }
}

// The part that needs Qt's meta-object system, which a class template cannot
// have: one object on the receiving thread that Qt wakes.
class ChannelWaker : public QObject {
  Q_OBJECT
 public:
  explicit ChannelWaker(std::function<void()> drain) : drain_(std::move(drain)) {}
  // Any thread: asks for one call of the drain on this object's thread. The
  // caller makes sure this object outlives the call (the channel's lock).
  void Wake();

 private:
  Q_INVOKABLE void Drain() { drain_(); }
  std::function<void()> drain_;
};

template <class T>
class WorkerChannel {
  // What the channel and its senders share; guarded by `mutex` but for
  // `delivering`.
  struct State {
    std::mutex mutex;
    std::deque<T> values;
    // Null once the receiver has gone: then nothing is queued any more.
    ChannelWaker* waker = nullptr;
    // A wake-up is on its way and has not started: a push need not send one.
    bool wake_sent = false;
    // Deliveries under way on the receiving thread (a delivery may run an
    // event loop of its own, and a nested one then delivers the next value).
    // Touched on that thread only.
    int delivering = 0;
  };

 public:
  // The sending end for a worker: copies freely, and stays safe to push into
  // after the channel has gone (the value is then dropped).
  class Sender {
   public:
    Sender() = default;
    // Queues `value` for the receiver; false (and dropped) when it has gone.
    bool Push(T value) const { return state_ && WorkerChannel::Push(*state_, std::move(value)); }

   private:
    friend class WorkerChannel;
    explicit Sender(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
  };

  // `receive` is called with each value on the thread that makes the channel,
  // which must run an event loop.
  explicit WorkerChannel(std::function<void(T)> receive) : state_(std::make_shared<State>()) {
    // The waker holds the receiving end and the state: a delivery may end the
    // channel, and the waker (with `receive`, which is still running) then
    // outlives it until the delivery has returned. The drain takes no copy
    // of the state's shared pointer either: a count that a worker's sender
    // also changes would order the worker's writes before the delivery in
    // ThreadSanitizer's eyes, and hide a race on the values.
    state_->waker = new ChannelWaker(
        [state = state_, receive = std::move(receive)] { Drain(*state, receive); });
  }

  // Drops what is still queued; later pushes are dropped as well.
  ~WorkerChannel() {
    ChannelWaker* waker;
    {
      std::lock_guard lock(state_->mutex);
      waker = state_->waker;
      state_->waker = nullptr;
      state_->values.clear();
    }
    if (state_->delivering > 0) {
      waker->deleteLater();
    } else {
      delete waker;
    }
  }
  WorkerChannel(const WorkerChannel&) = delete;
  WorkerChannel& operator=(const WorkerChannel&) = delete;

  // Any thread, for as long as the channel exists; see Sender::Push.
  bool Push(T value) const { return Push(*state_, std::move(value)); }
  Sender MakeSender() const { return Sender(state_); }

 private:
  static bool Push(State& state, T value) {
    std::lock_guard lock(state.mutex);
    if (state.waker == nullptr) return false;
    state.values.push_back(std::move(value));
    if (!state.wake_sent) {
      state.wake_sent = true;
      // Under the lock: the receiver cannot delete the waker meanwhile.
      state.waker->Wake();
    }
    return true;
  }

  // On the receiving thread, woken by a push: delivers what is queued, one
  // value at a time, until the queue is empty or the channel has gone.
  static void Drain(State& state, const std::function<void(T)>& receive) {
    {
      std::lock_guard lock(state.mutex);
      state.wake_sent = false;
    }
    for (;;) {
      std::optional<T> value;
      {
        std::lock_guard lock(state.mutex);
        if (state.waker == nullptr || state.values.empty()) return;
        value.emplace(std::move(state.values.front()));
        state.values.pop_front();
        // A delivery that runs an event loop (a modal question) must not
        // hold up the values behind it: the nested loop takes them on.
        if (!state.values.empty() && !state.wake_sent) {
          state.wake_sent = true;
          state.waker->Wake();
        }
      }
      ++state.delivering;
      receive(std::move(*value));
      --state.delivering;
    }
  }

  std::shared_ptr<State> state_;
};

}  // namespace pricora
