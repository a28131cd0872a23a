// The main window's VAT handlers: the ribbon's country menu and mode buttons,
// and the Settings window's home country, through its VatSelection.
#include <QAction>
#include <QMenu>

#include "app/pricoraunit.h"
#include "app/vatselection.h"

namespace pricora {

VatChoice TpricoraForm::SelectedVat() const { return session_.Vat(); }

void TpricoraForm::VATMenuItemClick(QAction* item) {
  // The entry's position, not its text: a theme may decorate the text with an
  // accelerator, and the position is the country's place in the VAT table.
  vat_->ChooseCountry(static_cast<int>(SpkToolbar1->VATPopMenu->actions().indexOf(item)));
  VatChanged();
}

void TpricoraForm::VatModeToggled(VatMode mode, bool on) {
  vat_->ToggleMode(mode, on);
  VatChanged();
}

void TpricoraForm::SetHomeCountry(const std::string& country) {
  // The home country counts only under local VAT.
  if (vat_->SetHomeCountry(country) && session_.Vat().mode == VatMode::kLocal) VatChanged();
}

void TpricoraForm::VatChanged() {
  UpdateStatus(QString::fromStdString(VatChoiceInWords(SelectedVat())), 0);
  DoRecalculate();
}

}  // namespace pricora
