#pragma once
// The Dealerdesk page: the editable price table above, the input strip
// (clients, databases, sites) and the result table below.
#include <optional>
#include <string>
#include <vector>

#include "base/textgrid.h"
#include "pages/page.h"

class QLabel;
class QMenu;
class QSpinBox;
class QSplitter;

namespace pricora {

class StringGrid;

class DealerDeskPage : public Page {
  Q_OBJECT
 public:
  explicit DealerDeskPage(QWidget* parent = nullptr);

  // Shows `table`, the price table as ReadDataFolder read it, in the widths
  // of the page's grid.
  void ShowPriceTable(TextGrid table);
  // Computes the result table from the price table and the strip's inputs.
  // Returns the message of the error that stopped it; the rows before it stay.
  std::optional<std::string> Recalculate();
  // "3 clients, 45 databases".
  std::vector<std::string> InputsInWords() const override;
  // Makes `menu` the context menu of the input strip (again: no change).
  void AttachStripMenu(QMenu* menu);
  QMenu* StripMenu() const { return strip_menu_; }

 signals:
  // The strip itself was double-clicked, not one of its inputs.
  void StripDoubleClicked();
  // An edit of the price table ended with a cell holding another value.
  void PricesEdited();

 public:
  QWidget* Panel4;
  QSplitter* Splitter1;
  QWidget* Panel1;
  StringGrid* PriceStringGrid;
  QWidget* Panel2;
  QWidget* Panel3;
  QLabel* Label2;
  QSpinBox* clientSpinEdit;
  QLabel* Label1;
  QSpinBox* dbSpinEdit;
  QLabel* Label3;
  QSpinBox* sitesSpinEdit;
  StringGrid* CalculationStringGrid;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMenu* strip_menu_ = nullptr;
};

}  // namespace pricora
