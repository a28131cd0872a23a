#pragma once
// The Dashboard page: one row per price list with where its copies lie and
// when they were last changed.
#include <vector>

#include "pricedata/dashboard.h"
#include "shell/pages/page.h"

namespace pricora {

class StringGrid;

class DashboardPage : public Page {
  Q_OBJECT
 public:
  explicit DashboardPage(QWidget* parent = nullptr);
  // Replaces every data row with `rows`, keeping the title row.
  void ShowRows(const std::vector<DashboardRow>& rows);

  StringGrid* dashboardgrid;
};

}  // namespace pricora
