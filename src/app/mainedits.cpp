// The main window guarding the edits of the Dealerdesk price table: they are
// marked in the title until saved, and whatever would reload the table over
// them asks first.
#include <QRadioButton>
#include <QSignalBlocker>

#include "app/pricoraunit.h"
#include "app/priceedits.h"
#include "app/pricefetch.h"
#include "widgets/dialogs.h"
#include "windows/quotewindow.h"

namespace pricora {

void TpricoraForm::SetPricesEdited(bool edited) { edits_->Mark(edited); }

bool TpricoraForm::PricesEdited() const { return edits_->Edited(); }

Dialogs::SaveAnswer TpricoraForm::AskAboutPriceEdits() { return edits_->Ask(); }

bool TpricoraForm::ConfirmDropPriceEdits() { return edits_->ConfirmDrop(); }

bool TpricoraForm::MayClose() {
  // A fetch under way has asked about the edits before it started. Both
  // questions are asked before anything is saved, so Cancel on either leaves
  // everything as it was.
  const Dialogs::SaveAnswer prices =
      fetch_->Running() ? Dialogs::SaveAnswer::kDiscard : AskAboutPriceEdits();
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
  if (PricesEdited()) {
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
