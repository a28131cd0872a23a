// How long the window's thread goes without handling events while the
// network checks run against a price-list service that does not answer: at
// start-up, on a tick of the 30-second timer and on the Offline Mode toggle,
// and how long closing the window takes while a check runs. The service is a
// port on 127.0.0.1 that takes connections and never says a word; the
// reachability host is 127.0.0.1, which answers. Prints one line per phase;
// `--runs N` repeats the whole and gives medians and ranges.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/startup_kit.h"
#include "tests/support/silent_port.h"
#include "widgets/ribbon.h"

namespace {

using pricora::TpricoraForm;

// The longest gap between two turns of the window's event loop: a 1 ms timer
// on the window's thread notes when it gets to run.
class StallMeter {
 public:
  StallMeter() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
  }
  void Start() {
    longest_ = 0;
    clock_.start();
    last_ = 0;
    timer_.start();
  }
  // The longest stall since Start, in milliseconds, the last one included.
  double Stop() {
    timer_.stop();
    longest_ = std::max(longest_, clock_.nsecsElapsed() - last_);
    return static_cast<double>(longest_) / 1e6;
  }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Runs the event loop until `done` holds (60 s at most).
template <typename Done>
void RunUntil(Done done) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
}

// In the order measured.
using Figures = std::vector<std::pair<std::string, double>>;

Figures OneRun(QApplication& app) {
  pricora::test_support::SilentPort service;  // takes connections, never answers
  pricora::DeploymentSettings settings = pricora::CompiledInSettings();
  settings.PriceServiceHost = service.HostPort();
  settings.ReachabilityHost = "127.0.0.1";
  pricora::bench::SilentDialogs dialogs;
  Figures f;
  StallMeter meter;

  // Start-up: building the windows and their first paint, then what follows
  // while the first check runs within its limit.
  QElapsedTimer built;
  built.start();
  auto windows =
      std::make_unique<pricora::ProgramWindows>(settings, pricora::bench::kProgram, &dialogs);
  TpricoraForm& w = windows->main;
  f.emplace_back("start-up: windows built (ms)", Ms(built));
  w.show();
  pricora::bench::WaitShown(w);
  f.emplace_back("start-up: shown and painted (ms)", Ms(built));
  meter.Start();
  RunUntil([&] { return !w.StartingUp(); });
  f.emplace_back("start-up: longest stall after the first paint (ms)", meter.Stop());
  f.emplace_back("start-up: first check and loading done (ms)", Ms(built));

  // The baseline: the window doing nothing for as long as a check takes.
  meter.Start();
  QElapsedTimer idle;
  idle.start();
  RunUntil([&] { return idle.elapsed() >= 20000; });
  f.emplace_back("idle window, 20 s: longest stall (ms)", meter.Stop());

  // A tick of the 30-second timer, until its check has ended.
  QSignalSpy ended(&w, &TpricoraForm::NetworkCheckEnded);
  QElapsedTimer took;
  meter.Start();
  took.start();
  w.Timer30STimer();
  RunUntil([&] { return ended.count() > 0; });
  f.emplace_back("tick: longest stall (ms)", meter.Stop());
  f.emplace_back("tick: check took (ms)", Ms(took));

  // Offline Mode on (nothing to probe), then off, until its check has ended.
  ended.clear();
  meter.Start();
  took.start();
  w.SpkToolbar1->OfflineModeButton->click();
  w.SpkToolbar1->OfflineModeButton->click();
  RunUntil([&] { return ended.count() > 0; });
  f.emplace_back("offline toggle: longest stall (ms)", meter.Stop());
  f.emplace_back("offline toggle: check took (ms)", Ms(took));

  // Closing while a tick's check waits for the silent service.
  w.Timer30STimer();
  QElapsedTimer closing;
  closing.start();
  w.close();
  windows.reset();
  f.emplace_back("close during a check (ms)", Ms(closing));
  app.processEvents();
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int runs = 1;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  }
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("pricora-stall-" + std::to_string(getpid()));
  pricora::bench::UseSampleHome(home);
  QApplication app(argc, argv);
  pricora::SetUpApplication(app, QStringLiteral(PRICORA_DESKTOP_ID), pricora::bench::kProgram);

  std::vector<std::pair<std::string, std::vector<double>>> all;
  for (int r = 0; r < runs; ++r) {
    const Figures figures = OneRun(app);
    for (size_t i = 0; i < figures.size(); ++i) {
      if (all.size() <= i) all.emplace_back(figures[i].first, std::vector<double>{});
      all[i].second.push_back(figures[i].second);
    }
  }
  std::printf("%-52s %10s %10s %10s  %s\n", "measurement", "median", "min", "max", "first run");
  for (auto& [name, values] : all) {
    const double first = values.front();
    std::sort(values.begin(), values.end());
    std::printf("%-52s %10.1f %10.1f %10.1f  %.1f\n", name.c_str(), values[values.size() / 2],
                values.front(), values.back(), first);
  }
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return 0;
}
