/*
 * Builds the quote's window and keeps its header fields and quote_ in step. The constructor lays
 * out the widgets, connects them and then shows a fresh quote. An edit goes from a field into
 * quote_.header and on to Refresh; ShowHeader goes the other way with signals blocked, so filling
 * the fields does not count as editing. Values that need checking, such as the currency, the rate
 * and the dates, have handlers of their own, which put the old value back when they refuse a new
 * one. Show replaces the whole quote, and with it the state it is compared against.
 */
#include "windows/quotewindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolTip>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "base/numbers.h"
#include "pricing/vat.h"
#include "quotes/dates.h"
#include "store/quotestore.h"
#include "quotes/quotesheet.h"
#include "widgets/dialogs.h"
#include "widgets/elidedlabel.h"

namespace pricora {

namespace {

QDate ToDate(const std::string& iso) {
  return QDate::fromString(QString::fromStdString(iso), Qt::ISODate);
}

// Gives the same yyyy-MM-dd form that the header holds, so the handlers can compare dates as text.
std::string FromDate(const QDateEdit* edit) {
  return edit->date().toString(Qt::ISODate).toStdString();
}

// A field with its accessible name equal to its label, so a screen reader
// says what the eye reads.
template <typename Field>
Field* Named(Field* field, const char* name, const QString& label) {
  field->setObjectName(name);
  field->setAccessibleName(label);
  return field;
}

QDateEdit* MakeDate(QWidget* parent, const char* name, const QString& label) {
  auto* edit = Named(new QDateEdit(parent), name, label);
  edit->setDisplayFormat("yyyy-MM-dd");
  edit->setCalendarPopup(true);
  return edit;
}

}  // namespace

QuoteWindow::QuoteWindow(QuoteContext context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(std::move(context)) {
  setObjectName("QuoteWindow");
  setWindowTitle("Quote");
  auto* layout = new QVBoxLayout(this);
  // Elided, so that a customer's name of any length never widens the window.
  Title = new ElidedLabel(this);
  Title->setObjectName("QuoteTitle");
  QFont big = Title->font();
  big.setPointSizeF(big.pointSizeF() * 1.3);
  big.setBold(true);
  Title->setFont(big);
  layout->addWidget(Title);
  // The order matters: the customer row takes over a button made here, WireHeader needs the header
  // fields to exist, and Show writes to widgets from these steps. Wiring after the building also
  // keeps the handlers quiet while the combo boxes are filled, as a first item already changes the
  // current index.
  BuildButtons(this);
  BuildLifeRow(this);
  BuildHeader(this);
  BuildTables(this);
  WireHeader();
  resize(980, 680);
  Show(FreshQuote(), std::nullopt);
}

QuoteWindow::~QuoteWindow() = default;

void QuoteWindow::BuildButtons(QWidget* parent) {
  auto* row = new QHBoxLayout;
  // The cast is unchecked: it holds because the constructor gave the window a QVBoxLayout before
  // calling this.
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  // Sets the member through `out`, so each call both creates the button and makes it reachable for
  // the other methods.
  auto button = [&](QPushButton*& out, const char* name, const QString& label, const QString& tip,
                    auto slot) {
    out = Named(new QPushButton(label, parent), name, label);
    out->setToolTip(tip);
    out->setAutoDefault(false);
    row->addWidget(out);
    connect(out, &QPushButton::clicked, this, slot);
  };
  button(NewButton, "NewButton", "New", "Start a new quote (Ctrl+N)", [this] { NewQuoteCommand(); });
  button(OpenButton, "OpenButton", "Open", "Open a saved quote (Ctrl+O)",
         [this] { ShowOpenDialog(); });
  button(SaveButton, "SaveButton", "Save", "Save the quote (Ctrl+S)", [this] { SaveQuote(); });
  button(SaveCopyButton, "SaveCopyButton", "Save as Copy",
         "Save the quote as a new quote with a number of its own", [this] { SaveAsCopy(); });
  button(DeleteButton, "DeleteButton", "Delete", "Delete the saved quote",
         [this] { DeleteQuote(); });
  row->addSpacing(12);
  button(MarkupsButton, "MarkupsButton", "Markups", "Default markups and the price lists' currency",
         [this] { ShowMarkups(); });
  button(CustomersButton, "CustomersButton", "Customers…", "The customers you keep",
         [this] { ShowCustomers(); });
  // It stands beside the Customer field (BuildCustomerRow).
  row->removeWidget(CustomersButton);
  row->addSpacing(12);
  button(PdfButton, "PdfButton", "Save as PDF", "The customer's sheet as a PDF file",
         [this] { SavePdf(false); });
  button(PrintButton, "PrintButton", "Print", "Print the customer's sheet",
         [this] { Print(false); });
  button(InternalButton, "InternalButton", "Internal sheet",
         "A PDF with costs, markups and profit, for your own files", [this] { SavePdf(true); });
  button(CsvButton, "CsvButton", "Export CSV", "Every column of every line as a CSV file",
         [this] { ExportCsv(); });
  button(CopyButton, "CopyButton", "Copy", "Every column of every line, for a spreadsheet",
         [this] { CopyTable(); });
  row->addStretch(1);

  const struct {
    QKeySequence keys;
    std::function<void()> run;
  } shortcuts[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NewQuoteCommand(); }},
      {QKeySequence(Qt::CTRL | Qt::Key_O), [this] { ShowOpenDialog(); }},
      {QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveQuote(); }},
  };
  for (const auto& s : shortcuts) {
    auto* action = new QAction(this);
    action->setShortcut(s.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, s.run);
    // A shortcut works only once its action belongs to a widget; with the window as that widget it
    // fires wherever the focus is inside the window.
    addAction(action);
  }
}

void QuoteWindow::BuildHeader(QWidget* parent) {
  auto* columns = new QHBoxLayout;
  static_cast<QVBoxLayout*>(layout())->addLayout(columns);
  auto* left = new QFormLayout;
  auto* right = new QFormLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);

  Customer = Named(new QLineEdit(parent), "Customer", "Customer");
  Reference = Named(new QLineEdit(parent), "Reference", "Reference");
  for (QLineEdit* field : {Customer, Reference}) {
    // A first bound, in characters. KeptText applies the real one, in bytes.
    field->setMaxLength(static_cast<int>(kTextFieldLimit));
    field->setToolTip("Up to 1 KB");
  }
  Date = MakeDate(parent, "Date", "Date");
  ValidUntil = MakeDate(parent, "ValidUntil", "Valid until");
  left->addRow("Customer", BuildCustomerRow(parent));
  left->addRow("", CustomerSummary);
  left->addRow("Reference", Reference);
  left->addRow("Date", Date);
  left->addRow("Valid until", ValidUntil);

  VatCountry = Named(new QComboBox(parent), "VatCountry", "VAT country");
  for (const std::string& country : VATCountryNames()) {
    VatCountry->addItem(QString::fromStdString(country));
  }
  VatMode = Named(new QComboBox(parent), "VatMode", "VAT mode");
  // In the order of VatTreatment, so that the index is the mode.
  for (const VatTreatment mode : kAllVatModes) VatMode->addItem(VatModeName(mode));
  Currency = Named(new QComboBox(parent), "Currency", "Currency");
  Currency->setEditable(true);
  // Typed codes are not added to the list by the box itself; its entries come from FillCurrencies.
  Currency->setInsertPolicy(QComboBox::NoInsert);
  // A code is three letters: nothing else can be typed.
  Currency->lineEdit()->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[A-Za-z]{0,3}"), Currency));
  Rate = Named(new QLineEdit(parent), "Rate", "Rate");
  Rate->setToolTip("How many units of this currency one unit of the price lists' currency buys");
  RateDate = new QLabel(parent);
  RateDate->setObjectName("RateDate");
  RateDate->setTextFormat(Qt::PlainText);
  auto* currency_row = new QHBoxLayout;
  currency_row->addWidget(Currency);
  auto* rate_label = new QLabel("Rate", parent);
  rate_label->setBuddy(Rate);
  currency_row->addWidget(rate_label);
  currency_row->addWidget(Rate);
  currency_row->addWidget(RateDate, 1);
  VatNote = new QLabel(parent);
  VatNote->setObjectName("VatNote");
  VatNote->setTextFormat(Qt::PlainText);
  auto* vat_row = new QHBoxLayout;
  vat_row->addWidget(VatMode);
  vat_row->addWidget(VatNote, 1);
  right->addRow("VAT country", VatCountry);
  right->addRow("VAT mode", vat_row);
  right->addRow("Currency", currency_row);
  Notes = Named(new QPlainTextEdit(parent), "Notes", "Notes");
  Notes->setToolTip("Up to 64 KB");
  // Three lines of text plus 12 pixels for the frame and margins: a line spacing of 16 gives 60.
  Notes->setFixedHeight(Notes->fontMetrics().lineSpacing() * 3 + 12);
  right->addRow("Notes", Notes);
  History = Named(new QListWidget(parent), "History", "History");
  History->setFixedHeight(History->fontMetrics().lineSpacing() * 3 + 8);
  History->setToolTip("Every change of the quote's status: who made it, and when");
  right->addRow("History", History);
}

void QuoteWindow::WireHeader() {
  // Reads all five plain fields whichever of them changed, so one handler serves them all. This is
  // also why ShowHeader must block signals: a change halfway through filling would write the old
  // values of the remaining fields into the new header.
  auto edited = [this] {
    QuoteHeader& h = quote_.header;
    h.customer = KeptText(Customer);
    h.reference = KeptText(Reference);
    h.vat_country = VatCountry->currentText().toStdString();
    // The index is -1 when nothing is selected; the first mode is taken then, rather than reading
    // before the array.
    h.vat_treatment = kAllVatModes[std::max(0, VatMode->currentIndex())];
    h.notes = KeptNotes();
    Refresh();
  };
  // textEdited comes from the user's typing and not from setText, so a name filled in by
  // ShowHeader keeps its customer_id.
  connect(Customer, &QLineEdit::textEdited, this, [this, edited] {
    // A name typed anew is no longer the customer the quote was made for.
    quote_.header.customer_id = 0;
    edited();
  });
  connect(Reference, &QLineEdit::textEdited, this, edited);
  connect(Date, &QDateEdit::dateChanged, this, [this] { DateChosen(); });
  connect(ValidUntil, &QDateEdit::dateChanged, this, [this] { ValidUntilChosen(); });
  connect(VatCountry, &QComboBox::currentIndexChanged, this, edited);
  connect(VatMode, &QComboBox::currentIndexChanged, this, edited);
  connect(Notes, &QPlainTextEdit::textChanged, this, edited);
  // Picking from the list and finishing typing are separate signals, and one choice can send both.
  // The second call finds the code already in the header and returns.
  connect(Currency, &QComboBox::activated, this, [this] { CurrencyChosen(); });
  connect(Currency->lineEdit(), &QLineEdit::editingFinished, this, [this] { CurrencyChosen(); });
  connect(Rate, &QLineEdit::editingFinished, this, [this] { RateTyped(); });
}

// Returns the field's text as UTF-8 within the limit, shortening the field too if needed, so that
// what is seen is what is kept. 600 letters "é" are 600 characters to the field but 1200 bytes
// here.
std::string QuoteWindow::KeptText(QLineEdit* field) {
  std::string text = field->text().toStdString();
  if (text.size() <= kTextFieldLimit) return text;
  // The field counts characters; a text of wide characters can still pass
  // the limit in bytes.
  text = CutToLimit(text, kTextFieldLimit);
  const QSignalBlocker blocker(field);
  field->setText(QString::fromStdString(text));
  SayLimit(field, "Up to 1 KB: the rest was left out.");
  return text;
}

std::string QuoteWindow::KeptNotes() {
  std::string text = Notes->toPlainText().toStdString();
  if (text.size() <= kNotesLimit) return text;
  text = CutToLimit(text, kNotesLimit);
  // Without the blocker, setPlainText would send textChanged and run the edit handler again from
  // within itself.
  const QSignalBlocker blocker(Notes);
  Notes->setPlainText(QString::fromStdString(text));
  // setPlainText leaves the cursor at the start; the user was most likely typing or pasting
  // further on.
  Notes->moveCursor(QTextCursor::End);
  SayLimit(Notes, "Notes hold up to 64 KB: the rest was left out.");
  return text;
}

void QuoteWindow::SayLimit(QWidget* field, const QString& text) {
  // Said at the field, where the typing or pasting happened.
  QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), text, field);
  limit_said_ = text;
}

// Also serves to undo a refused entry: the handlers call it without touching the header, and the
// field returns to the quote's value.
void QuoteWindow::ShowHeader() {
  const QuoteHeader& h = quote_.header;
  const QSignalBlocker b1(Customer), b2(Reference), b3(Date), b4(ValidUntil), b5(VatCountry),
      b6(VatMode), b7(Currency), b8(Rate), b9(Notes);
  Customer->setText(QString::fromStdString(h.customer));
  Reference->setText(QString::fromStdString(h.reference));
  Date->setDate(ToDate(h.date));
  ValidUntil->setDate(ToDate(h.valid_until));
  VatCountry->setCurrentIndex(VatCountry->findText(QString::fromStdString(h.vat_country)));
  VatMode->setCurrentIndex(static_cast<int>(h.vat_treatment));
  // Local VAT charges the reseller's own country, not the customer's.
  const bool local = h.vat_treatment == VatTreatment::kLocal;
  VatNote->setText(local ? QString::fromStdString(h.home_country + " (your home country)")
                         : QString());
  // Setting the same text again would lose the cursor position and the undo history, so notes that
  // already match are left alone.
  if (Notes->toPlainText().toStdString() != h.notes) {
    Notes->setPlainText(QString::fromStdString(h.notes));
  }
  // Must come before the code is set, since refilling clears the box. The box is editable, so a
  // code that is not in the list still shows.
  FillCurrencies();
  Currency->setCurrentText(QString::fromStdString(h.currency.code));
  // The price lists' own currency needs no conversion: its rate field is empty and disabled.
  const bool base = h.currency.code == h.base_currency;
  Rate->setEnabled(!base);
  Rate->setText(base ? QString() : QString::fromStdString(FloatToStr(h.currency.rate)));
  RateDate->setText(base ? QString("price-list currency")
                         : QString::fromStdString(
                               h.currency.date.empty() ? "" : "rate of " + h.currency.date));
}

void QuoteWindow::FillCurrencies() {
  // Only rates kept against this quote's price-list currency can convert it.
  std::vector<std::string> codes{quote_.header.base_currency};
  std::vector<CurrencyRate> saved;
  if (store_ && !store_->ListCurrencies(saved, quote_.header.base_currency)) {
    for (const CurrencyRate& c : saved) {
      if (c.code != codes.front()) codes.push_back(c.code);
    }
  }
  const QSignalBlocker block(Currency);
  Currency->clear();
  for (const std::string& code : codes) Currency->addItem(QString::fromStdString(code));
}

void QuoteWindow::CurrencyChosen() {
  QuoteHeader& h = quote_.header;
  const std::string code = Currency->currentText().trimmed().toUpper().toStdString();
  // Upper case is compared, so typing "usd" over USD changes nothing and keeps the rate and its
  // date.
  if (code == h.currency.code) return;
  if (!IsCurrencyCode(code)) {
    // The quote keeps its currency: a half-typed code converts nothing.
    Message("\"" + code + "\" is no currency code: use three letters, such as USD");
    ShowHeader();
    return;
  }
  if (code == h.base_currency) {
    // One unit buys one unit, and there is no date because this rate was never looked up.
    h.currency = CurrencyRate{code, 1, ""};
  } else {
    // A currency set up before against these price lists' currency brings its
    // last rate; a new one waits for its rate, and the totals say so until then.
    h.currency = CurrencyRate{code, 0, ""};
    std::vector<CurrencyRate> saved;
    if (Store() != nullptr && !store_->ListCurrencies(saved, h.base_currency)) {
      for (const CurrencyRate& c : saved) {
        if (c.code == code) h.currency = c;
      }
    }
  }
  ShowHeader();
  Refresh();
}

// Checks a typed rate in full before the header changes. A refusal shows a message and puts the
// old rate back.
void QuoteWindow::RateTyped() {
  QuoteHeader& h = quote_.header;
  if (h.currency.code == h.base_currency) return;
  std::string text = Rate->text().trimmed().toStdString();
  // A decimal comma is taken as price cells take it.
  if (text.find('.') == std::string::npos && std::count(text.begin(), text.end(), ',') == 1) {
    text[text.find(',')] = '.';
  }
  // Leaving the field without a change also ends up here; without this return it would stamp an
  // old rate with today's date.
  if (text == FloatToStr(h.currency.rate)) {
    ShowHeader();
    return;
  }
  double rate = 0;
  std::optional<std::string> refusal;
  if (!TryStrToFloat(text, rate)) {
    refusal = "The rate must be a number above 0 and at most 1000000, such as 1.085";
  } else {
    refusal = RateRefusal(quote_, rate);
  }
  if (refusal) {
    Message(*refusal);
    ShowHeader();
    return;
  }
  h.currency.rate = rate;
  h.currency.date = TodayIso();
  // The rate is kept for the currency against these price lists' currency,
  // so the next quote in it starts there.
  if (IsCurrencyCode(h.currency.code) && Store() != nullptr) {
    // A failure is reported, but the quote keeps the new rate: only the starting value for later
    // quotes is lost.
    if (auto failure = store_->SaveCurrency(h.currency, h.base_currency)) Message(failure->message);
  }
  ShowHeader();
  Refresh();
}

void QuoteWindow::DateChosen() {
  QuoteHeader& h = quote_.header;
  const std::string date = FromDate(Date);
  if (date == h.date) return;
  // The quote stays valid for as many days as it was.
  const std::optional<int> days = DaysBetween(h.date, h.valid_until);
  h.date = date;
  if (days) {
    if (std::optional<std::string> moved = AddDays(date, *days)) h.valid_until = *moved;
  }
  ShowHeader();
  Refresh();
}

void QuoteWindow::ValidUntilChosen() {
  QuoteHeader& h = quote_.header;
  const std::string until = FromDate(ValidUntil);
  if (until == h.valid_until) return;
  // Text order is date order in yyyy-MM-dd form. The quote's own date is accepted as the last
  // valid day.
  if (until < h.date) {
    Message("The quote cannot be valid until " + until + ", before its date " + h.date);
    ShowHeader();
    return;
  }
  h.valid_until = until;
  Refresh();
}

// Without dialogs in the context the text is dropped silently, so callers must not rely on it
// having been seen.
void QuoteWindow::Message(const std::string& text) const {
  if (context_.dialogs != nullptr) context_.dialogs->ShowMessage(QString::fromStdString(text));
}

Quote QuoteWindow::FreshQuote() const {
  // Asked anew for each quote, so current VAT settings apply; without a source, a default
  // VatChoice is used.
  const VatChoice vat = context_.vat ? context_.vat() : VatChoice{};
  return NewQuote(TodayIso(), vat.country, vat.mode, vat.home_country, base_currency_);
}

// Replaces the quote in the window without asking; callers settle first what happens to unsaved
// changes.
void QuoteWindow::Show(Quote quote, std::optional<Repricing> repricing) {
  // What another window did is news only until this window shows a quote anew.
  OtherSave->hide();
  // Notes longer than a quote may hold (from a database written by hand)
  // would take the window minutes to lay out: what is shown and saved is
  // their first 64 KB.
  quote.header.notes = CutToLimit(quote.header.notes, kNotesLimit);
  quote_ = std::move(quote);
  // Copied after the notes were cut, so that the cut alone does not make the quote differ from its
  // saved state.
  saved_ = quote_;
  repricing_ = std::move(repricing);
  ShowHeader();
  Refresh();
}

void QuoteWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Qt sends this event on losing activation as well as on gaining it; the second test keeps the
  // check to the gain.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) CheckOtherSaves();
}

void QuoteWindow::closeEvent(QCloseEvent* event) {
  // Closing only hides the window: the quote stays as it is until it is
  // saved or thrown away with New or Open.
  QWidget::closeEvent(event);
}

}  // namespace pricora
