#pragma once
// Runs a probe program as a process of its own and reads the kernel's figures
// for it once it has ended: its peak resident memory and its CPU time.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/in_turns.h"

extern char** environ;

namespace pricora::bench {

struct ProbeRun {
  long peak_kib = 0;  // the kernel's peak resident set
  double cpu_ms = 0;  // user and system time of the process
};

// Starts `program` with `args` and the environment `env` ("NAME=value"),
// its output thrown away (its errors too unless `keep_errors`), without
// waiting for it: its process id, or 0 when it could not be started.
inline pid_t SpawnQuiet(const std::string& program, const std::vector<std::string>& args,
                        std::vector<std::string> env, bool keep_errors = false) {
  std::vector<std::string> arg_texts = {program};
  arg_texts.insert(arg_texts.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& text : arg_texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& text : env) envp.push_back(text.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  if (!keep_errors) posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  return failed != 0 ? 0 : pid;
}

// This process's environment, as SpawnQuiet takes it.
inline std::vector<std::string> Environment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  return env;
}

// Where a probe shows its windows: Qt's offscreen platform, or an X server
// (`display`, ":99") through Qt's xcb platform, as on a desktop.
struct ProbeScreen {
  std::string display;  // empty for the offscreen platform
};

// Starts `program` with `args`, HOME pointing at `home` and the platform of
// `screen`, its output thrown away, and waits for it; nothing when it could
// not run or failed.
inline std::optional<ProbeRun> RunProbe(const std::filesystem::path& program,
                                        const std::filesystem::path& home,
                                        const std::vector<std::string>& args = {},
                                        const ProbeScreen& screen = {}) {
  std::vector<std::string> env = {"HOME=" + home.string()};
  if (screen.display.empty()) {
    env.push_back("QT_QPA_PLATFORM=offscreen");
  } else {
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("DISPLAY=" + screen.display);
  }
  for (std::string& entry : Environment()) {
    if (entry.rfind("HOME=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
        entry.rfind("DISPLAY=", 0) != 0) {
      env.push_back(std::move(entry));
    }
  }
  const pid_t pid = SpawnQuiet(program.string(), args, std::move(env));
  if (pid == 0) return std::nullopt;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ProbeRun{usage.ru_maxrss, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

// RunProbe timed by the wall clock as well.
struct TimedRun {
  double wall_ms = 0;
  ProbeRun run;
};

inline std::optional<TimedRun> RunTimedProbe(const std::filesystem::path& program,
                                             const std::filesystem::path& home,
                                             const std::vector<std::string>& args = {},
                                             const ProbeScreen& screen = {}) {
  const auto start = std::chrono::steady_clock::now();
  const std::optional<ProbeRun> run = RunProbe(program, home, args, screen);
  const auto end = std::chrono::steady_clock::now();
  if (!run) return std::nullopt;
  return TimedRun{std::chrono::duration<double, std::milli>(end - start).count(), *run};
}

// Two whole processes run in turn, which one goes first alternating from pair
// to pair, so that a busy spell of the machine weighs on both sides of a ratio
// alike; the ratios of every pair (measured / baseline) are kept.
struct ProcessesInTurns {
  // Runs one pair: `measured` and `baseline` each give a TimedRun or nothing.
  // False when either failed.
  template <class Measured, class Baseline>
  bool Run(Measured&& measured, Baseline&& baseline) {
    std::optional<TimedRun> m, b;
    if (measured_first) {
      m = measured();
      b = baseline();
    } else {
      b = baseline();
      m = measured();
    }
    measured_first = !measured_first;
    if (!m || !b || b->wall_ms <= 0 || b->run.cpu_ms <= 0 || b->run.peak_kib <= 0) return false;
    measured_ms.push_back(m->wall_ms);
    baseline_ms.push_back(b->wall_ms);
    wall.push_back(m->wall_ms / b->wall_ms);
    cpu.push_back(m->run.cpu_ms / b->run.cpu_ms);
    memory.push_back(static_cast<double>(m->run.peak_kib) / static_cast<double>(b->run.peak_kib));
    return true;
  }

  std::vector<double> measured_ms, baseline_ms;  // wall times, one entry a pair
  std::vector<double> wall, cpu, memory;         // ratios, one entry a pair
  bool measured_first = true;
};

}  // namespace pricora::bench
