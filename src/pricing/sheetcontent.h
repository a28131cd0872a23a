#pragma once
// What the pages need to take their figures out: the net totals behind a
// page's totals block, the VAT of those totals in every country of the VAT
// table, and each page's inputs in words for a printed sheet.
#include <optional>
#include <string>
#include <vector>

#include "base/textgrid.h"
#include "pricing/pages.h"

namespace pricora {

// The net totals of an outcome that has its totals block (ComposeTotals), one
// per money column. Nothing when it has none: no calculation has run yet, or
// one stopped with an error; rows that merely carry the labels of a totals
// block are no block.
std::optional<std::vector<double>> NetTotals(const PageOutcome& outcome);

// The VAT of the same net totals in every country of the VAT table.
struct VATCountriesTable {
  // Columns "Country", "VAT Rate (%)", then "<title> VAT" and "<title> with
  // VAT" for every money title; one row per country in table order. The
  // amounts are those the totals rows of that country show (same CalcVAT, same
  // rounding, general format).
  TextGrid grid;
  // The TextGrid row of `chosen_country` (compared ignoring case), -1 when it
  // is not in the table.
  int chosen_row = -1;
};
// `money_titles` and `totals` go together, one per money column.
VATCountriesTable VATInAllCountries(const std::vector<std::string>& money_titles,
                                    const std::vector<double>& totals,
                                    const std::string& chosen_country);

// The inputs of each page in words, one line per entry of a printed sheet.
// "3 clients, 45 databases"; one client or database is singular.
std::vector<std::string> DealerDeskInputsInWords(int clients, int databases);
// "10 e-mail accounts, 25000 MB".
std::vector<std::string> MailShiftInputsInWords(int accounts, int megabytes);
// "Server size: S2", "Storage size: T1", "Add-ons: Backup, Monitoring",
// "Integrations: none"; a size that is not chosen reads "none" as well.
std::vector<std::string> StravoInputsInWords(const std::string& server_size,
                                             const std::string& storage_size,
                                             const std::vector<std::string>& addons,
                                             const std::vector<std::string>& integrations);
// "3 accounts, plan Basic" ("no plan chosen" without one), "Support plan: Gold"
// ("None" when none is chosen).
std::vector<std::string> PlanInputsInWords(const std::string& plan, int accounts,
                                           const std::string& support);
// "VAT: Greece, 24%". Throws UnknownCountryError for a name not in the table.
std::string VATInWords(const std::string& country);

}  // namespace pricora
