#pragma once
// The totals block appended under the Stravo, Mailshift, Webnest and Nodefarm results.
#include <string>
#include <vector>

#include "base/textgrid.h"
#include "pricing/pages.h"
#include "pricing/vatmode.h"

namespace pricora {

// The three rows "Final Cost", "VAT R%" and "Total Cost (with R% VAT)", each a
// label followed by one value per total (general format), R the rate of the
// rated country (RatedCountry). Local VAT labels its middle row "Local VAT R%".
// Without VAT (exempt, reverse charge) the middle row is "VAT exempt" or
// "Reverse charge (VAT paid by the customer)" with 0 for every total, and the
// last is "Total Cost" with the totals rounded to cents. Throws ConvertError
// for a total that does not parse, UnknownCountryError for a rated country
// that is not in the VAT table.
std::vector<std::vector<std::string>> TotalsRows(const std::vector<std::string>& totals,
                                                 const VatChoice& choice);
// The same at the rate of `country`.
std::vector<std::vector<std::string>> TotalsRows(const std::vector<std::string>& totals,
                                                 const std::string& country);
// Appends TotalsRows to the grid; when TotalsRows throws, nothing is appended.
void AddTotals(const std::vector<std::string>& totals, const std::string& country, TextGrid& grid);

// Gives a finished calculation its totals block with the VAT of `country`:
// `totals_rows` (TotalsRows of its net totals) and `vat_country`. An outcome
// that stopped with an error gets none; a total that does not parse becomes
// its error instead, the rows staying. Throws UnknownCountryError for a country
// that is not in the VAT table, leaving the outcome as it was.
void ComposeTotals(PageOutcome& outcome, const VatChoice& choice);
void ComposeTotals(PageOutcome& outcome, const std::string& country);

}  // namespace pricora
