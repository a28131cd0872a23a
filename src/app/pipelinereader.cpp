/*
 * Turns the quote store's rows into the Dashboard's pipeline figures on a worker thread, and maps
 * outcomes and figures to what the page and the quote list expect. A request goes from Read into a
 * single slot under a mutex; the worker takes it out, reads the store and sends the outcome back
 * through the channel, stamped with the request's number. Slot and flags live in a block that
 * reader and worker both own, so the worker can outlast the reader.
 */
#include "app/pipelinereader.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "quotes/quote.h"
#include "store/storelocation.h"

namespace pricora {

namespace {

PipelineOutcome Failed(std::string error) {
  PipelineOutcome outcome;
  outcome.kind = PipelineOutcome::kFailed;
  outcome.error = std::move(error);
  return outcome;
}

PipelineOutcome NoQuotes() {
  PipelineOutcome outcome;
  outcome.kind = PipelineOutcome::kNoQuotes;
  return outcome;
}

// With an error code passed in, exists() does not throw; a path that cannot be examined counts as
// absent.
bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(path, error);
}

std::vector<PipelineBlock::Amounts> AmountsOf(const std::vector<CurrencyNet>& nets) {
  std::vector<PipelineBlock::Amounts> amounts;
  for (const CurrencyNet& net : nets) {
    amounts.push_back({net.currency, MoneyText(net.monthly), MoneyText(net.yearly)});
  }
  return amounts;
}

}  // namespace

PipelineOutcome ReadPipeline(const PipelineSource& source) {
  std::string why;
  const std::optional<StoreLocation> location = ParseStoreLocation(source.store_setting, &why);
  if (!location) return Failed("Cannot open the quote store of the settings: " + why + ".");
  // The quotes database is made by the first save, not by a look at it.
  if (!location->shared && !FileExists(source.database_path)) return NoQuotes();
  QuoteStore::Opened opened = OpenQuoteStore(*location, source.database_path, true);
  if (!opened.store) {
    // The file may have gone since the check above, which still means no quotes rather than a
    // failure.
    if (!location->shared && !FileExists(source.database_path)) return NoQuotes();
    return Failed(opened.error);
  }
  std::vector<PipelineRow> rows;
  if (StoreResult error = opened.store->PipelineRows(source.today, rows)) {
    return Failed(error->message);
  }
  if (rows.empty()) {
    // Nothing open or decided lately is not the same as nothing saved.
    QuoteListing any = opened.store->List("", 1);
    if (any.error) return Failed(any.error->message);
    if (any.quotes.empty()) return NoQuotes();
  }
  // Also reached without rows when older quotes exist: the kind stays kFigures, worked out from an
  // empty list.
  PipelineOutcome outcome;
  outcome.figures = ComputePipeline(rows, source.today);
  return outcome;
}

PipelineBlock BlockOf(const PipelineFigures& figures) {
  PipelineBlock block;
  block.open = figures.open;
  block.open_net = AmountsOf(figures.open_net);
  block.expiring = figures.expiring;
  block.accepted = figures.accepted_30;
  block.accepted_net = AmountsOf(figures.accepted_net);
  block.won = figures.accepted_90;
  // With 6 accepted, 3 declined and 1 expired, the block gets 6 won of 10 decided.
  block.decided = figures.accepted_90 + figures.declined_90 + figures.expired_90;
  return block;
}

void ShowPipelineOutcome(DashboardPage& page, const PipelineOutcome& outcome) {
  switch (outcome.kind) {
    case PipelineOutcome::kFigures:
      page.ShowPipeline(BlockOf(outcome.figures));
      break;
    case PipelineOutcome::kNoQuotes:
      page.ShowNoQuotesYet();
      break;
    case PipelineOutcome::kFailed:
      page.ShowPipelineFailure(outcome.error);
      break;
  }
}

QuoteFilter FilterOf(DashboardPage::PipelineFigure figure) {
  switch (figure) {
    case DashboardPage::PipelineFigure::kOpen:
      return QuoteFilter::kOpen;
    case DashboardPage::PipelineFigure::kExpiring:
      return QuoteFilter::kExpiring;
    case DashboardPage::PipelineFigure::kAccepted:
      return QuoteFilter::kAccepted;
    case DashboardPage::PipelineFigure::kWinRate:
      break;
  }
  // The win rate counts accepted, declined and expired quotes alike.
  return QuoteFilter::kAll;
}

struct PipelineReader::Shared {
  std::mutex mutex;
  std::condition_variable wake;  // a reading asked for, the stop, or the worker's end
  // One slot, not a queue: a newer request overwrites one not yet taken.
  std::optional<std::pair<uint64_t, PipelineSource>> waiting;
  bool stop = false;
  bool ended = false;
};

// The callback compares `asked_` without the lock, so Read must be called on the thread that made
// the reader. If reading 2 is asked for while 1 runs, outcome 1 arrives with `asked_` at 2 and is
// dropped.
PipelineReader::PipelineReader(std::function<void(const PipelineOutcome&)> receive)
    : receive_(std::move(receive)),
      channel_([this](Told told) {
        // An older reading that was under way when a newer one was asked for.
        if (told.reading == asked_) receive_(told.outcome);
      }),
      shared_(std::make_shared<Shared>()) {
  thread_ = std::thread(Run, shared_, channel_.MakeSender());
}

PipelineReader::~PipelineReader() {
  EndWorker(shared_->mutex, shared_->wake, shared_->ended, thread_, [this] {
    shared_->stop = true;
    shared_->waiting.reset();
  });
}

void PipelineReader::Read(PipelineSource source) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->waiting.emplace(++asked_, std::move(source));
  }
  shared_->wake.notify_all();
}

void PipelineReader::Run(std::shared_ptr<Shared> shared, WorkerChannel<Told>::Sender to_window) {
  for (;;) {
    std::pair<uint64_t, PipelineSource> reading;
    {
      std::unique_lock lock(shared->mutex);
      shared->wake.wait(lock, [&] { return shared->stop || shared->waiting.has_value(); });
      // Tested before the slot is used, so a stop wins over a waiting request; a reading under way
      // is not interrupted.
      if (shared->stop) break;
      reading = std::move(*shared->waiting);
      // A moved-from optional still holds a value; without the reset the loop would read again at
      // once.
      shared->waiting.reset();
    }
    // Runs with the mutex released, so Read never waits for the store.
    to_window.Push({reading.first, ReadPipeline(reading.second)});
  }
  {
    std::lock_guard lock(shared->mutex);
    shared->ended = true;
  }
  shared->wake.notify_all();
}

}  // namespace pricora
