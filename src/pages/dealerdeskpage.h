#pragma once
// The Dealerdesk page: the editable price table above, the input strip
// (clients, databases, sites) and the result table below.
#include <optional>
#include <string>
#include <vector>

#include "base/textgrid.h"
#include "pages/page.h"
#include "pricing/session.h"

class QLabel;
class QMenu;
class QSpinBox;
class QSplitter;

namespace pricora {

class StringGrid;

class DealerDeskPage : public Page {
  Q_OBJECT
 public:
  // The page shows the session's price table, which outlives it, and writes
  // every edit of its grid back into it.
  explicit DealerDeskPage(Session& session, QWidget* parent = nullptr);

  // The price table with its edits, as the session holds it.
  const TextGrid& PriceTable() const { return session_.PriceTable(); }
  // Whether the price table holds a plan (a row under its titles).
  bool HasPrices() const { return session_.HasPrices(); }
  // Computes the result table from the price table and the strip's inputs.
  // Returns the message of the error that stopped it; the rows before it stay.
  std::optional<std::string> Recalculate();
  // The plan row the reseller chose last, by a click (or the keyboard) in
  // either grid, as a row of the price table (1 for its first plan); -1 when
  // none is chosen. The other grid shows the same row selected.
  int ChosenRow() const { return chosen_row_; }
  // Chooses price-table row `row` as a click would (-1: none).
  void ChooseRow(int row);
  // "3 clients, 45 databases".
  std::vector<std::string> InputsInWords() const override;
  std::optional<Service> PageService() const override { return Service::kDealerdesk; }
  // The amounts the result grid shows, as the last calculation gave them.
  std::vector<RowAmounts> ShownAmounts() const override;
  // The chosen plan (ChosenRow) with the clients and databases.
  Inputs CurrentInputs() const override;
  // Makes `menu` the context menu of the input strip (again: no change).
  void AttachStripMenu(QMenu* menu);
  QMenu* StripMenu() const { return strip_menu_; }

 signals:
  // The strip itself was double-clicked, not one of its inputs.
  void StripDoubleClicked();
  // An edit of the price table ended with a cell holding another value.
  void PricesEdited();

 public:
  PageControl<QWidget> Panel4{this};
  PageControl<QSplitter> Splitter1{this};
  PageControl<QWidget> Panel1{this};
  PageControl<StringGrid> PriceStringGrid{this};
  PageControl<QWidget> Panel2{this};
  PageControl<QWidget> Panel3{this};
  PageControl<QLabel> Label2{this};
  PageControl<QSpinBox> clientSpinEdit{this};
  PageControl<QLabel> Label1{this};
  PageControl<QSpinBox> dbSpinEdit{this};
  PageControl<QLabel> Label3{this};
  PageControl<QSpinBox> sitesSpinEdit{this};
  PageControl<StringGrid> CalculationStringGrid{this};

 protected:
  void Build() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows the session's price table in the widths of the page's grid.
  void ShowPriceTable();

  Session& session_;
  QMenu* strip_menu_ = nullptr;
  int chosen_row_ = -1;
  // The amounts of the last calculation, as it gave them (CalcOutcome::shown).
  std::vector<double> shown_amounts_;
  // While the page itself moves a grid's current row, that is no choice.
  bool showing_choice_ = false;
  void GridRowChosen(StringGrid* grid, int view_row);
  void ShowChoice(StringGrid* except);
};

}  // namespace pricora
