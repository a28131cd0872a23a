#pragma once
// The totals block appended under the Stravo, Mailshift, Webnest and Nodefarm results.
#include <string>
#include <vector>

#include "base/textgrid.h"

namespace pricora {

// The three rows "Final Cost", "VAT R%" and "Total Cost (with R% VAT)", each a
// label followed by one value per total (general format). Throws ConvertError
// for a total that does not parse.
std::vector<std::vector<std::string>> TotalsRows(const std::vector<std::string>& totals,
                                                 const std::string& country);
// Appends TotalsRows to the grid; when TotalsRows throws, nothing is appended.
void AddTotals(const std::vector<std::string>& totals, const std::string& country, TextGrid& grid);

}  // namespace pricora
