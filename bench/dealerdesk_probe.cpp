// One run of the program with the Dealerdesk price list given as its argument
// (none: the sample list) in its data folder, ended once the Dealerdesk page
// has been opened, its result table computed and the page painted. HOME must
// be a folder the probe may fill. bench_grids measures its peak memory.
#include <QApplication>
#include <QTabWidget>
#include <cstdlib>
#include <filesystem>

#include "bench/startup_kit.h"
#include "widgets/mnemonic.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const char* home = std::getenv("HOME");
  if (home == nullptr) return 2;
  pricora::bench::UseSampleHome(home);
  if (argc > 1) {
    fs::copy_file(argv[1], fs::path(home) / "Documents/Zorvane/pricora/Data/dealerdesk.csv",
                  fs::copy_options::overwrite_existing);
  }
  QApplication app(argc, argv);
  pricora::bench::Program program(app);
  if (!program.shown) return 1;
  // As the user opens it: the tab change recalculates the page.
  QTabWidget* pages = program.windows->main.PageControl1;
  pages->setCurrentIndex(1);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  // The tab's caption carries its Alt key mark ("Dea&lerdesk").
  return pricora::StripMnemonic(pages->tabText(pages->currentIndex())) == "Dealerdesk" ? 0 : 1;
}
