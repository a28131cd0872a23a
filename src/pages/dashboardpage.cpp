/*
 * Creates the widgets of the start page once, in the constructor, and afterwards only refills
 * them. ShowRows replaces the price list rows, while the pipeline functions switch one block
 * between two faces: the four figure buttons, or a single text in their place. Both faces live in
 * the same panel and each is shown by hiding the other, so the latest call decides what is seen.
 * Clicks leave the page as signals; it opens nothing itself.
 */
#include "pages/dashboardpage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "pages/pagekit.h"
#include "pricing/dashboard.h"
#include "widgets/plaintext.h"
#include "widgets/stringgrid.h"

namespace pricora {

namespace {

// "EUR 1200.00 a month · 14400.00 a year", one line per currency.
QString AmountLines(const std::vector<PipelineBlock::Amounts>& amounts) {
  QString text;
  for (const PipelineBlock::Amounts& a : amounts) {
    // The line break comes first, so the result can be appended to a heading as it is, and an
    // empty list adds nothing, not even a blank line. The three-argument arg() fills all markers
    // in one pass, so a "%" inside a value is not taken for a marker.
    text += QString("\n%1 %2 a month \u00b7 %3 a year")
                .arg(QString::fromStdString(a.currency), QString::fromStdString(a.monthly),
                     QString::fromStdString(a.yearly));
  }
  return text;
}

// "40 % (2 of 5)", rounded to the whole percent; a dash while none was decided.
QString WinRate(int won, int decided) {
  // This also keeps a zero divisor out of the division below.
  if (decided <= 0) return QString("\u2014");
  // Adding half the divisor before the integer division rounds halves up: 2 of 3 gives 403 / 6 =
  // 67, and 1 of 8 gives 208 / 16 = 13. The LL factors make the arithmetic wider than int, so
  // large counts do not overflow.
  const int percent = static_cast<int>((200LL * won + decided) / (2LL * decided));
  // The "%" followed by a space is no place marker, so arg() leaves it standing as the percent
  // sign.
  return QString("%1 % (%2 of %3)").arg(percent).arg(won).arg(decided);
}

}  // namespace

DashboardPage::DashboardPage(QWidget* parent) : Page(parent) {
  setObjectName("DashboardSheet");
  auto* layout = FlushLayout<QVBoxLayout>(this);
  layout->setSpacing(0);
  auto* strip = new QWidget(this);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(6, 3, 6, 3);
  HintLabel = NewPlainLabel(QString(), strip);
  HintLabel->setObjectName("HintLabel");
  PriceChangesButton = new QPushButton("Price changes", strip);
  PriceChangesButton->setObjectName("PriceChangesButton");
  PriceChangesButton->setAccessibleName("Price changes of the last fetch");
  // Stays disabled until SetPriceChangesAvailable says there is a report to open.
  PriceChangesButton->setEnabled(false);
  PriceChangesButton->setToolTip("What the last Fetch changed in the price lists");
  connect(PriceChangesButton, &QPushButton::clicked, this, &DashboardPage::PriceChangesRequested);
  row->addWidget(HintLabel, 1);
  row->addWidget(PriceChangesButton);
  layout->addWidget(strip);

  // The pipeline: four buttons of one height, side by side, each saying its
  // figure and opening the quotes behind it.
  PipelinePanel = new QWidget(this);
  PipelinePanel->setObjectName("PipelinePanel");
  PipelinePanel->setAccessibleName("Quotes");
  auto* pipeline = new QHBoxLayout(PipelinePanel);
  pipeline->setContentsMargins(6, 3, 6, 6);
  pipeline->setSpacing(6);
  static const char* const kNames[] = {"OpenQuotesButton", "ExpiringQuotesButton",
                                       "AcceptedQuotesButton", "WinRateButton"};
  // Named before the first reading, which names them with their figures.
  static const char* const kTitles[] = {"Open quotes", "Quotes expiring within 7 days",
                                        "Quotes accepted in the last 30 days",
                                        "Win rate over 90 days"};
  static const char* const kTips[] = {
      "Show the open quotes: drafts and sent quotes that have not expired",
      "Show the open quotes whose last day is within the next 7 days",
      "Show the accepted quotes",
      "Show every quote"};
  // The index ties together the names, titles and tips above, the PipelineFigure value sent on a
  // click and the texts in ShowPipeline. A figure that is moved or added must be changed in all of
  // them, or a button would show one figure and open another.
  for (size_t i = 0; i < PipelineButtons.size(); ++i) {
    auto* button = new QPushButton(PipelinePanel);
    button->setObjectName(kNames[i]);
    button->setToolTip(kTips[i]);
    button->setAccessibleName(kTitles[i]);
    // As tall as the tallest of them, however many currencies each lists;
    // never narrower than its text.
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    const auto figure = static_cast<PipelineFigure>(i);
    // The figure is captured by value because the local variable ends with this pass of the loop,
    // long before a click.
    connect(button, &QPushButton::clicked, this, [this, figure] { emit PipelineFigureChosen(figure); });
    pipeline->addWidget(button, 1);
    PipelineButtons[i] = button;
  }
  PipelineNote = NewPlainLabel(QString(), PipelinePanel);
  PipelineNote->setObjectName("PipelineNote");
  PipelineNote->setWordWrap(true);
  pipeline->addWidget(PipelineNote, 1);
  layout->addWidget(PipelinePanel);
  // Has to come after the loop and the note's creation, because it hides every entry of
  // PipelineButtons and writes to PipelineNote.
  ShowPipelineNote("Reading the quotes\u2026");

  dashboardgrid = MakeResultGrid(this, "dashboardgrid", "Price lists",
                                 {{DashboardTitles[0], 240}, {DashboardTitles[1], 150}, {DashboardTitles[2], 310}});
  dashboardgrid->comma_to_point = true;
  layout->addWidget(dashboardgrid);
  // The page that shows at start: nothing is left to build later.
  EnsureBuilt();
}

void DashboardPage::ShowRows(const std::vector<DashboardRow>& rows) {
  TextGrid& table = dashboardgrid->Table();
  ClearGridRows(table);
  bool any_here = false;
  for (const DashboardRow& row : rows) {
    table.AppendRow({row.name, row.location, row.updated_on});
    // rfind with position 0 can match only at the start, so this is a prefix test: "Profile"
    // further along in the text does not count. One such row is enough, and with no rows at all
    // the hint appears.
    any_here = any_here || row.location.rfind("Profile", 0) == 0;
  }
  dashboardgrid->Refresh();
  // An empty page should say what to do next.
  HintLabel->setText(any_here ? QString()
                              : "No price lists in your data folder yet: press \"Fetch\" on the "
                                "ribbon to download them.");
}

void DashboardPage::SetPriceChangesAvailable(bool available) {
  PriceChangesButton->setEnabled(available);
}

void DashboardPage::ShowPipeline(const PipelineBlock& block) {
  // In the order of PipelineFigure, as the loop below pairs them with the buttons by index. With 3
  // open quotes in one currency the first text has two lines: "Open quotes: 3" and the amounts.
  const QString texts[] = {
      QString("Open quotes: %1").arg(block.open) + AmountLines(block.open_net),
      QString("Expiring within 7 days: %1").arg(block.expiring),
      QString("Accepted in the last 30 days: %1").arg(block.accepted) +
          AmountLines(block.accepted_net),
      "Win rate (90 days): " + WinRate(block.won, block.decided)};
  for (size_t i = 0; i < PipelineButtons.size(); ++i) {
    PipelineButtons[i]->setText(texts[i]);
    // Read out as one sentence, the lines joined.
    PipelineButtons[i]->setAccessibleName(QString(texts[i]).replace('\n', "; "));
    PipelineButtons[i]->show();
  }
  PipelineNote->hide();
}

void DashboardPage::ShowNoQuotesYet() {
  ShowPipelineNote(
      "No quotes yet: add lines from the pages with \"Add to Quote\" and save the quote.");
}

void DashboardPage::ShowPipelineFailure(const std::string& message) {
  ShowPipelineNote("Cannot read the quotes: " + QString::fromStdString(message));
}

void DashboardPage::ShowPipelineNote(const QString& note) {
  // The buttons keep their old texts while hidden; ShowPipeline sets them anew before it shows
  // them again.
  for (QPushButton* button : PipelineButtons) button->hide();
  PipelineNote->setText(note);
  PipelineNote->show();
}

}  // namespace pricora
