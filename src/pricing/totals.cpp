#include "pricing/totals.h"

#include "base/numbers.h"
#include "pricing/vat.h"

namespace pricora {

std::vector<std::vector<std::string>> TotalsRows(const std::vector<std::string>& totals,
                                                 const VatChoice& choice) {
  std::vector<std::string> final_cost{"Final Cost"};
  std::vector<std::string> vat;
  std::vector<std::string> with_vat;
  const std::string country = RatedCountry(choice);
  if (country.empty()) {
    // No VAT on the invoice: the block says why, and the total is the net
    // amount rounded to cents as every total with VAT is.
    vat.push_back(VatChoiceInWords(choice));
    with_vat.push_back("Total Cost");
  } else {
    const std::string rate = FloatToStr(GetVATRate(country));
    vat.push_back((choice.mode == VatMode::kLocal ? "Local VAT " : "VAT ") + rate + "%");
    with_vat.push_back("Total Cost (with " + rate + "% VAT)");
  }
  for (const std::string& total : totals) {
    const double amount = StrToFloat(total);
    final_cost.push_back(total);
    if (country.empty()) {
      vat.push_back("0");
      with_vat.push_back(FloatToStr(RoundTo2(amount)));
    } else {
      vat.push_back(FloatToStr(CalcVAT(amount, country, false)));
      with_vat.push_back(FloatToStr(CalcVAT(amount, country, true)));
    }
  }
  return {final_cost, vat, with_vat};
}

std::vector<std::vector<std::string>> TotalsRows(const std::vector<std::string>& totals,
                                                 const std::string& country) {
  return TotalsRows(totals, VatChoice{country, VatMode::kCountry, country});
}

void ComposeTotals(PageOutcome& outcome, const std::string& country) {
  ComposeTotals(outcome, VatChoice{country, VatMode::kCountry, country});
}

void ComposeTotals(PageOutcome& outcome, const VatChoice& choice) {
  if (outcome.error) return;
  try {
    outcome.totals_rows = TotalsRows(outcome.totals, choice);
    outcome.vat_country = choice.country;
    outcome.vat = choice;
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
