// The main window's quote handlers: the ribbon's "Add to Quote" and "Quote"
// and Ctrl+Shift+A, through its QuoteDesk; the Dashboard's quote pipeline.
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>

#include "app/pipelinereader.h"
#include "app/pricoraunit.h"
#include "app/quotedesk.h"
#include "pages/dashboardpage.h"
#include "store/sqlitestore.h"
#include "windows/settingsformunit.h"

namespace pricora {

void TpricoraForm::WireQuotes() {
  quotes_ = std::make_unique<QuoteDesk>(
      this, dialogs_, session_, [this] { return QuotesDatabasePath(DataDir()); },
      QuoteDesk::Out{[this](const StatusMessage& message) {
                       UpdateStatus(QString::fromStdString(message.text), message.code);
                     },
                     [this](const std::string& error) { ShowError(error); },
                     [this](const PipelineOutcome& outcome) {
                       ShowPipelineOutcome(*DashboardSheet, outcome);
                     },
                     [this] { return PageControl1->currentWidget() == DashboardSheet; }});
  connect(SpkToolbar1->AddToQuoteButton, &QToolButton::clicked, this, &TpricoraForm::AddToQuote);
  connect(SpkToolbar1->QuoteButton, &QToolButton::clicked, this, &TpricoraForm::ShowQuoteWindow);
  quotes_->SetCompanySettings([this] {
    SpkPaneSettingsMoreOptionsButtonClick();
    if (auto* settings = qobject_cast<Tsettingsform*>(settingsform)) settings->ShowCompanyPage();
  });
  auto* add = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), this);
  connect(add, &QShortcut::activated, this, &TpricoraForm::AddToQuote);

  // The pipeline is read once start-up has read the settings (which name the
  // store) and chosen the page, again whenever the user comes back to the
  // Dashboard, and after every write of the Quote window or change of the
  // store while it shows.
  QTimer::singleShot(0, this, [this] { quotes_->PipelineChanged(); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    if (PageControl1->widget(index) == DashboardSheet) quotes_->ReadPipeline();
  });
  connect(DashboardSheet, &DashboardPage::PipelineFigureChosen, this,
          [this](DashboardPage::PipelineFigure figure) { quotes_->ShowQuotes(figure); });
}

// The page that shows says what its inputs are, or why it has none.
void TpricoraForm::AddToQuote() { quotes_->Add(CurrentPage()->CurrentInputs()); }

void TpricoraForm::ShowQuoteWindow() { quotes_->Show(); }

PriceLists TpricoraForm::CurrentPriceLists() const { return quotes_->Lists(); }

std::string TpricoraForm::UserName() const { return quotes_->UserName(); }

void TpricoraForm::SetUserName(const std::string& name) { quotes_->SetUserName(name); }

void TpricoraForm::SetQuoteStore(const std::string& setting) { quotes_->SetStoreSetting(setting); }

}  // namespace pricora
