#include "pricing/vat.h"

#include "base/fields.h"
#include "base/numbers.h"

namespace pricora {

const char* const VATCountries = "Finland,France,Germany,Greece,Ireland,Spain,Sweden,UK";
const char* const VATRates = "24, 20, 19, 24, 23, 21, 25, 20";

namespace {

// Splits at commas; spaces that follow a comma belong to the separator.
std::vector<std::string> SplitTableText(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    items.push_back(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  return items;
}

}  // namespace

std::vector<std::string> VATCountryNames() { return SplitTableText(VATCountries); }

int VATCountryIndex(const std::string& name) {
  const std::vector<std::string> countries = VATCountryNames();
  for (size_t i = 0; i < countries.size(); ++i) {
    if (countries[i] == name) return static_cast<int>(i);
  }
  return -1;
}

namespace {

struct VatEntry {
  std::string lower_name;
  double rate;
};

// The table is constant, so it is split and parsed once.
const std::vector<VatEntry>& VatTable() {
  static const std::vector<VatEntry> table = [] {
    const std::vector<std::string> countries = VATCountryNames();
    const std::vector<std::string> rates = SplitTableText(VATRates);
    std::vector<VatEntry> entries;
    for (size_t i = 0; i < countries.size() && i < rates.size(); ++i) {
      entries.push_back({LowerAscii(countries[i]), RoundTo2(StrToFloat(rates[i]))});
    }
    return entries;
  }();
  return table;
}

}  // namespace

double GetVATRate(const std::string& country) {
  const std::string wanted = LowerAscii(country);
  for (const VatEntry& entry : VatTable()) {
    if (entry.lower_name == wanted) return entry.rate;
  }
  throw UnknownCountryError("\"" + country + "\" is not a country of the VAT table");
}

double CalcVAT(double amount, const std::string& country, bool include_amount) {
  return CalcVATAtRate(amount, GetVATRate(country), include_amount);
}

double CalcVATAtRate(double amount, double rate, bool include_amount) {
  // Keep this order of operations: it decides the last binary digit, and with it
  // which way a half cent goes.
  double value = amount / 100;
  value = value * rate;
  if (include_amount) value = value + amount;
  return RoundTo2(value);
}

}  // namespace pricora
