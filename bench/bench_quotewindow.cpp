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
#include "quotes/quotestore.h"
#include "tests/support/quote_fixtures.h"
#include "windows/quoteopendialog.h"

namespace {

using namespace pricora;

constexpr int kQuotes = 10000;
constexpr int kLinesPerQuote = 10;

const char* const kNames[] = {"Abbott",       "Bauer",  "Castillo", "Dubois",  "Eriksson",
                              "Fischer",      "Garcia", "Hansen",   "Ivanova", "Jensen",
                              "Kowalski",     "Larsen", "Moreau",   "Novak",   "Olsen",
                              "Papadopoulos", "Quinn",  "Rossi",    "Schmidt", "Torres",
                              "Ueda",         "Varga",  "Weber",    "Xu",      "Young"};

struct Fixture {
  std::filesystem::path folder;
  std::unique_ptr<QuoteStore> store;

  Fixture() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pricora-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    const std::string database = (folder / kQuotesFileName).string();
    {
      QuoteStore::Opened fill = QuoteStore::Open(database, false);
      if (!fill.store) std::abort();
      for (int i = 0; i < kQuotes; ++i) {
        const std::string customer =
            std::string(kNames[i % 25]) + " " + kNames[(i / 25) % 4] + " Ltd " + std::to_string(i);
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2024 + i % 3, 1 + i % 12, 1 + i % 28);
        Quote quote = test_quotes::Sample(customer, date, kLinesPerQuote);
        if (fill.store->Save(quote)) std::abort();
      }
    }
    store = std::move(QuoteStore::Open(database).store);
    if (!store) std::abort();
  }
  ~Fixture() {
    store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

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
