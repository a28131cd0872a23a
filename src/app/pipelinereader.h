#pragma once
// The Dashboard's quote pipeline, read off the window's thread: each reading
// opens a connection of its own to the quote store the settings name (this
// computer's database read only, never made for it), reads the rows the
// figures are worked out from, and posts what it found back to the window.
// A server that is slow to answer never holds up the window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "pages/dashboardpage.h"
#include "quotes/lifecycle.h"
#include "widgets/workerchannel.h"

namespace pricora {

// What a reading found.
struct PipelineOutcome {
  enum Kind {
    kFigures,   // the figures
    kNoQuotes,  // no quote was saved yet (no database on this computer yet)
    kFailed,    // the store cannot be read: `error` says why
  };
  Kind kind = kFigures;
  PipelineFigures figures;
  std::string error;
};

// Where a reading looks, as the window knows it when it asks.
struct PipelineSource {
  std::string store_setting;  // the setting in force: "" or "local", else a server
  std::string database_path;  // this computer's quotes database
  std::string today;          // ISO: the day the figures are worked out for
};

// Reads the pipeline from `source` (on the calling thread: the reader's
// worker calls it).
PipelineOutcome ReadPipeline(const PipelineSource& source);

// The figures as the Dashboard's block shows them; shows an outcome there.
PipelineBlock BlockOf(const PipelineFigures& figures);
void ShowPipelineOutcome(DashboardPage& page, const PipelineOutcome& outcome);
// The quotes behind a figure of the block, as the Open dialog filters them.
QuoteFilter FilterOf(DashboardPage::PipelineFigure figure);

class PipelineReader {
 public:
  // `receive` gets each outcome on the thread that makes the reader.
  explicit PipelineReader(std::function<void(const PipelineOutcome&)> receive);
  // Waits a moment for a reading under way, then leaves it to end alone.
  ~PipelineReader();
  PipelineReader(const PipelineReader&) = delete;
  PipelineReader& operator=(const PipelineReader&) = delete;

  // Reads again. A reading asked for while another runs follows it; of
  // several waiting, only the newest is read, and only the newest one's
  // outcome is told.
  void Read(PipelineSource source);

 private:
  struct Shared;
  struct Told {
    uint64_t reading = 0;
    PipelineOutcome outcome;
  };
  static void Run(std::shared_ptr<Shared> shared, WorkerChannel<Told>::Sender to_window);

  std::function<void(const PipelineOutcome&)> receive_;
  uint64_t asked_ = 0;  // the readings asked for so far
  WorkerChannel<Told> channel_;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace pricora
