#pragma once
// The Dashboard page: the quote pipeline (what is open, what expires soon,
// what was won) above one row per price list with where its copies lie and
// when they were last changed.
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "pages/page.h"
#include "pricing/dashboard.h"

class QLabel;
class QPushButton;
class QWidget;

namespace pricora {

class StringGrid;

// The quote pipeline as the block shows it, worked out from the quotes by
// the program (pages know no quotes). Amounts come as texts, one pair per
// currency: quotes in several currencies are not added up.
struct PipelineBlock {
  struct Amounts {
    std::string currency;  // "EUR"
    std::string monthly;   // "1200.00"
    std::string yearly;
  };
  int open = 0;  // Draft and Sent, not expired
  std::vector<Amounts> open_net;
  int expiring = 0;  // open, the last day within 7 days
  int accepted = 0;  // accepted in the last 30 days
  std::vector<Amounts> accepted_net;
  // Over the last 90 days: accepted, and all that were decided (accepted,
  // declined or expired); no win rate while none was.
  int won = 0;
  int decided = 0;
};

class DashboardPage : public Page {
  Q_OBJECT
 public:
  // The block's figures, each a way into the Open dialog.
  enum class PipelineFigure { kOpen, kExpiring, kAccepted, kWinRate };
  Q_ENUM(PipelineFigure)

  explicit DashboardPage(QWidget* parent = nullptr);
  // Replaces every data row with `rows`, keeping the title row. When no list
  // is in the data folder, a line above the grid says how to get them.
  void ShowRows(const std::vector<DashboardRow>& rows);
  // Whether there is a price-change report of this run to open again.
  void SetPriceChangesAvailable(bool available);

  // The pipeline's figures, each on a button of its own.
  void ShowPipeline(const PipelineBlock& block);
  // In place of the figures (until the first figures, "Reading the quotes…"):
  // that none was saved yet, or why the quotes cannot be read.
  void ShowNoQuotesYet();
  void ShowPipelineFailure(const std::string& message);

  QLabel* HintLabel;
  QPushButton* PriceChangesButton;
  // The pipeline block: its title, its note, and its figures in the order
  // of PipelineFigure.
  QWidget* PipelinePanel;
  QLabel* PipelineNote;
  std::array<QPushButton*, 4> PipelineButtons;
  StringGrid* dashboardgrid;

 signals:
  // The user asks to see the last price-change report again.
  void PriceChangesRequested();
  // The user chose a figure of the pipeline: the quotes behind it.
  void PipelineFigureChosen(DashboardPage::PipelineFigure figure);

 private:
  void ShowPipelineNote(const QString& note);
};

}  // namespace pricora
