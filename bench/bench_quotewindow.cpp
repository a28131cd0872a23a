// The Open dialog over a database of years of use (10,000 quotes of 10
// lines): from the command until it has painted, and a keystroke in its
// search box until the list has painted again, each against the store's own
// listing, which no dialog can do without.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/ratio_reporter.h"
#include "pricing/catalogue.h"
#include "store/quotestore.h"
#include "bench/quote_database.h"
#include "windows/quoteopendialog.h"

namespace {

using namespace pricora;

using bench::kQuotes;
using Fixture = bench::QuoteDatabase;

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// Until the window has painted what it shows now.
void Painted(QWidget& window) {
  QApplication::processEvents();
  window.repaint();
}

// "Open": the dialog made, filled with every quote, shown and painted.
void BM_OpenDialogAppears(benchmark::State& state) {
  QuoteStore& store = *Shared().store;
  for (auto _ : state) {
    QuoteOpenDialog dialog(&store);
    dialog.Refill();
    dialog.show();
    Painted(dialog);
    if (dialog.RowCount() != kQuotes) state.SkipWithError("wrong count");
    state.PauseTiming();
    dialog.hide();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

// A keystroke in the search box, the list painted again: a surname's last
// letter typed and taken back by turns (1 % of the quotes either way).
void BM_SearchKeystroke(benchmark::State& state) {
  QuoteStore& store = *Shared().store;
  QuoteOpenDialog dialog(&store);
  dialog.show();
  dialog.Search->setText("kowalsk");
  Painted(dialog);
  bool longer = true;
  for (auto _ : state) {
    dialog.Search->setText(longer ? "kowalski" : "kowalsk");
    Painted(dialog);
    longer = !longer;
  }
}

// The floors: the store's listing alone, all quotes and a search.
void BM_ListingFloor(benchmark::State& state) {
  QuoteStore& store = *Shared().store;
  const char* search = state.range(0) == 0 ? "" : "kowalski";
  for (auto _ : state) {
    QuoteListing listing = store.List(search);
    benchmark::DoNotOptimize(listing);
  }
}

BENCHMARK(BM_OpenDialogAppears)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListingFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  using pricora::bench::Ratio;
  return pricora::bench::RunWithRatios(
      argc, argv,
      {{"Open dialog appears / its listing alone (CPU)", "BM_OpenDialogAppears",
        "BM_ListingFloor/0", "cpu"},
       {"search keystroke painted / its listing alone (CPU)", "BM_SearchKeystroke",
        "BM_ListingFloor/1", "cpu"}});
}
