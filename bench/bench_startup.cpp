// Start-up as the user meets it: a whole process from its start until its
// first window has painted, the program (startup_probe: its windows as main()
// makes them, the sample price lists, no network) against an empty 900 x 600
// Qt window (empty_window_probe), all on Qt's offscreen platform. Each run also
// reports the process's peak memory and its CPU time (the kernel's own
// counts), and the ratios are printed at the end. Two more yardsticks show
// what no change to the windows can remove: the first use of fonts, which any
// window with text pays, and loading the libraries the program links.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratio_reporter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path g_probe_dir;
fs::path g_home;

struct ProbeRun {
  long peak_kib = 0;  // the kernel's peak resident set
  double cpu_ms = 0;  // user and system time of the process
};

// Starts `probe` with HOME pointing at a scratch folder and waits for it;
// nothing when it could not run or failed.
std::optional<ProbeRun> RunProbe(const std::string& probe) {
  const std::string path = (g_probe_dir / probe).string();
  std::vector<std::string> env_texts = {"HOME=" + g_home.string(), "QT_QPA_PLATFORM=offscreen"};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("HOME=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0) {
      env_texts.push_back(entry);
    }
  }
  std::vector<char*> env;
  for (std::string& text : env_texts) env.push_back(text.data());
  env.push_back(nullptr);
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};

  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, path.c_str(), &quiet, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (failed != 0) return std::nullopt;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ProbeRun{usage.ru_maxrss, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

template <class T>
T Median(std::vector<T> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

void Startup(benchmark::State& state, const std::string& probe) {
  std::vector<long> peaks;
  std::vector<double> cpu;
  for (auto _ : state) {
    const std::optional<ProbeRun> run = RunProbe(probe);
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
void BM_EmptyWindowStartup(benchmark::State& state) { Startup(state, "empty_window_probe"); }
void BM_TextWindowStartup(benchmark::State& state) { Startup(state, "text_window_probe"); }
void BM_LibrariesWindowStartup(benchmark::State& state) {
  Startup(state, "libraries_window_probe");
}

BENCHMARK(BM_EmptyWindowStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_TextWindowStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_LibrariesWindowStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_ProgramStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace

int main(int argc, char** argv) {
  g_probe_dir = fs::read_symlink("/proc/self/exe").parent_path();
  g_home = fs::temp_directory_path() / ("pricora-bench-" + std::to_string(getpid()));
  fs::create_directories(g_home);
  // The file cache warmed for every probe.
  for (const char* probe :
       {"startup_probe", "empty_window_probe", "text_window_probe", "libraries_window_probe"}) {
    RunProbe(probe);
  }
  std::vector<pricora::bench::Ratio> ratios;
  const std::pair<const char*, const char*> measured[] = {
      {"program", "BM_ProgramStartup"},
      {"window with text (fonts)", "BM_TextWindowStartup"},
      {"window + program's libraries", "BM_LibrariesWindowStartup"}};
  const std::pair<const char*, const char*> figures[] = {
      {"time", ""}, {"CPU time", "cpu_ms"}, {"peak memory", "peak_KiB"}};
  for (const auto& [figure, counter] : figures) {
    for (const auto& [what, name] : measured) {
      ratios.push_back({std::string(figure) + ": " + what + " / empty 900x600 window", name,
                        "BM_EmptyWindowStartup", counter});
    }
  }
  const int code = pricora::bench::RunWithRatios(argc, argv, std::move(ratios));
  fs::remove_all(g_home);
  return code;
}
