/*
 * Turns figures and inputs into text and tables that can leave the page. The amounts per country
 * come from TotalsRows, the same code that writes a page's totals block, and are copied out cell
 * by cell. The functions that put inputs into words only build strings, one per printed line, and
 * keep no state.
 */
#include "pricing/sheetcontent.h"

#include "base/fields.h"
#include "base/numbers.h"
#include "pricing/totals.h"
#include "pricing/vat.h"

namespace pricora {

namespace {

// Only 1 takes the singular, so zero reads "0 clients".
std::string Counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string ListOrNone(const std::vector<std::string>& items) {
  if (items.empty()) return "none";
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text += ", ";
    text += item;
  }
  return text;
}

std::string OrNone(const std::string& text) { return text.empty() ? "none" : text; }

}  // namespace

// The rows decide, not the totals: `totals` may be filled while no block has been composed, and
// ComposeTotals is what fills the rows.
std::optional<std::vector<double>> NetTotals(const PageOutcome& outcome) {
  if (outcome.totals_rows.empty()) return std::nullopt;
  return outcome.totals;
}

// Each title adds two columns and each total two cells, so both vectors must have the same length
// for the cells to stand under their titles. Two totals give 2 + 2 * 2 = 6 cells per row.
VATCountriesTable VATInAllCountries(const std::vector<std::string>& money_titles,
                                    const std::vector<double>& totals,
                                    const std::string& chosen_country) {
  VATCountriesTable out;
  out.grid.columns = {{"Country", 90}, {"VAT Rate (%)", 90, ColumnKind::kQuantity}};
  for (const std::string& title : money_titles) {
    out.grid.columns.push_back({title + " VAT", 100, ColumnKind::kMoney});
    out.grid.columns.push_back({title + " with VAT", 120, ColumnKind::kMoney});
  }
  const std::string chosen = LowerAscii(chosen_country);
  for (const std::string& country : VATCountryNames()) {
    // The very rows the result grid would show with this country chosen, so
    // the two can never disagree by a cent.
    const auto rows = TotalsRows(totals, country);
    std::vector<std::string> row{country, FloatToStr(GetVATRate(country))};
    for (size_t i = 0; i < totals.size(); ++i) {
      // Row 1 of the block is the VAT and row 2 the total with VAT; cell 0 of each is its label,
      // hence i + 1. A total of 100 gives Greece the cells 24 and 124.
      row.push_back(rows[1][i + 1]);
      row.push_back(rows[2][i + 1]);
    }
    out.grid.AppendRow(std::move(row));
    // Read after the append, when the last row is this country's.
    if (LowerAscii(country) == chosen) out.chosen_row = out.grid.RowCount() - 1;
  }
  return out;
}

std::vector<std::string> DealerDeskInputsInWords(int clients, int databases) {
  return {Counted(clients, "client", "clients") + ", " +
          Counted(databases, "database", "databases")};
}

std::vector<std::string> MailShiftInputsInWords(int accounts, int megabytes) {
  return {Counted(accounts, "e-mail account", "e-mail accounts") + ", " +
          std::to_string(megabytes) + " MB"};
}

std::vector<std::string> StravoInputsInWords(const std::string& server_size,
                                             const std::string& storage_size,
                                             const std::vector<std::string>& addons,
                                             const std::vector<std::string>& integrations) {
  return {"Server size: " + OrNone(server_size), "Storage size: " + OrNone(storage_size),
          "Add-ons: " + ListOrNone(addons), "Integrations: " + ListOrNone(integrations)};
}

// A missing support plan reads "None" with a capital, unlike the "none" of the Stravo lines, so
// OrNone does not serve here.
std::vector<std::string> PlanInputsInWords(const std::string& plan, int accounts,
                                           const std::string& support) {
  return {Counted(accounts, "account", "accounts") + ", " +
              (plan.empty() ? std::string("no plan chosen") : "plan " + plan),
          "Support plan: " + (support.empty() ? std::string("None") : support)};
}

// The rate is looked up while the text is built, so an unknown country throws and no partial text
// is returned.
std::string VATInWords(const std::string& country) {
  return "VAT: " + country + ", " + FloatToStr(GetVATRate(country)) + "%";
}

}  // namespace pricora
