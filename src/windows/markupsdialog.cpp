/*
 * Edits the default markups, one percentage per service, and a currency code, both held in the
 * quote store. Load fills the fields from the store, and OK runs SaveValues, which checks the
 * currency before it writes and closes the dialog only on success. A change of the currency text,
 * typed or set by Load, makes ShowRates sort the kept rates anew. A store must be given, while the
 * dialogs pointer may be null: failures are then not shown.
 */
#include "windows/markupsdialog.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "base/numbers.h"
#include "store/quotestore.h"
#include "widgets/dialogs.h"

namespace pricora {

// Builds the widgets without reading the store, so the fields hold no saved values until Load is
// called.
MarkupsDialog::MarkupsDialog(QuoteStore* store, Dialogs* dialogs, QWidget* parent)
    : QDialog(parent), store_(store), dialogs_(dialogs) {
  setObjectName("MarkupsDialog");
  setWindowTitle("Markups");
  auto* form = new QFormLayout(this);
  auto* intro = new QLabel("The markup a new quote line takes, in percent of its cost. "
                           "Dealerdesk lines sell at the sell prices of the price table.",
                           this);
  intro->setWordWrap(true);
  form->addRow(intro);
  // Field i belongs to kMarkupServices[i] here, in Load and in SaveValues; the index is all that
  // ties a percentage to its service.
  for (size_t i = 0; i < Percent.size(); ++i) {
    const QString name = ServiceName(kMarkupServices[i]);
    auto* spin = new QDoubleSpinBox(this);
    spin->setObjectName(name + "Markup");
    spin->setAccessibleName(name);
    // Set before Load gives a value, because setValue pulls a number into this range. At -100 a
    // cost of 80 sells at 0, at 25 it sells at 100.
    spin->setRange(-100, 100000);
    spin->setDecimals(2);
    spin->setSuffix(" %");
    form->addRow(name, spin);
    Percent[i] = spin;
  }
  BaseCurrency = new QLineEdit(this);
  BaseCurrency->setObjectName("BaseCurrency");
  BaseCurrency->setAccessibleName("Price list currency");
  BaseCurrency->setMaxLength(3);
  // Shorter and lower-case text is let through while typing: ShowRates and SaveValues put it in
  // capitals, and only SaveValues insists on a full code.
  BaseCurrency->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[A-Za-z]{0,3}"), BaseCurrency));
  form->addRow("Price list currency", BaseCurrency);
  RatesNote = new QLabel(this);
  RatesNote->setObjectName("RatesNote");
  RatesNote->setTextFormat(Qt::PlainText);
  RatesNote->setWordWrap(true);
  form->addRow(RatesNote);
  connect(BaseCurrency, &QLineEdit::textChanged, this, [this] { ShowRates(); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OkButton = new QPushButton("OK", this);
  OkButton->setObjectName("OkButton");
  OkButton->setAccessibleName("OK");
  OkButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setAccessibleName("Cancel");
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  form->addRow(buttons);
  connect(OkButton, &QPushButton::clicked, this, [this] {
    if (SaveValues()) accept();
  });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void MarkupsDialog::Load() {
  Markups markups;
  std::string base = "EUR";
  // The currency is read only if the markups were, so after a failure here it shows as EUR.
  StoreResult failure = store_->LoadMarkups(markups);
  if (!failure) failure = store_->LoadBaseCurrency(base);
  if (failure && dialogs_ != nullptr) {
    dialogs_->ShowMessage(QString::fromStdString(failure->message));
  }
  for (size_t i = 0; i < Percent.size(); ++i) Percent[i]->setValue(markups.For(kMarkupServices[i]));
  BaseCurrency->setText(QString::fromStdString(base));
  // setText reports only a text that differs, so with the same currency as before the note would
  // otherwise miss rates kept since.
  ShowRates();
}

void MarkupsDialog::ShowRates() {
  const std::string base = BaseCurrency->text().trimmed().toUpper().toStdString();
  std::vector<KeptRate> kept;
  // A list that cannot be read counts as empty and hides the note; a message here could come at
  // every keystroke.
  if (store_->ListKeptRates(kept)) kept.clear();
  std::string offered;
  std::string other;
  std::string other_bases;
  for (const KeptRate& k : kept) {
    if (k.base == base) {
      offered += (offered.empty() ? "" : ", ") + k.rate.code + " " + FloatToStr(k.rate.rate);
    } else {
      other += (other.empty() ? "" : ", ") + k.rate.code;
      // Names each currency once: rates set against USD, GBP and USD again read "USD or GBP".
      if (other_bases.find(k.base) == std::string::npos) {
        other_bases += (other_bases.empty() ? "" : " or ") + k.base;
      }
    }
  }
  std::string text;
  if (!offered.empty()) text = "Kept rates per " + base + ": " + offered + ".";
  if (!other.empty()) {
    // A rate of CHF per EUR says nothing of CHF per USD.
    text += (text.empty() ? "" : "\n") + std::string("Not offered: ") + other +
            ", whose rates were set against " + other_bases +
            ", not against the price lists' currency " + base + ". Type their rates again in a quote.";
  }
  RatesNote->setText(QString::fromStdString(text));
  RatesNote->setVisible(!text.empty());
}

bool MarkupsDialog::SaveValues() {
  Markups markups;
  for (size_t i = 0; i < Percent.size(); ++i) markups.Set(kMarkupServices[i], Percent[i]->value());
  const std::string base = BaseCurrency->text().trimmed().toUpper().toStdString();
  StoreResult failure;
  // This test comes first and each later step needs the earlier ones to succeed, so a bad code
  // leaves the store untouched.
  if (!IsCurrencyCode(base)) {
    failure = StoreError{StoreFault::kRefused,
                         "\"" + base + "\" is no currency code: use three letters, such as EUR"};
  }
  if (!failure) failure = store_->SaveMarkups(markups);
  if (!failure) failure = store_->SaveBaseCurrency(base);
  if (failure) {
    if (dialogs_ != nullptr) dialogs_->ShowMessage(QString::fromStdString(failure->message));
    return false;
  }
  // Sent after both writes, since the Quote window answers it by reading the currency back from
  // the store.
  emit Saved();
  return true;
}

}  // namespace pricora
