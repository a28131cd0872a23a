// One fetch of the eight price lists over HTTPS on loopback, as a whole
// process (fetch_probe: the program's DownloadPriceLists), against the `curl`
// command line fetching the same eight files from the same demo service in
// one call, and against `curl` followed by `sync` of its eight files (as
// durable as the fetch, which syncs every list before it counts). The
// benchmark starts the demo service itself on a free port of 127.0.0.1 with
// the demo certificate, and stops it at the end.
//
// Every iteration runs the fetch and its yardstick in turn (which one goes
// first alternates), so that a busy spell of the machine weighs on both sides
// alike; `wall_ratio` and `cpu_ratio` are the medians of the pairs' ratios,
// and the min and max rows of --benchmark_repetitions give their range.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/in_turns.h"
#include "bench/process_probe.h"
#include "bench/ratio_reporter.h"

namespace {

namespace fs = std::filesystem;

const char* const kLists[] = {"dealerdesk.csv", "stravo.csv",   "mailshift.csv",  "webnest.csv",
                              "nodefarm.csv",   "bucketry.csv", "supplydesk.csv", "mailcast.csv"};

fs::path g_probe;
fs::path g_home;
std::string g_host;  // 127.0.0.1:PORT of the running service

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

// A port that nothing listens on now.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  socklen_t size = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

bool Listening(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address = Loopback(port);
  const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

// The demo service on 127.0.0.1:`port`, its log in the scratch folder.
pid_t StartService(int port) {
  const std::string log = (g_home / "service.log").string();
  const std::string port_text = std::to_string(port);
  // Its errors stay in sight: a service that cannot start says why.
  const pid_t pid = pricora::bench::SpawnQuiet(
      PRICORA_DEMO_SERVICE,
      {"--cert", PRICORA_DEMO_CERT, "--key", PRICORA_DEMO_KEY, "--data", PRICORA_DEMO_DATA,
       "--port", port_text, "--host", "127.0.0.1", "--log", log},
      pricora::bench::Environment(), true);
  if (pid == 0) return 0;
  for (int i = 0; i < 100 && !Listening(port); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return pid;
}

std::vector<std::string> CurlArgs(const fs::path& folder) {
  std::vector<std::string> args = {"-s", "--fail", "--http1.1", "--cacert", PRICORA_DEMO_CERT};
  for (const char* list : kLists) {
    args.push_back("-o");
    args.push_back((folder / list).string());
    args.push_back("https://" + g_host + "/data/" + list);
  }
  return args;
}

// `sync FILE...` after curl: each file synced, as the fetch syncs its lists.
std::vector<std::string> CurlThenSyncArgs(const fs::path& folder) {
  std::string script = "/usr/bin/curl";
  for (const std::string& arg : CurlArgs(folder)) script += " '" + arg + "'";
  script += " && sync";
  for (const char* list : kLists) script += " '" + (folder / list).string() + "'";
  return {"-c", script};
}

// The fetch against `yardstick` (a program and its arguments), in turns.
void FetchAgainst(benchmark::State& state, const fs::path& yardstick,
                  const std::vector<std::string>& yardstick_args) {
  const fs::path fetched = g_home / "fetched";
  fs::create_directories(fetched);
  const std::vector<std::string> fetch_args = {g_host, PRICORA_DEMO_CERT, fetched.string()};
  pricora::bench::ProcessesInTurns turns;
  for (auto _ : state) {
    if (!turns.Run(
            [&] { return pricora::bench::RunTimedProbe(g_probe, g_home, fetch_args); },
            [&] { return pricora::bench::RunTimedProbe(yardstick, g_home, yardstick_args); })) {
      state.SkipWithError("the fetch or its yardstick failed");
      return;
    }
  }
  if (turns.wall.empty()) return;
  using pricora::bench::Median;
  state.counters["fetch_ms"] = Median(turns.measured_ms);
  state.counters["yardstick_ms"] = Median(turns.baseline_ms);
  state.counters["wall_ratio"] = Median(turns.wall);
  state.counters["cpu_ratio"] = Median(turns.cpu);
}

void BM_FetchAgainstCurl(benchmark::State& state) {
  const fs::path folder = g_home / "curl";
  fs::create_directories(folder);
  FetchAgainst(state, "/usr/bin/curl", CurlArgs(folder));
}

void BM_FetchAgainstCurlThenSync(benchmark::State& state) {
  const fs::path folder = g_home / "curl-sync";
  fs::create_directories(folder);
  FetchAgainst(state, "/bin/sh", CurlThenSyncArgs(folder));
}

BENCHMARK(BM_FetchAgainstCurl)->Apply(pricora::bench::WholeProcesses);
BENCHMARK(BM_FetchAgainstCurlThenSync)->Apply(pricora::bench::WholeProcesses);

}  // namespace

int main(int argc, char** argv) {
  g_probe = fs::read_symlink("/proc/self/exe").parent_path() / "fetch_probe";
  g_home = fs::temp_directory_path() / ("pricora-bench-fetch-" + std::to_string(getpid()));
  fs::create_directories(g_home);
  const int port = FreePort();
  g_host = "127.0.0.1:" + std::to_string(port);
  const pid_t service = port != 0 ? StartService(port) : 0;
  int code = 1;
  if (service == 0 || !Listening(port)) {
    std::fprintf(stderr, "bench_fetch: the demo service did not start on %s\n", g_host.c_str());
  } else {
    code = pricora::bench::RunWithRatios(argc, argv, {});
  }
  if (service != 0) {
    kill(service, SIGTERM);
    waitpid(service, nullptr, 0);
  }
  fs::remove_all(g_home);
  return code;
}
