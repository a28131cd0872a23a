// One start-up of the program as a whole process, for bench_startup to time
// and to measure the peak memory of: the program as main() starts it (sample
// price lists, no network), ended once its window has painted and its price
// lists are loaded (first_paint_probe: once it has painted). HOME must be a
// folder the probe may fill.
#include <QApplication>
#include <cstdlib>

#include "bench/startup_kit.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const char* home = std::getenv("HOME");
  if (home == nullptr) return 2;
  pricora::bench::UseSampleHome(home);
  QApplication app(argc, argv);
#ifdef PRICORA_PROBE_FIRST_PAINT
  // first_paint_probe: ended as soon as the window has painted.
  pricora::bench::Program program(app, false);
#else
  pricora::bench::Program program(app);
#endif
  return program.shown ? 0 : 1;
}
