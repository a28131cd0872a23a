// The Quote window's commands on the database and its ways out: sheets,
// printing, CSV and the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QPageLayout>
#include <QTimer>

#include "base/csv.h"
#include "base/tabletext.h"
#include "platform/folders.h"
#include "quotes/dates.h"
#include "quotes/quotesheet.h"
#include "quotes/quotesheetcontent.h"
#include "store/sqlitestore.h"
#include "store/storelocation.h"
#include "widgets/dialogs.h"
#include "widgets/placement.h"
#include "widgets/printing.h"
#include "widgets/quotepainter.h"
#include "windows/markupsdialog.h"
#include "windows/quoteopendialog.h"
#include "windows/quotewindow.h"
#include "windows/waitingstore.h"

namespace pricora {

namespace {

// What a sheet is headed with: the company as the store keeps it, and its logo.
struct Letterhead {
  Company company;
  std::string logo;
  StoreResult error;
};

Letterhead LetterheadOf(const QuoteStore* store) {
  Letterhead head;
  if (store != nullptr) head.error = store->LoadCompany(head.company, head.logo);
  return head;
}

// Why a customer's sheet cannot be headed with `head`, or nothing.
std::optional<std::string> LetterheadProblem(const Letterhead& head) {
  if (head.error) return "The customer's sheet cannot be made: " + head.error->message;
  if (head.company.name.empty()) {
    return "The customer's sheet is headed with your company: set its name first, under Your "
           "company in Settings.";
  }
  return std::nullopt;
}

// The letterhead of a customer's sheet from `store` (null: none open, said
// already); nothing after saying why through `say` when the sheet cannot
// have one, and, while the company has no name, `open_settings` too.
std::optional<Letterhead> CustomerLetterhead(const QuoteStore* store,
                                             const std::function<void(const std::string&)>& say,
                                             const std::function<void()>& open_settings) {
  if (store == nullptr) return std::nullopt;
  Letterhead head = LetterheadOf(store);
  if (const std::optional<std::string> problem = LetterheadProblem(head)) {
    say(*problem);
    if (!head.error && open_settings) open_settings();
    return std::nullopt;
  }
  return head;
}

QuoteDocument SheetOf(const Quote& quote, const QuoteTotals& totals, const Letterhead& head,
                      bool internal) {
  QuoteDocument sheet = QuoteSheetContent(
      quote, totals, head.company, internal ? QuoteSheetKind::kInternal : QuoteSheetKind::kCustomer);
  sheet.logo = head.logo;
  return sheet;
}

// Opens the store that the settings name with `open`; settings that name
// none give a store that did not open, saying why.
template <typename Open>
QuoteStore::Opened OpenNamedStore(const std::string& setting, Open&& open) {
  std::string why;
  if (const std::optional<StoreLocation> location = ParseStoreLocation(setting, &why)) {
    return open(*location);
  }
  QuoteStore::Opened none;
  none.error = "Cannot open the quote store of the settings: " + why + ".";
  return none;
}

}  // namespace

// How often a window on a shared store looks at what the server told.
constexpr int kLiveCheckMs = 1000;

QuoteStore* QuoteWindow::Store() { return OpenStore(true); }

QuoteStore* QuoteWindow::OpenStore(bool always_tell) {
  if (store_) return store_.get();
  const std::string path = context_.database_path ? context_.database_path() : std::string();
  const std::string setting = context_.store_setting ? context_.store_setting() : std::string();
  QuoteStore::Opened opened = OpenNamedStore(
      setting, [&](const StoreLocation& location) { return OpenStoreForWindow(location, path, this); });
  if (!opened.store) {
    if (always_tell || !store_failure_told_) Message(opened.error);
    store_failure_told_ = true;
    return nullptr;
  }
  store_ = std::move(opened.store);
  TellCheckFinding();
  if (store_->Live()) {
    if (live_timer_ == nullptr) {
      live_timer_ = new QTimer(this);
      live_timer_->setInterval(kLiveCheckMs);
      connect(live_timer_, &QTimer::timeout, this, [this] {
        if (isVisible() || (open_dialog_ != nullptr && open_dialog_->isVisible())) {
          CheckOtherSaves();
        }
      });
    }
    live_timer_->start();
  } else if (live_timer_ != nullptr) {
    live_timer_->stop();
  }
  // From here on, another window's save shows as a change of this number.
  seen_data_version_ = store_->DataVersion();
  std::string base = base_currency_;
  if (!store_->LoadBaseCurrency(base)) base_currency_ = base;
  // A quote not yet begun takes the price lists' currency as the reseller set it.
  if (quote_.header.id == 0 && quote_.lines.empty() && !Modified() &&
      quote_.header.base_currency != base_currency_) {
    Show(FreshQuote(), std::nullopt);
  } else {
    ShowHeader();
  }
  // The Customer field completes from the customers this store keeps.
  LoadCustomers();
  return store_.get();
}

void QuoteWindow::StoreChanged() {
  // The dialogs read the store that is going.
  for (QDialog* dialog : {static_cast<QDialog*>(open_dialog_), static_cast<QDialog*>(markups_dialog_)}) {
    if (dialog != nullptr) {
      dialog->hide();
      dialog->deleteLater();
    }
  }
  open_dialog_ = nullptr;
  markups_dialog_ = nullptr;
  // The customers are the new store's, read when it opens.
  customers_.clear();
  if (live_timer_ != nullptr) live_timer_->stop();
  store_.reset();
  store_failure_told_ = false;
  if (quote_.header.id != 0) {
    if (Modified()) {
      // Its key and number belong to the other store: here it is new.
      quote_.header.id = 0;
      quote_.header.number.clear();
      quote_.header.version = 0;
      ShowHeader();
    } else {
      Show(FreshQuote(), std::nullopt);
    }
  }
  if (isVisible()) OpenStore(true);
}

void QuoteWindow::TellCheckFinding() {
  if (!store_->CheckEnded()) {
    QTimer::singleShot(100, this, [this] { TellCheckFinding(); });
    return;
  }
  if (std::optional<std::string> damage = store_->DamageFound()) Message(*damage);
}

bool QuoteWindow::ConfirmDiscard() {
  if (!Modified() || context_.dialogs == nullptr) return !Modified();
  const std::string name =
      quote_.header.number.empty() ? "The new quote" : "Quote " + quote_.header.number;
  return context_.dialogs->AskOkCancel(QString::fromStdString(
      name + " has changes that are not saved. Discard them?"));
}

Dialogs::SaveAnswer QuoteWindow::AskSaveDiscardCancel() {
  if (!Modified()) return Dialogs::SaveAnswer::kDiscard;
  if (context_.dialogs == nullptr) return Dialogs::SaveAnswer::kCancel;
  const std::string name =
      quote_.header.number.empty() ? "The new quote" : "Quote " + quote_.header.number;
  return context_.dialogs->AskSaveDiscardCancel(
      QString::fromStdString(name + " has changes that are not saved. Save them?"));
}

bool QuoteWindow::NewQuoteCommand() {
  if (!ConfirmDiscard()) return false;
  Show(FreshQuote(), std::nullopt);
  return true;
}

QuoteOpenDialog* QuoteWindow::ShowOpenDialog() {
  QuoteStore* store = Store();
  if (store == nullptr) return nullptr;
  if (open_dialog_ == nullptr) {
    // The dialog lists on a thread of its own, through a connection of its
    // own to the store this window has open: the same server, or the same
    // file read only (the dialog writes nothing, and the file was made,
    // brought up to date and is being checked by this window's opening).
    const std::string path = context_.database_path ? context_.database_path() : std::string();
    const std::string setting = context_.store_setting ? context_.store_setting() : std::string();
    auto open = [setting, path] {
      return OpenNamedStore(setting, [&](const StoreLocation& location) {
        return OpenQuoteStore(location, path, true);
      });
    };
    open_dialog_ = new QuoteOpenDialog(std::move(open), this);
    connect(open_dialog_, &QuoteOpenDialog::QuoteChosen, this,
            [this](int64_t id) { OpenQuote(id); });
  }
  open_dialog_->Refill();
  BringToFront(open_dialog_);
  return open_dialog_;
}

QuoteOpenDialog* QuoteWindow::ShowOpenDialog(QuoteFilter filter) {
  QuoteOpenDialog* dialog = ShowOpenDialog();
  // The listing just asked for is dropped unread when the filter changes.
  if (dialog != nullptr) dialog->SetFilter(filter);
  return dialog;
}

bool QuoteWindow::OpenQuote(int64_t id) {
  QuoteStore* store = Store();
  if (store == nullptr || !ConfirmDiscard()) return false;
  LoadedQuote loaded = store->Load(id);
  if (!loaded.quote) {
    Message(loaded.error ? loaded.error->message : "The quote is no longer in the database");
    return false;
  }
  // A quote opened anew asks again where the first line from the pages goes.
  line_target_asked_ = 0;
  // The quote shows as it was saved; what today's lists say is only marked
  // until "Update prices".
  const PriceLists lists = context_.price_lists ? context_.price_lists() : PriceLists{};
  Repricing repricing = RepriceQuote(*loaded.quote, lists);
  Show(std::move(*loaded.quote), std::move(repricing));
  return true;
}

bool QuoteWindow::SaveQuote() {
  if (IsReadOnly(quote_.header.status)) {
    Message("Quote " + quote_.header.number + " was " +
            std::string(StatusKey(quote_.header.status)) +
            " and is kept as the customer saw it. Revise it to make a change.");
    return false;
  }
  if (!ReverseChargeReady()) return false;
  QuoteStore* store = Store();
  if (store == nullptr) return false;
  store->SetUserName(context_.user_name ? context_.user_name() : std::string());
  Quote saving = quote_;
  // Local VAT charges the home country that Settings names when the quote is saved.
  if (context_.vat) saving.header.home_country = context_.vat().home_country;
  QuoteConflict conflict;
  if (auto failure = store->Save(saving, &conflict)) {
    if (!conflict.number.empty()) return ResolveConflict(conflict, failure->message);
    Message(failure->message);
    return false;
  }
  // Saving keeps the marks of lines that still hold their old prices.
  std::optional<Repricing> marks = repricing_;
  Show(std::move(saving), std::move(marks));
  emit StoreWritten();
  if (open_dialog_ != nullptr && open_dialog_->isVisible()) open_dialog_->Refill();
  return true;
}

bool QuoteWindow::SaveAsCopy() {
  QuoteStore* store = Store();
  if (store == nullptr) return false;
  store->SetUserName(context_.user_name ? context_.user_name() : std::string());
  Quote copy = quote_;
  copy.header.id = 0;
  copy.header.number.clear();
  copy.header.version = 0;
  // A new quote of its own: a draft with no past, whatever this one went through.
  copy.header.status = QuoteStatus::kDraft;
  copy.header.revision = 1;
  copy.header.history.clear();
  copy.header.status_on.clear();
  copy.header.superseded = false;
  copy.header.vat_rate = 0;
  copy.header.vat_label.clear();
  if (context_.vat) copy.header.home_country = context_.vat().home_country;
  // A copy is a new offer: dated today and valid for the usual days.
  copy.header.date = TodayIso();
  copy.header.valid_until = AddDays(copy.header.date, kQuoteValidityDays).value_or("");
  if (auto failure = store->Save(copy)) {
    Message(failure->message);
    return false;
  }
  std::optional<Repricing> marks = repricing_;
  Show(std::move(copy), std::move(marks));
  emit StoreWritten();
  if (open_dialog_ != nullptr && open_dialog_->isVisible()) open_dialog_->Refill();
  return true;
}

bool QuoteWindow::DeleteQuote() {
  if (quote_.header.id == 0 || context_.dialogs == nullptr) return false;
  QuoteStore* store = Store();
  if (store == nullptr) return false;
  const std::string who = quote_.header.customer.empty() ? "" : " for " + quote_.header.customer;
  if (!context_.dialogs->AskOkCancel(QString::fromStdString(
          "Delete quote " + quote_.header.number + who + "? It cannot be brought back."))) {
    return false;
  }
  QuoteConflict conflict;
  StoreResult failure = store->Delete(quote_.header.id, quote_.header.version, &conflict);
  if (failure && !conflict.number.empty()) {
    // Someone saved it since this window opened it: what is deleted would be
    // their version, which this window has not shown.
    if (!context_.dialogs->AskOkCancel(QString::fromStdString(
            "Quote " + conflict.number + " was changed" + SavedByWords(conflict.stamp) +
            " since you opened it. Delete it anyway, with their changes?"))) {
      return false;
    }
    failure = store->Delete(quote_.header.id);
  }
  if (failure) {
    Message(failure->message);
    return false;
  }
  Show(FreshQuote(), std::nullopt);
  emit StoreWritten();
  if (open_dialog_ != nullptr && open_dialog_->isVisible()) open_dialog_->Refill();
  return true;
}

MarkupsDialog* QuoteWindow::ShowMarkups() {
  QuoteStore* store = Store();
  if (store == nullptr) return nullptr;
  if (markups_dialog_ == nullptr) {
    markups_dialog_ = new MarkupsDialog(store, context_.dialogs, this);
    connect(markups_dialog_, &MarkupsDialog::Saved, this, [this] {
      std::string base = base_currency_;
      if (!store_->LoadBaseCurrency(base)) base_currency_ = base;
      if (quote_.header.id == 0 && quote_.lines.empty() && !Modified()) {
        Show(FreshQuote(), std::nullopt);
      }
    });
  }
  markups_dialog_->Load();
  BringToFront(markups_dialog_);
  return markups_dialog_;
}

QString QuoteWindow::ProposedPath(const char* extension, bool internal) const {
  std::string name = "Quote";
  if (!quote_.header.number.empty()) name += "-" + quote_.header.number;
  if (internal) name += "-internal";
  return QString::fromStdString(
      GetUserDocumentsDir() + ExportFileName(name, quote_.header.date, extension));
}

bool QuoteWindow::WriteFile(const QString& path, const std::string& contents) {
  return SaveOrSay(context_.dialogs, path, contents);
}

QByteArray QuoteWindow::PdfOf(bool internal) const {
  const QuoteTotals totals = ComputeTotals(quote_);
  if (totals.error) return {};
  // The store the window has open; a customer's sheet is never made without
  // its company.
  const Letterhead head = LetterheadOf(store_.get());
  if (!internal && LetterheadProblem(head)) return {};
  return QuotePdf(SheetOf(quote_, totals, head, internal));
}

bool QuoteWindow::SavePdf(bool internal) {
  if (context_.dialogs == nullptr) return false;
  const QuoteTotals totals = ComputeTotals(quote_);
  if (totals.error) {
    Message("The sheet cannot be made: " + *totals.error);
    return false;
  }
  auto say = [this](const std::string& text) { Message(text); };
  if (!internal && (!CustomerLetterhead(Store(), say, context_.open_company_settings) ||
                    !ReverseChargeReady() || !SavedForCustomer())) {
    return false;
  }
  const QString path = context_.dialogs->AskSaveFileName(
      internal ? "Internal sheet" : "Save as PDF", ProposedPath("pdf", internal),
      "PDF files (*.pdf)");
  if (path.isEmpty()) return false;
  const QByteArray pdf = PdfOf(internal);
  if (pdf.isEmpty()) {
    Message("Cannot save " + path.toStdString() + ": the sheet could not be drawn");
    return false;
  }
  if (!WriteFile(path, pdf.toStdString())) return false;
  if (!internal) OfferMarkSent();
  return true;
}

bool QuoteWindow::Print(bool internal) {
  if (context_.dialogs == nullptr) return false;
  const QuoteTotals totals = ComputeTotals(quote_);
  if (totals.error) {
    Message("The sheet cannot be made: " + *totals.error);
    return false;
  }
  auto say = [this](const std::string& text) { Message(text); };
  const std::optional<Letterhead> head =
      internal ? LetterheadOf(store_.get())
               : CustomerLetterhead(Store(), say, context_.open_company_settings);
  if (!head || (!internal && (!ReverseChargeReady() || !SavedForCustomer()))) return false;
  // Saving may have set the quote's home country, and with it its VAT.
  const QuoteDocument sheet = SheetOf(quote_, ComputeTotals(quote_), *head, internal);
  // Printed into a file, the sheet is proposed where Save as PDF proposes it.
  const PrintOutcome outcome = PrintPages(
      {QuotePageLayout(sheet), QString::fromStdString(sheet.pdf_title), ProposedPath("pdf", internal)},
      *context_.dialogs, [&sheet](QPagedPaintDevice& printer) { return PaintQuote(printer, sheet); });
  const QString problem = PrintProblem(outcome, "the quote");
  if (!problem.isEmpty()) Message(problem.toStdString());
  if (outcome.result != PrintResult::kPrinted) return false;
  if (!internal) OfferMarkSent();
  return true;
}

bool QuoteWindow::ExportCsv() {
  if (context_.dialogs == nullptr) return false;
  const QuoteTotals totals = ComputeTotals(quote_);
  if (totals.error) {
    Message("The quote cannot be exported: " + *totals.error);
    return false;
  }
  const QString path = context_.dialogs->AskSaveFileName("Export CSV", ProposedPath("csv", false),
                                                         "CSV files (*.csv)");
  if (path.isEmpty()) return false;
  return WriteFile(path, QuoteCsv(quote_, totals));
}

void QuoteWindow::CopyTable() {
  const QuoteTotals totals = ComputeTotals(quote_);
  if (totals.error) {
    Message("The quote cannot be copied: " + *totals.error);
    return;
  }
  QApplication::clipboard()->setText(QString::fromStdString(QuoteTabText(quote_, totals)));
}

}  // namespace pricora
