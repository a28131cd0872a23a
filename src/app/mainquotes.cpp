// The main window's quote handlers: the ribbon's "Add to Quote" and "Quote"
// and Ctrl+Shift+A, through its QuoteDesk.
#include <QShortcut>

#include "app/pricoraunit.h"
#include "app/quotedesk.h"
#include "store/sqlitestore.h"

namespace pricora {

void TpricoraForm::WireQuotes() {
  quotes_ = std::make_unique<QuoteDesk>(
      this, dialogs_, session_, [this] { return QuotesDatabasePath(DataDir()); },
      QuoteDesk::Out{[this](const StatusMessage& message) {
                       UpdateStatus(QString::fromStdString(message.text), message.code);
                     },
                     [this](const std::string& error) { ShowError(error); }});
  connect(SpkToolbar1->AddToQuoteButton, &QToolButton::clicked, this, &TpricoraForm::AddToQuote);
  connect(SpkToolbar1->QuoteButton, &QToolButton::clicked, this, &TpricoraForm::ShowQuoteWindow);
  auto* add = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), this);
  connect(add, &QShortcut::activated, this, &TpricoraForm::AddToQuote);
}

// The page that shows says what its inputs are, or why it has none.
void TpricoraForm::AddToQuote() { quotes_->Add(CurrentPage()->CurrentInputs()); }

void TpricoraForm::ShowQuoteWindow() { quotes_->Show(); }

PriceLists TpricoraForm::CurrentPriceLists() const { return quotes_->Lists(); }

std::string TpricoraForm::UserName() const { return quotes_->UserName(); }

void TpricoraForm::SetUserName(const std::string& name) { quotes_->SetUserName(name); }

void TpricoraForm::SetQuoteStore(const std::string& setting) { quotes_->SetStoreSetting(setting); }

}  // namespace pricora
