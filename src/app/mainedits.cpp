// The main window guarding the edits of the Dealerdesk price table: they are
// marked in the title until saved, and whatever would reload the table over
// them asks first.
#include <QRadioButton>
#include <QSignalBlocker>

#include "app/pricoraunit.h"
#include "widgets/dialogs.h"
#include "windows/quotewindow.h"

namespace pricora {

namespace {

constexpr const char* kWindowTitle = "Zorvane Reseller Calculator";

}  // namespace

void TpricoraForm::SetPricesEdited(bool edited) {
  prices_edited_ = edited;
  setWindowTitle(edited ? QString("*") + kWindowTitle : QString(kWindowTitle));
}

Dialogs::SaveAnswer TpricoraForm::AskAboutPriceEdits() {
  if (!prices_edited_) return Dialogs::SaveAnswer::kDiscard;
  // Without anyone to ask, edits are never thrown away.
  if (dialogs_ == nullptr) return Dialogs::SaveAnswer::kCancel;
  return dialogs_->AskSaveDiscardCancel("Save your price changes?");
}

bool TpricoraForm::ConfirmDropPriceEdits() {
  switch (AskAboutPriceEdits()) {
    case Dialogs::SaveAnswer::kSave:
      // A save that failed has said why; the edits stay for another try.
      return saveHosting();
    case Dialogs::SaveAnswer::kDiscard:
      // The edits stay marked until the reload really replaces them: an
      // action that stops before (a question cancelled after this one, a
      // list that cannot be read) leaves them as they were.
      return true;
    case Dialogs::SaveAnswer::kCancel:
      break;
  }
  return false;
}

bool TpricoraForm::MayClose() {
  // A fetch under way has asked about the edits before it started. Both
  // questions are asked before anything is saved, so Cancel on either leaves
  // everything as it was.
  const Dialogs::SaveAnswer prices =
      fetch_job_ ? Dialogs::SaveAnswer::kDiscard : AskAboutPriceEdits();
  if (prices == Dialogs::SaveAnswer::kCancel) return false;
  const Dialogs::SaveAnswer quote =
      QuoteForm.Made() ? QuoteForm->AskSaveDiscardCancel() : Dialogs::SaveAnswer::kDiscard;
  if (quote == Dialogs::SaveAnswer::kCancel) return false;
  if (prices == Dialogs::SaveAnswer::kSave && !saveHosting()) return false;
  if (quote == Dialogs::SaveAnswer::kSave && !QuoteForm->SaveQuote()) return false;
  return true;
}

void TpricoraForm::ReloadButtonClick() {
  if (ConfirmDropPriceEdits()) DoLoadPrices();
}

void TpricoraForm::PricingRadioButtonClick(QRadioButton* on, QRadioButton* other) {
  if (prices_edited_) {
    // The edits were made under the pricing selected before the click, and
    // are saved under it (a Save under Custom Pricing also keeps the list).
    // Cancel leaves that pricing selected.
    {
      const QSignalBlocker quiet_on(on);
      const QSignalBlocker quiet_other(other);
      other->setChecked(true);
    }
    if (!ConfirmDropPriceEdits()) return;
    const QSignalBlocker quiet_on(on);
    const QSignalBlocker quiet_other(other);
    on->setChecked(true);
  }
  session_.SetCustomPricing(on == SpkToolbar1->CustSpkRadioButton);
  DoLoadPrices();
}

}  // namespace pricora
