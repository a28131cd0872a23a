#include "pricing/totals.h"

#include "base/numbers.h"
#include "pricing/vat.h"

namespace pricora {

std::vector<std::vector<std::string>> TotalsRows(const std::vector<std::string>& totals,
                                                 const std::string& country) {
  const std::string rate = FloatToStr(GetVATRate(country));
  std::vector<std::string> final_cost{"Final Cost"};
  std::vector<std::string> vat{"VAT " + rate + "%"};
  std::vector<std::string> with_vat{"Total Cost (with " + rate + "% VAT)"};
  for (const std::string& total : totals) {
    const double amount = StrToFloat(total);
    final_cost.push_back(total);
    vat.push_back(FloatToStr(CalcVAT(amount, country, false)));
    with_vat.push_back(FloatToStr(CalcVAT(amount, country, true)));
  }
  return {final_cost, vat, with_vat};
}

void ComposeTotals(PageOutcome& outcome, const std::string& country) {
  if (outcome.error) return;
  try {
    outcome.totals_rows = TotalsRows(outcome.totals, country);
    outcome.vat_country = country;
  } catch (const ConvertError& e) {
    outcome.error = e.what();
  }
}

void AddTotals(const std::vector<std::string>& totals, const std::string& country, TextGrid& grid) {
  // Built in full before the first row is appended, so that a total that does
  // not parse leaves no half-written block behind.
  for (auto& row : TotalsRows(totals, country)) grid.AppendRow(std::move(row));
}

}  // namespace pricora
