#include "pages/totalspage.h"

#include <utility>

#include "pricing/totals.h"
#include "widgets/stringgrid.h"

namespace pricora {

TotalsPage::TotalsPage(Session& session, QWidget* parent) : Page(parent), session_(session) {
  session_.Listen([this](Session::Change change) {
    if (change == Session::Change::kLists && IsBuilt()) ListsChanged();
  });
}

const std::vector<std::string>* TotalsPage::LoadedLines() const {
  const std::optional<Service> service = PageService();
  if (!service || !session_.Loaded(*service)) return nullptr;
  return &session_.Lines(*service);
}

std::optional<std::string> TotalsPage::ShowOutcome(StringGrid* grid, PageOutcome outcome,
                                                   const VatChoice& vat) {
  ComposeTotals(outcome, vat);
  // The result replaces every row: a copy of the shown ones would only be freed.
  TextGrid table = GridWithoutRows(grid->Table());
  for (const auto& row : outcome.rows) table.AppendRow(row);
  for (const auto& row : outcome.totals_rows) table.AppendRow(row);
  std::optional<std::string> error = outcome.error;
  // Kept before the grid changes: whoever follows the grid finds the outcome
  // that goes with it.
  last_ = std::move(outcome);
  grid->SetTable(std::move(table));
  return error;
}

std::vector<RowAmounts> TotalsPage::ShownAmounts() const {
  if (!last_) return {};
  std::vector<RowAmounts> amounts = last_->amounts;
  amounts.insert(amounts.end(), last_->totals_amounts.begin(), last_->totals_amounts.end());
  return amounts;
}

}  // namespace pricora
