/*
 * Works out net, VAT and gross for a list of totals and lays them out as three labelled rows.
 * WorkOutTotals does the arithmetic, TotalsRows adds the text, and ComposeTotals stores both in an
 * outcome, while AddTotals appends the rows to a grid. The overloads that take a country name wrap
 * it in a VatChoice and go the same way.
 */
#include "pricing/totals.h"

#include "base/numbers.h"
#include "pricing/vat.h"

namespace pricora {

TotalsFigures WorkOutTotals(const std::vector<double>& totals, const VatChoice& choice) {
  const std::string country = RatedCountry(choice);
  // The loop below would look the rate up too, but not when `totals` is empty; this call makes a
  // wrong country throw even then.
  if (!country.empty()) GetVATRate(country);  // an unknown country throws before anything
  TotalsFigures figures;
  figures.net = totals;
  for (const double amount : totals) {
    if (country.empty()) {
      // No VAT on the invoice: the total is the net amount rounded to cents,
      // as every total with VAT is.
      figures.vat.push_back(0);
      figures.gross.push_back(RoundTo2(amount));
    } else {
      figures.vat.push_back(CalcVAT(amount, country, false));
      // Gross is rounded once from the unrounded net, not added up from rounded parts. A net of
      // 10.014 at 24% gives VAT 2.40 and gross 12.42, where 10.01 + 2.40 would make 12.41.
      figures.gross.push_back(CalcVAT(amount, country, true));
    }
  }
  return figures;
}

namespace {

// The block's three labels.
std::vector<std::string> TotalsLabels(const VatChoice& choice) {
  const std::string country = RatedCountry(choice);
  if (country.empty()) return {"Final Cost", VatChoiceInWords(choice), "Total Cost"};
  const std::string rate = FloatToStr(GetVATRate(country));
  // Local VAT changes the middle label only: at 19% it reads "Local VAT 19%", and the last stays
  // "Total Cost (with 19% VAT)".
  return {"Final Cost", (choice.mode == VatMode::kLocal ? "Local VAT " : "VAT ") + rate + "%",
          "Total Cost (with " + rate + "% VAT)"};
}

}  // namespace

std::vector<std::vector<std::string>> TotalsRows(const std::vector<double>& totals,
                                                 const VatChoice& choice) {
  const TotalsFigures figures = WorkOutTotals(totals, choice);
  const std::vector<std::string> labels = TotalsLabels(choice);
  std::vector<std::vector<std::string>> rows;
  // The order must match TotalsLabels, because the number of rows built so far picks the label.
  for (const std::vector<double>* amounts : {&figures.net, &figures.vat, &figures.gross}) {
    std::vector<std::string> row{labels[rows.size()]};
    for (const double amount : *amounts) row.push_back(FloatToStr(amount));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::vector<std::string>> TotalsRows(const std::vector<double>& totals,
                                                 const std::string& country) {
  // The third field, the home country, plays no part in the rate under kCountry.
  return TotalsRows(totals, VatChoice{country, VatMode::kCountry, country});
}

void ComposeTotals(PageOutcome& outcome, const std::string& country) {
  ComposeTotals(outcome, VatChoice{country, VatMode::kCountry, country});
}

void ComposeTotals(PageOutcome& outcome, const VatChoice& choice) {
  if (outcome.error) return;
  // An unknown country throws here, before the outcome is touched. Moving an assignment above this
  // line would break the promise to leave it as it was.
  const TotalsFigures figures = WorkOutTotals(outcome.totals, choice);
  outcome.totals_rows = TotalsRows(outcome.totals, choice);
  outcome.totals_amounts.clear();
  for (const std::vector<double>* amounts : {&figures.net, &figures.vat, &figures.gross}) {
    // The empty first entry stands for the label, so that amount i lines up with cell i of the
    // text row.
    RowAmounts row{std::nullopt};
    for (const double amount : *amounts) row.push_back(amount);
    outcome.totals_amounts.push_back(std::move(row));
  }
  // The customer's country is recorded even under local VAT, where the rate is that of the home
  // country; `vat` holds the full choice.
  outcome.vat_country = choice.country;
  outcome.vat = choice;
}

void AddTotals(const std::vector<double>& totals, const std::string& country, TextGrid& grid) {
  // Built in full before the first row is appended, so that a fault leaves no
  // half-written block behind.
  for (auto& row : TotalsRows(totals, country)) grid.AppendRow(std::move(row));
}

}  // namespace pricora
