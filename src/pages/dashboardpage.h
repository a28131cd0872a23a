#pragma once
// The Dashboard page: one row per price list with where its copies lie and
// when they were last changed.
#include <vector>

#include "pages/page.h"
#include "pricing/dashboard.h"

class QLabel;
class QPushButton;

namespace pricora {

class StringGrid;

class DashboardPage : public Page {
  Q_OBJECT
 public:
  explicit DashboardPage(QWidget* parent = nullptr);
  // Replaces every data row with `rows`, keeping the title row. When no list
  // is in the data folder, a line above the grid says how to get them.
  void ShowRows(const std::vector<DashboardRow>& rows);
  // Whether there is a price-change report of this run to open again.
  void SetPriceChangesAvailable(bool available);

  QLabel* HintLabel;
  QPushButton* PriceChangesButton;
  StringGrid* dashboardgrid;

 signals:
  // The user asks to see the last price-change report again.
  void PriceChangesRequested();
};

}  // namespace pricora
