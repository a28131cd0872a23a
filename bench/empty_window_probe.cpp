// The yardsticks of bench_startup: a process that shows an empty 900 x 600 Qt
// window and ends once it has painted. Built three times: as it is (the
// baseline), with a line of text in the window (what the first use of fonts
// costs any window that shows text), and linked with every library the
// program links (what loading them costs before any window of the program).
#include <QApplication>
#include <QWidget>
#include <cstdlib>
#ifdef PRICORA_PROBE_TEXT
#include <QLabel>
#endif

#include "bench/wait_shown.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QWidget window;
  window.resize(900, 600);
#ifdef PRICORA_PROBE_TEXT
  auto* label = new QLabel("Zorvane Reseller Calculator", &window);
  label->move(10, 10);
#endif
  window.show();
  return pricora::bench::WaitShown(window) ? 0 : 1;
}
