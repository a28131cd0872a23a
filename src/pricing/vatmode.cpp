/*
 * Maps the VAT modes to their stored keys, their names and their wording, and decides which
 * country's rate applies. RatedCountry is what the totals go by: an empty result means no VAT is
 * charged.
 */
#include "pricing/vatmode.h"

#include "base/numbers.h"
#include "pricing/vat.h"

namespace pricora {

namespace {
// In the order of the VatMode enumerators, since VatModeKey uses the mode's number as the index. A
// new mode needs its key at the same position.
const char* const kModeKeys[] = {"country", "exempt", "local", "reverse-charge"};
}  // namespace

const char* VatModeKey(VatMode mode) { return kModeKeys[static_cast<int>(mode)]; }

const char* VatModeName(VatMode mode) {
  switch (mode) {
    case VatMode::kCountry:
      return "VAT of the country";
    case VatMode::kExempt:
      return "VAT exempt";
    case VatMode::kLocal:
      return "Local VAT";
    case VatMode::kReverseCharge:
      // Leaves the switch for the return below it, so the function ends in a return whatever the
      // value.
      break;
  }
  return "Reverse charge (VIES)";
}

std::optional<VatMode> VatModeFromKey(const std::string& key) {
  for (VatMode mode : kAllVatModes) {
    // The match is exact, so "Local" is not a key.
    if (key == VatModeKey(mode)) return mode;
  }
  return std::nullopt;
}

bool ChargesVat(const VatChoice& choice) {
  return choice.mode == VatMode::kCountry || choice.mode == VatMode::kLocal;
}

std::string RatedCountry(const VatChoice& choice) {
  switch (choice.mode) {
    case VatMode::kCountry:
      return choice.country;
    case VatMode::kLocal:
      return choice.home_country;
    case VatMode::kExempt:
    case VatMode::kReverseCharge:
      break;
  }
  return {};
}

// Exempt and reverse charge return without a rate lookup, so they cannot throw over a country
// name.
std::string VatChoiceInWords(const VatChoice& choice) {
  switch (choice.mode) {
    case VatMode::kExempt:
      return "VAT exempt";
    case VatMode::kReverseCharge:
      return "Reverse charge (VAT paid by the customer)";
    case VatMode::kLocal:
      return "Local VAT: " + choice.home_country + ", " +
             FloatToStr(GetVATRate(choice.home_country)) + "%";
    case VatMode::kCountry:
      break;
  }
  return "VAT: " + choice.country + ", " + FloatToStr(GetVATRate(choice.country)) + "%";
}

}  // namespace pricora
