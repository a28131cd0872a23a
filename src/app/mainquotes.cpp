// The main window's side of quotes: "Add to Quote" on the five service pages,
// the Quote window, and what that window reads from here (price lists, VAT).
#include <QShortcut>
#include <QTabWidget>

#include "app/pricoraunit.h"
#include "pages/dealerdeskpage.h"
#include "pages/mailshiftpage.h"
#include "pages/planpage.h"
#include "pages/stravopage.h"
#include "platform/folders.h"
#include "quotes/quotestore.h"
#include "widgets/controls.h"
#include "widgets/statusbar.h"
#include "widgets/stringgrid.h"
#include "windows/quotewindow.h"

#include <QSpinBox>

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
  lists.stravo = state_.StravoPriceList;
  lists.mailshift = state_.MailShiftPriceList;
  lists.webnest = state_.WebNestPriceList;
  lists.nodefarm = state_.NodeFarmPriceList;
  lists.dealerdesk = DealerDeskSheet->PriceTable();
  return lists;
}

std::optional<LineSource> TpricoraForm::CurrentLineSource(std::string& why) const {
  const QString caption = ActiveCaption();
  LineSource s;
  if (caption == "Dealerdesk") {
    s.service = Service::kDealerdesk;
    // The plan of the row the reseller chose last, in either grid.
    const int row = DealerDeskSheet->ChosenRow();
    const TextGrid& prices = DealerDeskSheet->PriceStringGrid->Table();
    if (row < 1 || row >= prices.RowCount()) {
      why = prices.RowCount() < 2 ? "No Dealerdesk price table is loaded"
                                  : "Choose a plan in the Dealerdesk table first";
      return std::nullopt;
    }
    s.plan = std::string(prices.Cell(0, row));
    s.clients = DealerDeskSheet->clientSpinEdit->value();
    s.databases = DealerDeskSheet->dbSpinEdit->value();
  } else if (caption == "Stravo") {
    s.service = Service::kStravo;
    s.server_size = ComboText(StravoSheet->stravoServerCombo);
    s.storage_size = ComboText(StravoSheet->stravoStorageCombo);
    s.addons = CheckListTicked(StravoSheet->StravoAddonsCheckListBox);
    s.integrations = CheckListTicked(StravoSheet->StravoIntegrationsCheckListBox);
  } else if (caption == "Mailshift") {
    s.service = Service::kMailshift;
    s.accounts = MailShiftSheet->mailshiftaccounts->value();
    s.megabytes = MailShiftSheet->mailshiftdata->value();
  } else if (caption == "Webnest" || caption == "Nodefarm") {
    const PlanPage* page = caption == "Webnest" ? WebNestSheet : NodeFarmSheet;
    s.service = caption == "Webnest" ? Service::kWebnest : Service::kNodefarm;
    s.plan = ComboText(page->plans);
    s.support = ComboText(page->support);
    s.accounts = page->accounts->value();
    if (s.plan.empty()) {
      why = "Choose a " + caption.toStdString() + " plan first";
      return std::nullopt;
    }
  } else {
    why = "Open the Dealerdesk, Stravo, Mailshift, Webnest or Nodefarm page to add its choice "
          "to the quote";
    return std::nullopt;
  }
  return s;
}

void TpricoraForm::AddToQuote() {
  std::string why;
  const std::optional<LineSource> source = CurrentLineSource(why);
  if (!source) {
    ShowError(why);
    return;
  }
  const AddOutcome outcome = QuoteForm->AddLine(*source);
  if (outcome.error) ShowError(*outcome.error);
  if (outcome.added) UpdateStatus(QString::fromStdString(outcome.message), 1);
}

std::string TpricoraForm::UserName() const {
  return state_.UserName.empty() ? LoginName() : state_.UserName;
}

void TpricoraForm::SetUserName(const std::string& name) { state_.UserName = name; }

void TpricoraForm::ShowQuoteWindow() {
  QuoteForm->show();
  QuoteForm->raise();
  QuoteForm->activateWindow();
}


}  // namespace pricora
