#pragma once
// The VAT table of the eight supported countries and the two VAT computations.
#include <stdexcept>
#include <string>
#include <vector>

namespace pricora {

extern const char* const VATCountries;  // "Finland,France,...,UK"
extern const char* const VATRates;      // "24, 20, 19, 24, 23, 21, 25, 20"

// The country the VAT starts at, before anyone chooses: the customer's and
// the reseller's own.
inline constexpr const char* kDefaultVatCountry = "Greece";

// The eight country names in table order.
std::vector<std::string> VATCountryNames();
// The position of `name` (exactly as the table writes it) in VATCountryNames;
// -1 for a name not in the table.
int VATCountryIndex(const std::string& name);

// A country name that is not in the table.
class UnknownCountryError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Rate of the country (name compared ignoring case), rounded to two decimals.
double GetVATRate(const std::string& country);
// VAT on `amount` (amount / 100, times the rate), plus the amount when
// `include_amount`; rounded to two decimals once, at the end.
double CalcVAT(double amount, const std::string& country, bool include_amount);
// The same at a given rate in percent: a quote sent at an earlier rate keeps it.
double CalcVATAtRate(double amount, double rate, bool include_amount);

}  // namespace pricora
