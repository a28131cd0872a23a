#pragma once
// Two pieces of work timed in pairs with this thread's CPU clock, which one
// goes first alternating from pair to pair. On a busy machine a slow spell
// then weighs on both sides of a ratio alike, where two benchmarks run one
// after the other can meet different loads.
#include <time.h>

#include <algorithm>
#include <vector>

namespace pricora::bench {

template <class T>
T Median(std::vector<T> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

inline double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct InTurns {
  // Times `measured` and `baseline` once each, in this pair's order.
  template <class Measured, class Baseline>
  void Time(Measured&& measured, Baseline&& baseline) {
    const double t0 = ThreadCpuMs();
    measured_first ? measured() : baseline();
    const double t1 = ThreadCpuMs();
    measured_first ? baseline() : measured();
    const double t2 = ThreadCpuMs();
    measured_ms.push_back(measured_first ? t1 - t0 : t2 - t1);
    baseline_ms.push_back(measured_first ? t2 - t1 : t1 - t0);
    if (baseline_ms.back() > 0) ratios.push_back(measured_ms.back() / baseline_ms.back());
    measured_first = !measured_first;
  }

  std::vector<double> measured_ms, baseline_ms, ratios;  // one entry a pair
  bool measured_first = true;
};

}  // namespace pricora::bench
