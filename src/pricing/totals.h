#pragma once
// The totals block appended under the Stravo, Mailshift, Webnest and Nodefarm
// results: worked out as numbers, and written as the grid shows it in one place.
#include <string>
#include <vector>

#include "base/textgrid.h"
#include "pricing/pages.h"
#include "pricing/vatmode.h"

namespace pricora {

// The block's amounts, one per net total: the totals, their VAT at the rate
// of the rated country (RatedCountry), and the totals with VAT. Without VAT
// (exempt, reverse charge) the VAT is 0 and the last amount the total rounded
// to cents. Throws UnknownCountryError for a rated country that is not in the
// VAT table.
struct TotalsFigures {
  std::vector<double> net;
  std::vector<double> vat;
  std::vector<double> gross;
};
TotalsFigures WorkOutTotals(const std::vector<double>& totals, const VatChoice& choice);

// The three rows "Final Cost", "VAT R%" and "Total Cost (with R% VAT)", each a
// label followed by one amount per total (general format), R the rate of the
// rated country. Local VAT labels its middle row "Local VAT R%". Without VAT
// the middle row is "VAT exempt" or "Reverse charge (VAT paid by the
// customer)" and the last "Total Cost". The only place the block's text is
// made. Throws UnknownCountryError as WorkOutTotals does.
std::vector<std::vector<std::string>> TotalsRows(const std::vector<double>& totals,
                                                 const VatChoice& choice);
// The same at the rate of `country`.
std::vector<std::vector<std::string>> TotalsRows(const std::vector<double>& totals,
                                                 const std::string& country);
// Appends TotalsRows to the grid; when TotalsRows throws, nothing is appended.
void AddTotals(const std::vector<double>& totals, const std::string& country, TextGrid& grid);

// Gives a finished calculation its totals block with the VAT of `country`:
// `totals_rows` with `totals_amounts`, and `vat_country`. An outcome that
// stopped with an error gets none. Throws UnknownCountryError for a country
// that is not in the VAT table, leaving the outcome as it was.
void ComposeTotals(PageOutcome& outcome, const VatChoice& choice);
void ComposeTotals(PageOutcome& outcome, const std::string& country);

}  // namespace pricora
