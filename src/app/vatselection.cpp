/*
 * Keeps the VAT choice in step between the session, the ribbon and the user's config. The session
 * holds the working copy: a change copies it, alters one field and hands it to Choose, which
 * stores it, redraws the ribbon from it and then saves it. LoadRemembered stores and redraws too,
 * but writes nothing back.
 */
#include "app/vatselection.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QSignalBlocker>

#include "app/mainribbon.h"
#include "pricing/vat.h"
#include "widgets/userconfig.h"

namespace pricora {

VatSelection::VatSelection(PricoraRibbon* ribbon, Session& session,
                           std::shared_ptr<UserConfig> config)
    : ribbon_(ribbon), session_(session), config_(std::move(config)) {}

void VatSelection::LoadRemembered(const UserConfig& config) {
  VatChoice choice = session_.Vat();
  const std::string country = config.value("vat/country").toString().toStdString();
  // Each remembered value is tested by itself: an unknown country leaves the session's country in
  // place, while a valid mode is still taken over.
  if (VATCountryIndex(country) >= 0) choice.country = country;
  if (auto mode = VatModeFromKey(config.value("vat/mode").toString().toStdString())) {
    choice.mode = *mode;
  }
  const std::string home = config.value("vat/home_country").toString().toStdString();
  if (VATCountryIndex(home) >= 0) choice.home_country = home;
  session_.SetVat(choice);
  Show();
}

bool VatSelection::ChooseCountry(int index) {
  const std::vector<std::string> countries = VATCountryNames();
  if (index < 0 || index >= static_cast<int>(countries.size())) {
    // Redrawn even for a refused index, so that the ribbon matches the unchanged choice.
    Show();
    return false;
  }
  VatChoice choice = session_.Vat();
  choice.country = countries[static_cast<size_t>(index)];
  Choose(choice);
  return true;
}

void VatSelection::ToggleMode(VatMode mode, bool on) {
  VatChoice choice = session_.Vat();
  // Switching off a mode that is not the current one leaves the choice alone: under kExempt,
  // ToggleMode(kLocal, false) keeps kExempt.
  if (on) {
    choice.mode = mode;
  } else if (choice.mode == mode) {
    choice.mode = VatMode::kCountry;
  }
  Choose(choice);
}

bool VatSelection::SetHomeCountry(const std::string& country) {
  if (VATCountryIndex(country) < 0 || session_.Vat().home_country == country) return false;
  VatChoice choice = session_.Vat();
  choice.home_country = country;
  Choose(choice);
  return true;
}

void VatSelection::Choose(const VatChoice& choice) {
  session_.SetVat(choice);
  Show();
  Remember();
}

void VatSelection::Show() {
  const VatChoice& choice = session_.Vat();
  const int country = VATCountryIndex(choice.country);
  // Flags and menu entries must stand in the VAT table's order: country 3 takes image
  // FirstFlagImage + 3 and checks entry 3.
  ribbon_->VATButtonDropdown->SetImageIndex(FirstFlagImage + country);
  const QList<QAction*> entries = ribbon_->VATPopMenu->actions();
  for (qsizetype i = 0; i < entries.size(); ++i) entries[i]->setChecked(i == country);
  // The blockers must exist before the setChecked calls below and last until the function returns.
  const QSignalBlocker b1(ribbon_->VATExcemptSmallButton);
  const QSignalBlocker b2(ribbon_->SpkCheckbox1);
  const QSignalBlocker b3(ribbon_->SpkCheckbox2);
  ribbon_->VATExcemptSmallButton->setChecked(choice.mode == VatMode::kExempt);
  ribbon_->SpkCheckbox1->setChecked(choice.mode == VatMode::kLocal);
  ribbon_->SpkCheckbox2->setChecked(choice.mode == VatMode::kReverseCharge);
}

void VatSelection::Remember() {
  const VatChoice& choice = session_.Vat();
  UserConfig* config = config_.get();
  config->setValue("vat/country", QString::fromStdString(choice.country));
  config->setValue("vat/mode", VatModeKey(choice.mode));
  config->setValue("vat/home_country", QString::fromStdString(choice.home_country));
}

}  // namespace pricora
