#pragma once
// The VAT the window's totals carry, as the ribbon shows and chooses it: the
// country menu, the three modes beside it (VAT Excempt, Local VAT, VIES) and
// the reseller's home country from the Settings window. It keeps the choice in
// the session and in the user's config file; the window recalculates.
#include <memory>
#include <string>

#include "pricing/session.h"

namespace pricora {

class PricoraRibbon;
class UserConfig;

class VatSelection {
 public:
  // `ribbon` and `session` outlive it; `config` is the user's config file.
  VatSelection(PricoraRibbon* ribbon, Session& session, std::shared_ptr<UserConfig> config);

  // The remembered country, mode and home country (each kept only when it
  // makes sense), shown on the ribbon.
  void LoadRemembered(const UserConfig& config);
  // Menu entry `index` of the VAT table; false for none.
  bool ChooseCountry(int index);
  // A mode button switched on or off: the modes exclude each other, and
  // switching the pressed one off returns to the country's rate.
  void ToggleMode(VatMode mode, bool on);
  // The Settings window's home country (a VAT table name); false, changing
  // nothing, for another name or the one already chosen.
  bool SetHomeCountry(const std::string& country);

 private:
  // The ribbon shows the choice (flag, checked menu entry, pressed mode
  // button), with no change signal raised.
  void Show();
  void Remember();
  void Choose(const VatChoice& choice);

  PricoraRibbon* ribbon_;
  Session& session_;
  std::shared_ptr<UserConfig> config_;
};

}  // namespace pricora
