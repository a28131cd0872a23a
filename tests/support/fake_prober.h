#pragma once
// Test support: network probes answered by the test. An echo to a host takes
// the next of the host's scripted answers in `echoes` (false once they are used
// up); a host without a script answers when it is in `answering`. A GET gives
// its URL's entry of `responses`, else a failed request. Every call is
// recorded, and the whole prober may be used from a worker thread, as the
// window's timer does.
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "online/network.h"

namespace pricora::test_support {

class FakeProber : public NetworkProber {
 public:
  bool Echo(const std::string& host, int timeout_ms) override {
    std::unique_lock lock(mutex_);
    calls_.push_back("echo " + host + " " + std::to_string(timeout_ms));
    released_.wait(lock, [this] { return !held_; });
    auto script = echoes.find(host);
    if (script == echoes.end()) return answering.count(host) > 0;
    if (script->second.empty()) return false;
    const bool answer = script->second.front();
    script->second.pop_front();
    return answer;
  }
  HttpResponse Get(const std::string& url) override {
    std::lock_guard lock(mutex_);
    calls_.push_back("get " + url);
    auto it = responses.find(url);
    return it == responses.end() ? HttpResponse{} : it->second;
  }

  // While held, every echo waits (as an unanswered echo waits for its timeout).
  void Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      held_ = false;
    }
    released_.notify_all();
  }
  // "echo <host> <timeout ms>" and "get <url>", in the order they came.
  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
  }

  // Set before the probes start, or between them.
  std::map<std::string, std::deque<bool>> echoes;
  std::set<std::string> answering;
  std::map<std::string, HttpResponse> responses;

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool held_ = false;
  std::vector<std::string> calls_;
};

}  // namespace pricora::test_support
