// The main window guarding the edits of the Dealerdesk price table: they are
// marked in the title until saved, and whatever would reload the table over
// them asks first.
#include <QRadioButton>
#include <QSignalBlocker>

#include "app/pricoraunit.h"
#include "widgets/dialogs.h"

namespace pricora {

namespace {

constexpr const char* kWindowTitle = "Zorvane Reseller Calculator";

}  // namespace

void TpricoraForm::SetPricesEdited(bool edited) {
  prices_edited_ = edited;
  setWindowTitle(edited ? QString("*") + kWindowTitle : QString(kWindowTitle));
}

bool TpricoraForm::ConfirmDropPriceEdits() {
  if (!prices_edited_) return true;
  // Without anyone to ask, edits are never thrown away.
  if (dialogs_ == nullptr) return false;
  switch (dialogs_->AskSaveDiscardCancel("Save your price changes?")) {
    case Dialogs::SaveAnswer::kSave:
      // A save that failed has said why; the edits stay for another try.
      return saveHosting();
    case Dialogs::SaveAnswer::kDiscard:
      // The user gave them up, even should the reload that follows find no
      // price list to replace them with.
      SetPricesEdited(false);
      return true;
    case Dialogs::SaveAnswer::kCancel:
      break;
  }
  return false;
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
  DoLoadPrices();
}

}  // namespace pricora
