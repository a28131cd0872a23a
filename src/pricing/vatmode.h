#pragma once
// How VAT is charged on the totals: at the customer country's rate, not at all
// (exempt), at the reseller's own country's rate (local VAT), or by the
// customer under the reverse-charge rule (VIES). The four modes and their keys
// are those a quote uses, one to one, so the main window and a quote agree.
#include <optional>
#include <string>

#include "pricing/vat.h"

namespace pricora {

enum class VatMode { kCountry, kExempt, kLocal, kReverseCharge };
inline constexpr VatMode kAllVatModes[] = {VatMode::kCountry, VatMode::kExempt, VatMode::kLocal,
                                          VatMode::kReverseCharge};

// "country", "exempt", "local", "reverse-charge": how a mode is remembered;
// std::nullopt for any other text.
const char* VatModeKey(VatMode mode);
std::optional<VatMode> VatModeFromKey(const std::string& key);

// The mode's name where a quote offers it: "VAT of the country", "VAT
// exempt", "Local VAT", "Reverse charge (VIES)".
const char* VatModeName(VatMode mode);

// The VAT the totals carry. `country` is the customer's country (a VAT table
// name), `home_country` the reseller's own, used by kLocal only.
struct VatChoice {
  std::string country = kDefaultVatCountry;
  VatMode mode = VatMode::kCountry;
  std::string home_country = kDefaultVatCountry;
  bool operator==(const VatChoice&) const = default;
};

// Whether the totals carry VAT at all: false for exempt and reverse charge.
bool ChargesVat(const VatChoice& choice);
// The country whose rate applies: `country`, or `home_country` under local
// VAT; empty when no VAT is charged.
std::string RatedCountry(const VatChoice& choice);
// The mode in words for the status bar and a printed sheet: "VAT: Greece, 24%",
// "Local VAT: Germany, 19%", "VAT exempt",
// "Reverse charge (VAT paid by the customer)". Throws UnknownCountryError for
// a rated country that is not in the VAT table.
std::string VatChoiceInWords(const VatChoice& choice);

}  // namespace pricora
