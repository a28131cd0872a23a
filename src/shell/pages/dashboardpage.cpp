/*
 * Builds the page's single read-only grid with its three fixed columns and refills it from the
 * rows the caller hands to ShowRows.
 */
#include "shell/pages/dashboardpage.h"

#include <QVBoxLayout>

#include "platform/gui/stringgrid.h"
#include "shell/pages/pagekit.h"

namespace pricora {

DashboardPage::DashboardPage(QWidget* parent) : Page(parent) {
  setObjectName("DashboardSheet");
  auto* layout = FlushLayout<QVBoxLayout>(this);
  dashboardgrid = MakeResultGrid(this, "dashboardgrid", "Price lists",
                                 {{"Price Data", 240}, {"Location", 150}, {"Updated On", 310}});
  dashboardgrid->comma_to_point = true;
  layout->addWidget(dashboardgrid);
}

void DashboardPage::ShowRows(const std::vector<DashboardRow>& rows) {
  // This is the grid's own table, changed in place, so Refresh has to follow the last row.
  TextGrid& table = dashboardgrid->Table();
  ClearGridRows(table);
  for (const DashboardRow& row : rows) table.AppendRow({row.name, row.location, row.updated_on});
  dashboardgrid->Refresh();
}

}  // namespace pricora
