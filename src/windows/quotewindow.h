#pragma once
// The Quote window: one customer quote at a time, its header, its lines with
// their sell prices and profit, and the totals with VAT. Lines come from the
// pages ("Add to Quote"); quotes are kept in the quotes database, which the
// window opens at its first use. A database that cannot be used is named in a
// message and left alone; the window still builds, prints and exports quotes.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pricing/vatmode.h"
#include "quotes/quote.h"
#include "store/quotestore.h"
#include "quotes/reprice.h"
#include "widgets/dialogs.h"

class QComboBox;
class QCompleter;
class QDateEdit;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QTableWidgetItem;

namespace pricora {

class ElidedLabel;
class CustomersDialog;
class MarkupsDialog;
class QuoteOpenDialog;

// What the window takes from the program around it.
struct QuoteContext {
  Dialogs* dialogs = nullptr;
  // The quotes database's path, asked at the first use.
  std::function<std::string()> database_path;
  // Where the quotes are, as the settings name it ("" or "local": the
  // database at database_path; else a shared store's connection string).
  std::function<std::string()> store_setting;
  // The price lists as the pages hold them now, for re-pricing.
  std::function<PriceLists()> price_lists;
  // The VAT a new quote starts with: the main window's country and mode, and
  // the home country of Settings, which a quote takes when it is saved.
  std::function<VatChoice()> vat;
  // Who saves: the Settings window's "Your name" (the login name until set).
  std::function<std::string()> user_name;
  // Shows the Settings window's "Your company" page (a customer's sheet
  // needs the company's name first).
  std::function<void()> open_company_settings;
};

// What "Add to Quote" did.
struct AddOutcome {
  bool added = false;
  // Why nothing was added, or a problem beside a line that was (the quotes
  // database could not give the markups, so the line took none). Empty when
  // the reseller cancelled.
  std::optional<std::string> error;
  // For the status bar: "Added to Q-2026-0007 (2 lines): Webnest: …" or
  // "Added to the new quote (1 line): …".
  std::string message;
};

class QuoteWindow : public QWidget {
  Q_OBJECT
 public:
  explicit QuoteWindow(QuoteContext context, QWidget* parent = nullptr);
  ~QuoteWindow() override;

  // Adds one line priced from today's lists with its service's default
  // markup, to the quote being built. When the window holds a saved quote,
  // the first line added to it asks whether it goes there or into a new
  // quote; the answer can be kept until the program closes.
  AddOutcome AddLine(const LineSource& source);

  // The quote as it stands, edits included, and whether it differs from
  // what was last saved (or, for a new quote, from the empty one).
  const Quote& CurrentQuote() const { return quote_; }
  bool Modified() const { return quote_ != saved_; }
  // Asks whether a changed quote may be thrown away; true when it is
  // unchanged or the user agrees.
  bool ConfirmDiscard();
  // Before the program closes: "… has changes that are not saved." with
  // Save, Discard and Cancel; kDiscard when there is nothing to save. Nothing
  // is saved here.
  Dialogs::SaveAnswer AskSaveDiscardCancel();

  // The commands; each returns whether it was done (false: cancelled, or a
  // message told what failed).
  bool NewQuoteCommand();
  // Opens saved quote `id` (after ConfirmDiscard) and prices its lines again.
  bool OpenQuote(int64_t id);
  QuoteOpenDialog* ShowOpenDialog();
  // The Open dialog with `filter` chosen (the Dashboard's pipeline figures).
  QuoteOpenDialog* ShowOpenDialog(QuoteFilter filter);
  bool SaveQuote();
  bool SaveAsCopy();
  bool DeleteQuote();
  void RemoveLine(int row);
  void MoveLine(int row, int by);
  bool UpdatePrices();
  MarkupsDialog* ShowMarkups();
  // The Customers dialog: the customers kept, to edit, rename or delete.
  CustomersDialog* ShowCustomers();
  // Under reverse charge the customer's VAT ID is what makes the charge
  // reverse: a quote without one asks before it is saved or its sheet is
  // made. True to go on.
  bool ReverseChargeReady();
  // The customer's details (contact, address, country, VAT ID, e-mail) in a
  // form; a VAT ID of a wrong form is refused there. True when changed.
  bool EditCustomerDetails();
  // Keeps the quote's customer, with its details, among the customers; the
  // quote is then made for it.
  bool KeepCustomer();
  // The words for the customer, the discount and whether line `row` is an
  // option, in a form. True when changed.
  bool EditLineOptions(int row);
  // The customers the Customer field completes from, read again from the store.
  void LoadCustomers();
  // A quote's life. Marking saves a draft's changes first; Accepted asks who
  // accepted and on which day (an expired quote asks first whether to go
  // on), Declined asks for the reason. Revise makes a new draft revision of
  // a read-only quote, at today's prices when `at_todays_prices`.
  bool MarkSent();
  bool MarkAccepted();
  bool MarkDeclined();
  bool Revise(bool at_todays_prices = false);
  bool SavePdf(bool internal);
  bool Print(bool internal);
  bool ExportCsv();
  void CopyTable();

  // The re-pricing of the quote as opened, or since the price lists were
  // last loaded; none for a new quote before that.
  const std::optional<Repricing>& LastRepricing() const { return repricing_; }
  // Prices the lines again from the lists as they are now (after a reload or
  // a fetch) and marks what "Update prices" would change.
  void RepriceFromLists();
  // Looks whether another window or program has saved to the database since
  // this window last looked; refreshes the Open dialog, and takes a newer
  // version of the quote shown (or says that one is there). Runs whenever the
  // window becomes active.
  void CheckOtherSaves();
  // The open database, opened first when needed; null (after a message) when
  // it cannot be used.
  QuoteStore* Store();
  // The Settings window chose another quote store: the next action (or, when
  // the window shows, this one) opens it. A saved quote that is open stays
  // in the window as a new quote of the new store when it has changes.
  void StoreChanged();
  // The PDF of a sheet of the quote; empty when its totals cannot be worked out.
  QByteArray PdfOf(bool internal) const;
  // What the window last said of a text cut at its limit (empty: nothing).
  const QString& LimitSaid() const { return limit_said_; }

  QLineEdit* Customer;
  QPushButton* DetailsButton;
  // Shown while the customer's name is one the store does not keep yet.
  QPushButton* KeepCustomerButton;
  // The customer's details on one line: "Jonas Berg · Ring 1, Berlin · DE123456789".
  QLabel* CustomerSummary;
  QPushButton* LineOptionsButton;
  QLineEdit* Reference;
  QDateEdit* Date;
  QDateEdit* ValidUntil;
  QComboBox* VatCountry;
  QComboBox* VatMode;
  QComboBox* Currency;
  QLineEdit* Rate;
  QLabel* RateDate;
  // Beside the VAT mode: whose rate Local VAT charges.
  QLabel* VatNote;
  QPlainTextEdit* Notes;
  // The quote's life: its shown status, the marks, and their history.
  QLabel* StatusLabel;
  QPushButton* MarkSentButton;
  QPushButton* MarkAcceptedButton;
  QPushButton* MarkDeclinedButton;
  QPushButton* ReviseButton;
  QListWidget* History;
  QWidget* PricesBar;
  QLabel* PricesBarText;
  // A save of this quote by another window or program.
  QLabel* OtherSave;
  // On that notice while this window has changes: their version replaces it.
  QPushButton* OpenTheirsButton;
  QPushButton* UpdatePricesButton;
  QTableWidget* Lines;
  QTableWidget* Totals;
  QLabel* TotalsError;
  // Under the lines: what the "*" of a Dealerdesk line's monthly figures means.
  QLabel* ClientFactorNote;
  ElidedLabel* Title;

  QPushButton* NewButton;
  QPushButton* OpenButton;
  QPushButton* SaveButton;
  QPushButton* SaveCopyButton;
  QPushButton* DeleteButton;
  QPushButton* RemoveButton;
  QPushButton* UpButton;
  QPushButton* DownButton;
  QPushButton* MarkupsButton;
  QPushButton* CustomersButton;
  QPushButton* PdfButton;
  QPushButton* PrintButton;
  QPushButton* InternalButton;
  QPushButton* CsvButton;
  QPushButton* CopyButton;

  // The columns of the lines table.
  // Costs are one unit's; sell prices and profits are the line's, quantity
  // included. A one-time line (Mailshift) shows its amounts in the monthly
  // cost and profit columns, marked "once".
  enum Column {
    kDescriptionCol,
    kQuantityCol,
    kMonthlyCostCol,
    kYearlyCostCol,
    kMarkupCol,
    kMonthlySellCol,
    kYearlySellCol,
    kOnceSellCol,
    kMonthlyProfitCol,
    kYearlyProfitCol,
    kColumnCount
  };

 signals:
  // The quote's title or its saved state changed.
  void QuoteChanged();
  // This window wrote to the store: a save, a delete, a change of status.
  void StoreWritten();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildHeader(QWidget* parent);
  void BuildButtons(QWidget* parent);
  void BuildTables(QWidget* parent);
  void BuildLifeRow(QWidget* parent);
  // The status, the history, and what may be changed, from quote_.
  void ShowLife();
  // Keeps `change` for the quote shown, saved first when it is a draft with
  // changes (or new); false when cancelled or refused (said).
  bool Mark(StatusChange change);
  // After the customer's sheet of a saved draft was made: "Mark … as sent?"
  void OfferMarkSent();
  void WireHeader();
  // The Customer field with its buttons and completer.
  QLayout* BuildCustomerRow(QWidget* parent);
  // A customer chosen from the completer: its details into the quote.
  void CustomerChosen(const QString& name);
  void ShowCustomerDetails();
  // The quote's header into the fields, without change events.
  void ShowHeader();
  // The field's text, cut back to its limit (and the cut said) when over.
  std::string KeptText(QLineEdit* field);
  std::string KeptNotes();
  void SayLimit(QWidget* field, const QString& text);
  // Lines, totals, banner and title from quote_.
  void Refresh();
  void FillLines(const QuoteTotals& totals);
  void FillTotals(const QuoteTotals& totals);
  void ShowBanner(const std::vector<std::string>& changes);
  void LineEdited(QTableWidgetItem* item);
  void CurrencyChosen();
  void RateTyped();
  void DateChosen();
  void ValidUntilChosen();
  // Where a line from the pages goes: true to add it to the quote shown
  // (after asking, for a saved quote); false when cancelled.
  bool ChooseQuoteForLine();
  // After a save refused over another window's save: open theirs, save ours
  // as a copy, or leave everything as it is.
  bool ResolveConflict(const QuoteConflict& conflict, const std::string& message);
  // Shows the store's version of the open quote in place of this window's
  // changes; false when it cannot be read (said).
  bool OpenTheirs();
  // The customer's sheet of a quote not saved asks to save it first; false
  // when cancelled or the save failed.
  bool SavedForCustomer();
  // Replaces the quote shown, as saved (`saved` true) or as a new one.
  void Show(Quote quote, std::optional<Repricing> repricing);
  Quote FreshQuote() const;
  void Message(const std::string& text) const;
  // The currencies the combo box offers: the price lists' and the saved ones.
  void FillCurrencies();
  // The proposed path of a file of this quote, in the Documents folder.
  QString ProposedPath(const char* extension, bool internal) const;
  bool WriteFile(const QString& path, const std::string& contents);

  QuoteContext context_;
  Quote quote_;
  Quote saved_;
  std::optional<Repricing> repricing_;
  std::unique_ptr<QuoteStore> store_;
  // A database that cannot be used is told once by the lines' markups, and
  // again at every command that needs it.
  bool store_failure_told_ = false;
  QString limit_said_;
  QuoteStore* OpenStore(bool always_tell);
  // Tells, once the store's check of the whole file has ended, when it found
  // the file damaged; looks again every tenth of a second until then.
  void TellCheckFinding();
  std::string base_currency_ = "EUR";
  // The database's data version when this window last looked (CheckOtherSaves).
  int64_t seen_data_version_ = -1;
  // Looks for other people's saves every few seconds while the store tells
  // them as they happen (a shared store); off for this computer's.
  QTimer* live_timer_ = nullptr;
  // The saved quote whose first added line was answered for (its id), and
  // an answer kept until the program closes: 1 add there, 2 start a new one.
  int64_t line_target_asked_ = 0;
  int kept_line_target_ = 0;
  QuoteOpenDialog* open_dialog_ = nullptr;
  std::vector<::pricora::Customer> customers_;
  QCompleter* customer_completer_ = nullptr;
  MarkupsDialog* markups_dialog_ = nullptr;
};

}  // namespace pricora
