#pragma once
// A console reporter that, once every benchmark has run, prints each one's
// time as a ratio of a baseline measured in the same run: a ratio stays
// meaningful on a machine whose speed differs from the one the figures in
// README.md came from.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pricora::bench {

// For ->Apply(AddRange): "min" and "max" rows beside the mean and median of
// the repetitions, so that a figure's range shows.
inline void AddRange(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("min", [](const std::vector<double>& v) {
     return *std::min_element(v.begin(), v.end());
   })->ComputeStatistics("max", [](const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
  });
}

// For ->Apply(WholeProcesses): a benchmark whose iterations start processes,
// timed in milliseconds of wall time for at least 5 s, with its range.
inline void WholeProcesses(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
  AddRange(b);
}

struct Ratio {
  std::string label;     // what the ratio says, printed in front of it
  std::string measured;  // benchmark names with their arguments ("BM_Stravo/1000")
  std::string baseline;
  // What is compared: "" the real time, "cpu" the CPU time of the benchmark's
  // own thread (steadier on a busy machine), or the name of a user counter.
  std::string counter;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Keep the median when repetitions are asked for, else the only run.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      if (run.run_type != Run::RT_Aggregate && figures_.count(name) != 0) continue;
      std::map<std::string, double>& figures = figures_[name];
      figures[""] = run.GetAdjustedRealTime();
      figures["cpu"] = run.GetAdjustedCPUTime();
      for (const auto& [counter, value] : run.counters) figures[counter] = value;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n");
    for (const Ratio& ratio : ratios_) {
      const double m = Figure(ratio.measured, ratio.counter);
      const double b = Figure(ratio.baseline, ratio.counter);
      if (m <= 0 || b <= 0) continue;
      std::printf("%-56s %6.2f x\n", ratio.label.c_str(), m / b);
    }
    std::fflush(stdout);
  }

 private:
  double Figure(const std::string& name, const std::string& counter) const {
    const auto run = figures_.find(name);
    if (run == figures_.end()) return 0;
    const auto figure = run->second.find(counter);
    return figure == run->second.end() ? 0 : figure->second;
  }

  std::vector<Ratio> ratios_;
  // Real time (key "") and counters of every run, by name.
  std::map<std::string, std::map<std::string, double>> figures_;
};

// Runs the registered benchmarks with the ratio reporter; the usual
// --benchmark_* options apply.
inline int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(std::move(ratios));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace pricora::bench
