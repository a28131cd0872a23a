// The main window's VAT: the country menu, the three modes beside it (VAT
// Excempt, Local VAT, VIES) and the reseller's home country.
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QMenu>
#include <QSignalBlocker>

#include "app/pricoraunit.h"
#include "pricing/vat.h"

namespace pricora {

VatChoice TpricoraForm::SelectedVat() const {
  return VatChoice{SelectedCountryName(), state_.SelectedVATMode, state_.HomeCountry};
}

void TpricoraForm::ShowVatChoice() {
  PricoraRibbon* r = SpkToolbar1;
  r->VATButtonDropdown->SetImageIndex(FirstFlagImage + state_.SelectedVATCountry);
  const QList<QAction*> entries = r->VATPopMenu->actions();
  for (qsizetype i = 0; i < entries.size(); ++i) {
    entries[i]->setChecked(i == state_.SelectedVATCountry);
  }
  const VatMode mode = state_.SelectedVATMode;
  const QSignalBlocker b1(r->VATExcemptSmallButton);
  const QSignalBlocker b2(r->SpkCheckbox1);
  const QSignalBlocker b3(r->SpkCheckbox2);
  r->VATExcemptSmallButton->setChecked(mode == VatMode::kExempt);
  r->SpkCheckbox1->setChecked(mode == VatMode::kLocal);
  r->SpkCheckbox2->setChecked(mode == VatMode::kReverseCharge);
}

void TpricoraForm::VATMenuItemClick(QAction* item) {
  // The entry's position, not its text: a theme may decorate the text with an
  // accelerator, and the position is the country's place in the VAT table.
  const int i = static_cast<int>(SpkToolbar1->VATPopMenu->actions().indexOf(item));
  if (i >= 0) state_.SelectedVATCountry = i;
  ShowVatChoice();
  RememberVat();
  UpdateStatus(QString::fromStdString(VatChoiceInWords(SelectedVat())), 0);
  DoRecalculate();
}

void TpricoraForm::VatModeToggled(VatMode mode, bool on) {
  if (on) {
    state_.SelectedVATMode = mode;
  } else if (state_.SelectedVATMode == mode) {
    state_.SelectedVATMode = VatMode::kCountry;
  }
  ShowVatChoice();
  RememberVat();
  UpdateStatus(QString::fromStdString(VatChoiceInWords(SelectedVat())), 0);
  DoRecalculate();
}

void TpricoraForm::SetHomeCountry(const std::string& country) {
  for (const std::string& name : VATCountryNames()) {
    if (name != country) continue;
    if (state_.HomeCountry == country) return;
    state_.HomeCountry = country;
    RememberVat();
    if (state_.SelectedVATMode == VatMode::kLocal) {
      UpdateStatus(QString::fromStdString(VatChoiceInWords(SelectedVat())), 0);
      DoRecalculate();
    }
    return;
  }
}

}  // namespace pricora
