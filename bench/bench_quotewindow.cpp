// The Open dialog over 100,000 quotes of 10 lines (large_quotes.h), on both
// stores (the first argument: 0 SQLite, 1 PostgreSQL): from the command
// until its first page has painted, and a keystroke in its search box until
// the new first page has painted, each against the store's page alone,
// which no dialog can do without. Wall time: the dialog's work is shared
// between the window's thread and its worker.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <memory>
#include <string>

#include "bench/large_quotes.h"
#include "bench/ratio_reporter.h"
#include "store/quotestore.h"
#include "windows/quoteopendialog.h"

namespace {

using namespace pricora;
using bench::LargeQuotes;
using bench::StoreKind;

StoreKind Kind(const benchmark::State& state) { return static_cast<StoreKind>(state.range(0)); }

// The searches typed: a surname's last letter (4 % of the quotes) and a quote
// number's (11 quotes), typed and taken back by turns.
const char* const kSearches[][2] = {{"kowalsk", "kowalski"}, {"q-2026-424", "q-2026-4242"}};

// The Quote window's own connection stays open, as in the program.
QuoteStore& Window(StoreKind kind) {
  static std::unique_ptr<QuoteStore> windows[2];
  std::unique_ptr<QuoteStore>& store = windows[static_cast<int>(kind)];
  if (!store) store = LargeQuotes::Of(kind).Open();
  return *store;
}

// The dialog's connection, opened as the Quote window has it opened.
QuoteOpenDialog::StoreOpener Opener(StoreKind kind) {
  Window(kind);
  const LargeQuotes& quotes = LargeQuotes::Of(kind);
  return [location = quotes.location(), path = quotes.path()] {
    return OpenQuoteStore(location, path, true);
  };
}

// Until the window has painted what it shows now.
void Painted(QWidget& window) {
  QApplication::processEvents();
  window.repaint();
}

void Shown(benchmark::State& state, QuoteOpenDialog& dialog) {
  dialog.Refill();
  dialog.show();
  if (!dialog.WaitForListing()) state.SkipWithError("no listing within 10 s");
  Painted(dialog);
  if (dialog.RowCount() != QuoteOpenDialog::kPageSize) state.SkipWithError("wrong count");
}

// "Open" the first time: the dialog made, its connection opened, the first
// page read, shown and painted.
void BM_OpenDialogAppears(benchmark::State& state) {
  const QuoteOpenDialog::StoreOpener open = Opener(Kind(state));
  for (auto _ : state) {
    auto dialog = std::make_unique<QuoteOpenDialog>(open);
    Shown(state, *dialog);
    state.PauseTiming();
    dialog.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

// "Open" again: the window keeps its dialog, and the dialog its connection.
void BM_OpenDialogAgain(benchmark::State& state) {
  QuoteOpenDialog dialog(Opener(Kind(state)));
  Shown(state, dialog);
  for (auto _ : state) {
    state.PauseTiming();
    dialog.hide();
    QApplication::processEvents();
    state.ResumeTiming();
    Shown(state, dialog);
  }
}

// A keystroke in the search box, the new first page painted.
void BM_SearchKeystroke(benchmark::State& state) {
  QuoteOpenDialog dialog(Opener(Kind(state)));
  const auto& texts = kSearches[state.range(1)];
  dialog.show();
  dialog.Search->setText(texts[0]);
  dialog.WaitForListing();
  Painted(dialog);
  bool longer = true;
  for (auto _ : state) {
    dialog.Search->setText(texts[longer ? 1 : 0]);
    if (!dialog.WaitForListing()) state.SkipWithError("no listing within 10 s");
    Painted(dialog);
    longer = !longer;
  }
}

// The floor: the store's first page alone, through a connection such as the
// dialog's, on this thread; the searches' longer texts.
void BM_PageFloor(benchmark::State& state) {
  Window(Kind(state));
  const std::unique_ptr<QuoteStore> store = LargeQuotes::Of(Kind(state)).Open(true);
  const std::string search = state.range(1) < 0 ? "" : kSearches[state.range(1)][1];
  for (auto _ : state) {
    QuotePage page = store->ListPage(search, std::nullopt, QuoteOpenDialog::kPageSize);
    benchmark::DoNotOptimize(page);
  }
}

void Timed(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime();
  bench::AddRange(b);
}

BENCHMARK(BM_OpenDialogAppears)->Arg(0)->Arg(1)->Apply(Timed);
BENCHMARK(BM_OpenDialogAgain)->Arg(0)->Arg(1)->Apply(Timed);
BENCHMARK(BM_SearchKeystroke)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Apply(Timed);
BENCHMARK(BM_PageFloor)
    ->Args({0, -1})->Args({0, 0})->Args({0, 1})->Args({1, -1})->Args({1, 0})->Args({1, 1})
    ->Apply(Timed);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  using pricora::bench::Ratio;
  std::vector<Ratio> ratios;
  for (const char* const k : {"0", "1"}) {
    const std::string store = std::string(k) == "0" ? "SQLite" : "PostgreSQL";
    const std::string arg = std::string("/") + k;
    ratios.push_back({store + ": Open, first time / its first page alone",
                      "BM_OpenDialogAppears" + arg, "BM_PageFloor" + arg + "/-1", ""});
    ratios.push_back({store + ": Open again / its first page alone", "BM_OpenDialogAgain" + arg,
                      "BM_PageFloor" + arg + "/-1", ""});
    ratios.push_back({store + ": keystroke, surname / its page alone",
                      "BM_SearchKeystroke" + arg + "/0", "BM_PageFloor" + arg + "/0", ""});
    ratios.push_back({store + ": keystroke, quote number / its page alone",
                      "BM_SearchKeystroke" + arg + "/1", "BM_PageFloor" + arg + "/1", ""});
  }
  return pricora::bench::RunWithRatios(argc, argv, std::move(ratios));
}
