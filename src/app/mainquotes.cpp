// The main window's side of quotes: "Add to Quote" on the five service pages,
// the Quote window, and what that window reads from here (price lists, VAT).
#include <QShortcut>
#include <QTabWidget>

#include "app/pricoraunit.h"
#include "widgets/placement.h"
#include "pages/dealerdeskpage.h"
#include "platform/folders.h"
#include "quotes/quotestore.h"
#include "windows/quotewindow.h"

namespace pricora {

void TpricoraForm::WireQuotes() {
  QuoteContext context;
  context.dialogs = dialogs_;
  context.database_path = [this] { return QuotesDatabasePath(DataDir()); };
  context.price_lists = [this] { return CurrentPriceLists(); };
  context.vat = [this] { return CurrentVatChoice(); };
  context.user_name = [this] { return UserName(); };
  QuoteForm = [this, context = std::move(context)]() mutable {
    auto* window = new QuoteWindow(std::move(context), this);
    window->hide();
    return window;
  };
  connect(SpkToolbar1->AddToQuoteButton, &QToolButton::clicked, this, &TpricoraForm::AddToQuote);
  connect(SpkToolbar1->QuoteButton, &QToolButton::clicked, this, &TpricoraForm::ShowQuoteWindow);
  auto* add = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), this);
  connect(add, &QShortcut::activated, this, &TpricoraForm::AddToQuote);
}

VatChoice TpricoraForm::CurrentVatChoice() const { return SelectedVat(); }

PriceLists TpricoraForm::CurrentPriceLists() const {
  PriceLists lists;
  lists.stravo = session_.Lines(Service::kStravo);
  lists.mailshift = session_.Lines(Service::kMailshift);
  lists.webnest = session_.Lines(Service::kWebnest);
  lists.nodefarm = session_.Lines(Service::kNodefarm);
  lists.dealerdesk = session_.PriceTable();
  return lists;
}

void TpricoraForm::AddToQuote() {
  // The page that shows says what its inputs are, or why it has none.
  const Page::Inputs inputs = CurrentPage()->CurrentInputs();
  if (!inputs.source) {
    ShowError(inputs.why);
    return;
  }
  const AddOutcome outcome = QuoteForm->AddLine(*inputs.source);
  if (outcome.error) ShowError(*outcome.error);
  if (outcome.added) UpdateStatus(QString::fromStdString(outcome.message), 1);
}

std::string TpricoraForm::UserName() const {
  return state_.UserName.empty() ? LoginName() : state_.UserName;
}

void TpricoraForm::SetUserName(const std::string& name) { state_.UserName = name; }

void TpricoraForm::ShowQuoteWindow() {
  BringToFront(QuoteForm);
}


}  // namespace pricora
