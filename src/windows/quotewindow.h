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
#include "quotes/reprice.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace pricora {

class Dialogs;
class MarkupsDialog;
class QuoteOpenDialog;
class QuoteStore;

// What the window takes from the program around it.
struct QuoteContext {
  Dialogs* dialogs = nullptr;
  // The quotes database's path, asked at the first use.
  std::function<std::string()> database_path;
  // The price lists as the pages hold them now, for re-pricing.
  std::function<PriceLists()> price_lists;
  // The VAT a new quote starts with: the main window's country and mode.
  std::function<VatChoice()> vat;
};

class QuoteWindow : public QWidget {
  Q_OBJECT
 public:
  explicit QuoteWindow(QuoteContext context, QWidget* parent = nullptr);
  ~QuoteWindow() override;

  // Adds one line priced from today's lists with its service's default
  // markup; the message of a line that cannot be priced, or of a database
  // that cannot be opened for the markups (then the markup is 0).
  std::optional<std::string> AddLine(const LineSource& source);

  // The quote as it stands, edits included, and whether it differs from
  // what was last saved (or, for a new quote, from the empty one).
  const Quote& CurrentQuote() const { return quote_; }
  bool Modified() const { return quote_ != saved_; }
  // Asks whether a changed quote may be thrown away; true when it is
  // unchanged or the user agrees.
  bool ConfirmDiscard();

  // The commands; each returns whether it was done (false: cancelled, or a
  // message told what failed).
  bool NewQuoteCommand();
  // Opens saved quote `id` (after ConfirmDiscard) and prices its lines again.
  bool OpenQuote(int64_t id);
  QuoteOpenDialog* ShowOpenDialog();
  bool SaveQuote();
  bool SaveAsCopy();
  bool DeleteQuote();
  void RemoveLine(int row);
  void MoveLine(int row, int by);
  bool UpdatePrices();
  MarkupsDialog* ShowMarkups();
  bool SavePdf(bool internal);
  bool Print(bool internal);
  bool ExportCsv();
  void CopyTable();

  // The re-pricing of the quote as opened; none for a new quote.
  const std::optional<Repricing>& LastRepricing() const { return repricing_; }
  // The open database, opened first when needed; null (after a message) when
  // it cannot be used.
  QuoteStore* Store();
  // The PDF of a sheet of the quote; empty when its totals cannot be worked out.
  QByteArray PdfOf(bool internal) const;

  QLineEdit* Customer;
  QLineEdit* Reference;
  QDateEdit* Date;
  QDateEdit* ValidUntil;
  QComboBox* VatCountry;
  QComboBox* VatMode;
  QComboBox* Currency;
  QLineEdit* Rate;
  QLabel* RateDate;
  QPlainTextEdit* Notes;
  QWidget* PricesBar;
  QLabel* PricesBarText;
  QPushButton* UpdatePricesButton;
  QTableWidget* Lines;
  QTableWidget* Totals;
  QLabel* TotalsError;
  QLabel* Title;

  QPushButton* NewButton;
  QPushButton* OpenButton;
  QPushButton* SaveButton;
  QPushButton* SaveCopyButton;
  QPushButton* DeleteButton;
  QPushButton* RemoveButton;
  QPushButton* UpButton;
  QPushButton* DownButton;
  QPushButton* MarkupsButton;
  QPushButton* PdfButton;
  QPushButton* PrintButton;
  QPushButton* InternalButton;
  QPushButton* CsvButton;
  QPushButton* CopyButton;

  // The columns of the lines table.
  enum Column {
    kDescriptionCol,
    kQuantityCol,
    kCostCol,
    kMarkupCol,
    kMonthlySellCol,
    kYearlySellCol,
    kOnceSellCol,
    kProfitCol,
    kColumnCount
  };

 signals:
  // The quote's title or its saved state changed.
  void QuoteChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildHeader(QWidget* parent);
  void BuildButtons(QWidget* parent);
  void BuildTables(QWidget* parent);
  void WireHeader();
  // The quote's header into the fields, without change events.
  void ShowHeader();
  // Lines, totals, banner and title from quote_.
  void Refresh();
  void FillLines(const QuoteTotals& totals);
  void FillTotals(const QuoteTotals& totals);
  void ShowBanner();
  void LineEdited(QTableWidgetItem* item);
  void CurrencyChosen();
  void RateTyped();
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
  QuoteStore* OpenStore(bool always_tell);
  std::string base_currency_ = "EUR";
  QuoteOpenDialog* open_dialog_ = nullptr;
  MarkupsDialog* markups_dialog_ = nullptr;
};

}  // namespace pricora
