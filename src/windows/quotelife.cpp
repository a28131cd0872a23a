// The Quote window's side of a quote's life: the status row with its marks,
// the history, what a quote that went to the customer lets change (nothing:
// it is revised instead), and the question after a customer's sheet.
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "quotes/dates.h"
#include "quotes/lifecycle.h"
#include "widgets/dialogs.h"
#include "windows/quoteopendialog.h"
#include "windows/quotewindow.h"

namespace pricora {

namespace {

// The status as a reader takes it in at a glance: its word and a colour of
// its own, readable on light and dark palettes alike.
QString StatusStyle(ShownStatus status) {
  const char* colour = "#5f6b76";  // Draft, Superseded: grey
  switch (status) {
    case ShownStatus::kSent: colour = "#1565c0"; break;
    case ShownStatus::kAccepted: colour = "#2e7d32"; break;
    case ShownStatus::kDeclined: colour = "#c62828"; break;
    case ShownStatus::kExpired: colour = "#b26a00"; break;
    default: break;
  }
  return QString("QLabel { color: white; background: %1; border-radius: 3px; padding: 1px 8px;"
                 " font-weight: bold; }")
      .arg(colour);
}

// A quote that has no number yet is called "the quote", so that the question still reads as a
// sentence: "Who accepted the quote, and on which day?"
std::string Named(const QuoteHeader& h) {
  return h.number.empty() ? std::string("the quote") : h.number;
}

}  // namespace

// The row goes at the end of the layout as it stands, so the moment of this call decides where it
// appears. The cast is unchecked: layout() must already be a QVBoxLayout. ShowLife enables or
// disables the buttons later.
void QuoteWindow::BuildLifeRow(QWidget* parent) {
  auto* row = new QHBoxLayout;
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  auto* caption = new QLabel("Status", parent);
  row->addWidget(caption);
  StatusLabel = new QLabel(parent);
  StatusLabel->setObjectName("StatusLabel");
  StatusLabel->setTextFormat(Qt::PlainText);
  StatusLabel->setAccessibleName("Status");
  row->addWidget(StatusLabel);
  row->addSpacing(12);
  auto button = [&](QPushButton*& out, const char* name, const QString& label, const QString& tip,
                    auto slot) {
    out = new QPushButton(label, parent);
    out->setObjectName(name);
    out->setAccessibleName(label);
    out->setToolTip(tip);
    // In a dialog, Enter presses an auto-default button; Enter typed in a field must not mark or
    // revise the quote.
    out->setAutoDefault(false);
    row->addWidget(out);
    connect(out, &QPushButton::clicked, this, slot);
  };
  button(MarkSentButton, "MarkSentButton", "Mark as Sent",
         "The customer has the quote: it is kept as it is from now on", [this] { MarkSent(); });
  button(MarkAcceptedButton, "MarkAcceptedButton", "Mark as Accepted…",
         "The customer accepted the quote", [this] { MarkAccepted(); });
  button(MarkDeclinedButton, "MarkDeclinedButton", "Mark as Declined…",
         "The customer declined the quote", [this] { MarkDeclined(); });
  button(ReviseButton, "ReviseButton", "Revise",
         "A new draft revision of this quote; this one stays as the customer saw it",
         [this] { Revise(false); });
  row->addStretch(1);
}

// Derives the whole row from quote_ and today's date, so a quote can turn expired without being
// changed. The label follows the shown status, while the buttons and fields follow the stored one:
// an expired quote is not final and can still be accepted or declined.
void QuoteWindow::ShowLife() {
  const QuoteHeader& h = quote_.header;
  const ShownStatus shown = ShownStatusOf(h.status, h.valid_until, h.superseded, TodayIso());
  QString words = ShownStatusName(shown);
  if (shown == ShownStatus::kExpired) words += " (" + QString::fromStdString(h.valid_until) + ")";
  StatusLabel->setText(words);
  StatusLabel->setStyleSheet(StatusStyle(shown));
  const bool read_only = IsReadOnly(h.status);
  const bool final_status = h.status == QuoteStatus::kAccepted || h.status == QuoteStatus::kDeclined;
  // Sending needs a draft; accepting and declining are open to a draft as well, until one of the
  // two is stored. A quote without lines can't be marked at all.
  MarkSentButton->setEnabled(h.status == QuoteStatus::kDraft && !quote_.lines.empty());
  MarkAcceptedButton->setEnabled(!final_status && !quote_.lines.empty());
  MarkDeclinedButton->setEnabled(!final_status && !quote_.lines.empty());
  // The same two conditions that Revise checks itself: the status is read-only and the store has
  // given the quote an id.
  ReviseButton->setEnabled(read_only && h.id != 0);

  History->clear();
  // Walked backwards, so the latest entry stands on top.
  for (auto it = h.history.rbegin(); it != h.history.rend(); ++it) {
    History->addItem(QString::fromStdString(HistoryLine(*it)));
  }
  if (h.history.empty()) {
    auto* none = new QListWidgetItem(h.id == 0 ? "Not saved yet" : "A draft: not sent yet");
    // Without flags the entry is plain text in the list: it can't be selected like a real history
    // entry.
    none->setFlags(Qt::NoItemFlags);
    History->addItem(none);
  }

  // What the customer was sent stays as sent: nothing of it is edited.
  for (QLineEdit* field : {Customer, Reference, Rate}) field->setReadOnly(read_only);
  Notes->setReadOnly(read_only);
  for (QWidget* field : std::initializer_list<QWidget*>{Date, ValidUntil, VatCountry, VatMode,
                                                        Currency}) {
    field->setEnabled(!read_only);
  }
  // The table itself stays enabled, so the lines of a read-only quote can still be selected and
  // scrolled. A draft gets back the triggers that BuildTables set.
  Lines->setEditTriggers(read_only ? QAbstractItemView::NoEditTriggers
                                   : QAbstractItemView::DoubleClicked |
                                         QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed);
  // Refresh calls FillLines first, so for Remove, Move up and Move down this setting is the one
  // that stands. LineOptionsButton is not in the list because FillLines already looks at the
  // status for it.
  for (QPushButton* b : {RemoveButton, UpButton, DownButton, SaveButton, DetailsButton}) {
    b->setEnabled(!read_only);
  }
  // The button does what its text says: on a read-only quote, UpdatePrices goes to Revise(true)
  // instead of changing the lines.
  UpdatePricesButton->setText(read_only ? "Make a revision at today's prices" : "Update prices");
}

// The common path of the three marks: save a changed draft, let the store mark a copy, then show
// that copy. quote_ is replaced after the store agreed, so a plain failure leaves the window as it
// was.
bool QuoteWindow::Mark(StatusChange change) {
  if (IsReadOnly(quote_.header.status) && !quote_.header.id) return false;
  // What is marked is what the store holds: a draft's changes are saved first.
  if (quote_.header.status == QuoteStatus::kDraft && (quote_.header.id == 0 || Modified())) {
    if (!SaveQuote()) return false;
  }
  QuoteStore* store = Store();
  if (store == nullptr) return false;
  store->SetUserName(context_.user_name ? context_.user_name() : std::string());
  Quote marked = quote_;
  QuoteConflict conflict;
  if (StoreResult failure = store->MarkStatus(marked, change, &conflict)) {
    // A filled number tells a conflict from other failures; ResolveConflict then takes over, and
    // its result becomes this method's.
    if (!conflict.number.empty()) return ResolveConflict(conflict, failure->message);
    Message(failure->message);
    return false;
  }
  // The re-pricing marks pair with the lines by index and are handed to Show along with the marked
  // quote, so the bar of changed prices outlasts the marking.
  std::optional<Repricing> marks = repricing_;
  Show(std::move(marked), std::move(marks));
  emit StoreWritten();
  if (open_dialog_ != nullptr && open_dialog_->isVisible()) open_dialog_->Refill();
  return true;
}

bool QuoteWindow::MarkSent() { return Mark(StatusChange{QuoteStatus::kSent}); }

// Asks about an expired quote first, then for name and day, and marks last. Leaving at either
// question changes nothing. The form starts with the customer and today's date filled in.
bool QuoteWindow::MarkAccepted() {
  if (context_.dialogs == nullptr) return false;
  const QuoteHeader& h = quote_.header;
  const std::string today = TodayIso();
  if (AsksBeforeAccepting(h.status, h.valid_until, today) &&
      !context_.dialogs->AskOkCancel(QString::fromStdString(
          Named(h) + " expired on " + h.valid_until +
          ": its last day to be accepted has passed. Mark it as accepted all the same?"))) {
    return false;
  }
  const std::optional<QStringList> answer = context_.dialogs->AskForm(
      "Mark as Accepted",
      QString::fromStdString("Who accepted " + Named(h) + ", and on which day?"),
      {{"Accepted by", QString::fromStdString(h.customer)},
       {"On (YYYY-MM-DD)", QString::fromStdString(today)}});
  if (!answer || answer->size() != 2) return false;
  StatusChange change{QuoteStatus::kAccepted};
  change.accepted_by = (*answer)[0].trimmed().toStdString();
  change.on = (*answer)[1].trimmed().toStdString();
  // Checked before Mark, because Mark may save a draft first: a mistyped day must not cause that
  // write.
  if (!IsIsoDate(change.on)) {
    Message("\"" + change.on + "\" is no date such as " + today + ": nothing was marked.");
    return false;
  }
  return Mark(std::move(change));
}

bool QuoteWindow::MarkDeclined() {
  if (context_.dialogs == nullptr) return false;
  QStringList reasons;
  // The first reason is the form's preset, so kDeclineReasons must hold at least one entry.
  for (const char* reason : kDeclineReasons) reasons.push_back(reason);
  const std::optional<QStringList> answer = context_.dialogs->AskForm(
      "Mark as Declined",
      QString::fromStdString("Why did the customer decline " + Named(quote_.header) + "?"),
      {{"Reason", reasons.front(), reasons}, {"Note (optional)", QString(), {}, true}});
  if (!answer || answer->size() != 2) return false;
  StatusChange change{QuoteStatus::kDeclined};
  change.reason = (*answer)[0].toStdString();
  change.note = (*answer)[1].trimmed().toStdString();
  return Mark(std::move(change));
}

// Makes a new quote from the shown one, saves it and then shows it in its place. If the store
// refuses, the sent quote stays on screen.
bool QuoteWindow::Revise(bool at_todays_prices) {
  if (!IsReadOnly(quote_.header.status) || quote_.header.id == 0) return false;
  Quote revision = MakeRevision(quote_, TodayIso());
  // Saved at once: the number it gets is the one the reseller sees.
  QuoteStore* store = Store();
  if (store == nullptr) return false;
  store->SetUserName(context_.user_name ? context_.user_name() : std::string());
  if (context_.vat) revision.header.home_country = context_.vat().home_country;
  std::optional<Repricing> marks = repricing_;
  if (at_todays_prices && marks) {
    // Applied before the save, so the stored revision has the new prices from the start. The used
    // marks are dropped and worked out afresh below.
    ApplyRepricing(revision, *marks);
    marks.reset();
  }
  if (StoreResult failure = store->Save(revision)) {
    Message(failure->message);
    return false;
  }
  // The answer about adding lines belonged to the old quote. ChooseQuoteForLine sets the new id
  // itself when it was the one that asked for the revision.
  line_target_asked_ = 0;
  if (!marks && context_.price_lists) {
    marks = RepriceQuote(revision, context_.price_lists());
  }
  Show(std::move(revision), std::move(marks));
  emit StoreWritten();
  if (open_dialog_ != nullptr && open_dialog_->isVisible()) open_dialog_->Refill();
  return true;
}

void QuoteWindow::OfferMarkSent() {
  const QuoteHeader& h = quote_.header;
  // With an id and no changes the store already holds what is on screen, so Mark has nothing to
  // save first.
  if (context_.dialogs == nullptr || h.status != QuoteStatus::kDraft || h.id == 0 || Modified()) {
    return;
  }
  const Dialogs::Choice choice = context_.dialogs->AskChoice(
      QString::fromStdString("Mark " + h.number + " as sent?"), {"Mark as Sent", "Not now"});
  if (choice.index == 0) MarkSent();
}

}  // namespace pricora
