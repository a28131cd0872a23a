// Start-up as the user meets it: a whole process from its start until its
// first window has painted, the program (startup_probe: its windows as main()
// makes them, the sample price lists, no network) against an empty 900 x 600
// Qt window (empty_window_probe), all on Qt's offscreen platform. Each run also
// reports the process's peak memory and its CPU time (the kernel's own
// counts), and the ratios are printed at the end. Three more yardsticks show
// what no change to the windows can remove: the first use of fonts, which any
// window with text pays, loading the libraries the program links, and the
// program's first screen made of plain Qt widgets (first_screen_probe), which
// any window showing the same controls pays. The program's first paint and the
// plain-Qt first screen are also measured on X (Qt's xcb platform on a private
// Xvfb server), where the desktop asks for the window icon at every size and
// fonts and windows go through the server, which the offscreen platform skips.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/process_probe.h"
#include "bench/ratio_reporter.h"
#include "bench/x_server.h"

namespace {

namespace fs = std::filesystem;

fs::path g_probe_dir;
fs::path g_home;
pricora::bench::XServer g_x;
bool g_x_running = false;

using pricora::bench::Median;
using pricora::bench::ProbeRun;

std::optional<ProbeRun> RunProbe(const std::string& probe,
                                 const pricora::bench::ProbeScreen& screen = {}) {
  return pricora::bench::RunProbe(g_probe_dir / probe, g_home, {}, screen);
}

// The X server's screen, or false (with the benchmark skipped) when there is
// no server.
bool OnX(benchmark::State& state, pricora::bench::ProbeScreen& screen) {
  if (!g_x_running) {
    state.SkipWithError(("no X server: " + g_x.Error()).c_str());
    return false;
  }
  screen.display = g_x.Display();
  return true;
}

void Startup(benchmark::State& state, const std::string& probe,
             const pricora::bench::ProbeScreen& screen = {}) {
  std::vector<long> peaks;
  std::vector<double> cpu;
  for (auto _ : state) {
    const std::optional<ProbeRun> run = RunProbe(probe, screen);
    if (!run) {
      state.SkipWithError(("cannot run " + probe).c_str());
      break;
    }
    peaks.push_back(run->peak_kib);
    cpu.push_back(run->cpu_ms);
  }
  if (peaks.empty()) return;
  state.counters["peak_KiB"] = static_cast<double>(Median(peaks));
  state.counters["cpu_ms"] = Median(cpu);
}

void BM_ProgramStartup(benchmark::State& state) { Startup(state, "startup_probe"); }
void BM_ProgramFirstPaint(benchmark::State& state) { Startup(state, "first_paint_probe"); }
void BM_EmptyWindowStartup(benchmark::State& state) { Startup(state, "empty_window_probe"); }
void BM_TextWindowStartup(benchmark::State& state) { Startup(state, "text_window_probe"); }
void BM_LibrariesWindowStartup(benchmark::State& state) {
  Startup(state, "libraries_window_probe");
}
void BM_FirstScreenStartup(benchmark::State& state) { Startup(state, "first_screen_probe"); }
void BM_ProgramFirstPaintOnX(benchmark::State& state) {
  pricora::bench::ProbeScreen screen;
  if (OnX(state, screen)) Startup(state, "first_paint_probe", screen);
}
void BM_FirstScreenStartupOnX(benchmark::State& state) {
  pricora::bench::ProbeScreen screen;
  if (OnX(state, screen)) Startup(state, "first_screen_probe", screen);
}

// `measured` and `baseline` run in turn: the medians of the pairs' ratios
// (wall time, CPU time, peak memory) as counters, and the min and max rows of
// --benchmark_repetitions their range. The figures to quote on a shared
// machine.
void InTurns(benchmark::State& state, const std::string& measured, const std::string& baseline,
             const pricora::bench::ProbeScreen& screen = {}) {
  pricora::bench::ProcessesInTurns turns;
  auto run = [&](const std::string& probe) {
    return pricora::bench::RunTimedProbe(g_probe_dir / probe, g_home, {}, screen);
  };
  for (auto _ : state) {
    if (!turns.Run([&] { return run(measured); }, [&] { return run(baseline); })) {
      state.SkipWithError(("cannot run " + measured + " or " + baseline).c_str());
      return;
    }
  }
  if (turns.wall.empty()) return;
  state.counters["wall_ratio"] = Median(turns.wall);
  state.counters["cpu_ratio"] = Median(turns.cpu);
  state.counters["memory_ratio"] = Median(turns.memory);
}

void BM_FirstPaintVsEmptyWindow(benchmark::State& state) {
  InTurns(state, "first_paint_probe", "empty_window_probe");
}
void BM_FirstPaintVsTextWindow(benchmark::State& state) {
  InTurns(state, "first_paint_probe", "text_window_probe");
}
void BM_FirstPaintVsFirstScreen(benchmark::State& state) {
  InTurns(state, "first_paint_probe", "first_screen_probe");
}
void BM_FirstScreenVsEmptyWindow(benchmark::State& state) {
  InTurns(state, "first_screen_probe", "empty_window_probe");
}
void BM_FirstPaintVsFirstScreenOnX(benchmark::State& state) {
  pricora::bench::ProbeScreen screen;
  if (OnX(state, screen)) InTurns(state, "first_paint_probe", "first_screen_probe", screen);
}

BENCHMARK(BM_EmptyWindowStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_TextWindowStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_LibrariesWindowStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_FirstScreenStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_ProgramStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_ProgramFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_FirstScreenStartupOnX)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_ProgramFirstPaintOnX)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

BENCHMARK(BM_FirstPaintVsEmptyWindow)->Apply(pricora::bench::WholeProcesses);
BENCHMARK(BM_FirstPaintVsTextWindow)->Apply(pricora::bench::WholeProcesses);
BENCHMARK(BM_FirstPaintVsFirstScreen)->Apply(pricora::bench::WholeProcesses);
BENCHMARK(BM_FirstScreenVsEmptyWindow)->Apply(pricora::bench::WholeProcesses);
BENCHMARK(BM_FirstPaintVsFirstScreenOnX)->Apply(pricora::bench::WholeProcesses);

}  // namespace

int main(int argc, char** argv) {
  g_probe_dir = fs::read_symlink("/proc/self/exe").parent_path();
  g_home = fs::temp_directory_path() / ("pricora-bench-" + std::to_string(getpid()));
  fs::create_directories(g_home);
  // The file cache warmed for every probe.
  for (const char* probe : {"startup_probe", "first_paint_probe", "empty_window_probe",
                            "text_window_probe", "libraries_window_probe", "first_screen_probe"}) {
    RunProbe(probe);
  }
  g_x_running = g_x.Start();
  if (g_x_running) {
    for (const char* probe : {"first_paint_probe", "first_screen_probe"}) {
      RunProbe(probe, {g_x.Display()});
    }
  }
  std::vector<pricora::bench::Ratio> ratios;
  const std::pair<const char*, const char*> measured[] = {
      {"program", "BM_ProgramStartup"},
      {"program to its first paint", "BM_ProgramFirstPaint"},
      {"window with text (fonts)", "BM_TextWindowStartup"},
      {"window + program's libraries", "BM_LibrariesWindowStartup"},
      {"first screen in plain Qt", "BM_FirstScreenStartup"}};
  const std::pair<const char*, const char*> figures[] = {
      {"time", ""}, {"CPU time", "cpu_ms"}, {"peak memory", "peak_KiB"}};
  for (const auto& [figure, counter] : figures) {
    for (const auto& [what, name] : measured) {
      ratios.push_back({std::string(figure) + ": " + what + " / empty 900x600 window", name,
                        "BM_EmptyWindowStartup", counter});
    }
    // The program against the floor under it, and the memory against the
    // window with text, which the memory target is set against.
    ratios.push_back(
        {std::string(figure) + ": program to its first paint / first screen in plain Qt",
         "BM_ProgramFirstPaint", "BM_FirstScreenStartup", counter});
    ratios.push_back(
        {std::string(figure) + ": on X, program to its first paint / first screen in plain Qt",
         "BM_ProgramFirstPaintOnX", "BM_FirstScreenStartupOnX", counter});
  }
  for (const auto& [what, name] : {std::pair{"program", "BM_ProgramStartup"},
                                   {"program to its first paint", "BM_ProgramFirstPaint"},
                                   {"first screen in plain Qt", "BM_FirstScreenStartup"}}) {
    ratios.push_back({std::string("peak memory: ") + what + " / window with text", name,
                      "BM_TextWindowStartup", "peak_KiB"});
  }
  const int code = pricora::bench::RunWithRatios(argc, argv, std::move(ratios));
  g_x.Stop();
  fs::remove_all(g_home);
  return code;
}
