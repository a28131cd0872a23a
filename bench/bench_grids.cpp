// What a long Dealerdesk price list costs in memory once its page is open: the
// program (dealerdesk_probe) with a 100,000-row list in its data folder against
// the same program with the sample list of five rows, each run a process of
// its own that ends once the page has been opened, computed and painted. The
// difference of their peak memories is set against the size of the list's
// file.
//
// And what the page's grids add to a recalculation: the Dealerdesk page's
// Recalculate (the core's DealerDeskCalculate, then the result grid taking the
// new table) against DealerDeskCalculate alone on the same price table, in
// this process on Qt's offscreen platform.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QSpinBox>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/dealerdesk_list.h"
#include "bench/in_turns.h"
#include "bench/process_probe.h"
#include "bench/ratio_reporter.h"
#include "pages/dealerdeskpage.h"
#include "pricing/dealerdesk.h"
#include "pricing/pricefiles.h"

namespace {

namespace fs = std::filesystem;

fs::path g_probe;
fs::path g_home;
fs::path g_list;
double g_list_kib = 0;

// Every iteration runs both processes, in turns (which one goes first
// alternates), so that a busy spell of the machine weighs on both sides of a
// difference alike. `times_file` is the median over the iteration's pairs of
// (peak with the long list - peak with the sample list) / file size; the min
// and max rows of --benchmark_repetitions give its range.
void BM_DealerDeskPageMemory(benchmark::State& state) {
  std::vector<double> added_kib;
  std::vector<double> times_file;
  std::vector<double> added_cpu_ms;
  bool long_first = true;
  for (auto _ : state) {
    std::optional<pricora::bench::ProbeRun> runs[2];
    for (int k = 0; k < 2; ++k) {
      const bool with_list = (k == 0) == long_first;
      runs[with_list ? 0 : 1] = pricora::bench::RunProbe(
          g_probe, g_home,
          with_list ? std::vector<std::string>{g_list.string()} : std::vector<std::string>{});
    }
    long_first = !long_first;
    if (!runs[0] || !runs[1]) {
      state.SkipWithError("cannot run dealerdesk_probe");
      return;
    }
    const double added = static_cast<double>(runs[0]->peak_kib - runs[1]->peak_kib);
    added_kib.push_back(added);
    times_file.push_back(added / g_list_kib);
    added_cpu_ms.push_back(runs[0]->cpu_ms - runs[1]->cpu_ms);
  }
  if (added_kib.empty()) return;
  state.counters["file_KiB"] = g_list_kib;
  state.counters["added_KiB"] = pricora::bench::Median(added_kib);
  state.counters["times_file"] = pricora::bench::Median(times_file);
  state.counters["added_cpu_ms"] = pricora::bench::Median(added_cpu_ms);
}

BENCHMARK(BM_DealerDeskPageMemory)->Apply(pricora::bench::WholeProcesses);

// Every iteration times the page's recalculation and the core's alone in turn
// (which one goes first alternates) with this thread's CPU clock; `ratio` is
// the median of the pairs' ratios. The paint that the new result leads to is
// timed apart (`paint_ms`): it draws the rows on screen only, whatever the
// length of the list.
void BM_DealerDeskWindowRecalculation(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const pricora::bench::DealerDeskList list = pricora::bench::MakeDealerDeskList(rows);
  pricora::TextGrid prices;
  prices.fixed_cols = 1;
  pricora::LoadPriceTable(prices, list.csv, list.userdata);
  pricora::Session session;
  pricora::DealerDeskPage page(session);
  page.resize(900, 437);
  session.SetPriceTable(prices);
  // The inputs bench_pricing's core is timed with.
  page.clientSpinEdit->setValue(3);
  page.dbSpinEdit->setValue(45);
  page.show();
  page.Recalculate();
  QCoreApplication::processEvents();
  const int clients = page.clientSpinEdit->value();
  const int databases = page.dbSpinEdit->value();
  auto window = [&] {
    std::optional<std::string> error = page.Recalculate();
    benchmark::DoNotOptimize(error);
  };
  auto core = [&] {
    pricora::CalcOutcome out = pricora::DealerDeskCalculate(page.PriceTable(), clients, databases);
    benchmark::DoNotOptimize(out);
  };
  pricora::bench::InTurns turns;
  std::vector<double> paint_ms;
  for (auto _ : state) {
    turns.Time(window, core);
    const double before_paint = pricora::bench::ThreadCpuMs();
    QCoreApplication::processEvents();
    paint_ms.push_back(pricora::bench::ThreadCpuMs() - before_paint);
  }
  if (turns.ratios.empty()) return;
  state.counters["ratio"] = pricora::bench::Median(turns.ratios);
  state.counters["window_ms"] = pricora::bench::Median(turns.measured_ms);
  state.counters["core_ms"] = pricora::bench::Median(turns.baseline_ms);
  state.counters["paint_ms"] = pricora::bench::Median(paint_ms);
}

BENCHMARK(BM_DealerDeskWindowRecalculation)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(pricora::bench::AddRange);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  g_probe = fs::read_symlink("/proc/self/exe").parent_path() / "dealerdesk_probe";
  g_home = fs::temp_directory_path() / ("pricora-bench-" + std::to_string(getpid()));
  fs::create_directories(g_home);
  g_list = g_home / "dealerdesk-100000.csv";
  const std::string csv = pricora::bench::MakeDealerDeskList(100000).csv;
  std::ofstream(g_list, std::ios::binary) << csv;
  g_list_kib = static_cast<double>(csv.size()) / 1024;
  // The file cache warmed for both runs.
  pricora::bench::RunProbe(g_probe, g_home, {g_list.string()});
  pricora::bench::RunProbe(g_probe, g_home);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(g_home);
  return 0;
}
