#include "pages/dashboardpage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "pages/pagekit.h"
#include "pricing/dashboard.h"
#include "widgets/plaintext.h"
#include "widgets/stringgrid.h"

namespace pricora {

DashboardPage::DashboardPage(QWidget* parent) : Page(parent) {
  setObjectName("DashboardSheet");
  auto* layout = FlushLayout<QVBoxLayout>(this);
  layout->setSpacing(0);
  auto* strip = new QWidget(this);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(6, 3, 6, 3);
  HintLabel = NewPlainLabel(QString(), strip);
  HintLabel->setObjectName("HintLabel");
  PriceChangesButton = new QPushButton("Price changes", strip);
  PriceChangesButton->setObjectName("PriceChangesButton");
  PriceChangesButton->setAccessibleName("Price changes of the last fetch");
  PriceChangesButton->setEnabled(false);
  PriceChangesButton->setToolTip("What the last Fetch changed in the price lists");
  connect(PriceChangesButton, &QPushButton::clicked, this, &DashboardPage::PriceChangesRequested);
  row->addWidget(HintLabel, 1);
  row->addWidget(PriceChangesButton);
  layout->addWidget(strip);
  dashboardgrid = MakeResultGrid(this, "dashboardgrid", "Price lists",
                                 {{DashboardTitles[0], 240}, {DashboardTitles[1], 150}, {DashboardTitles[2], 310}});
  dashboardgrid->comma_to_point = true;
  layout->addWidget(dashboardgrid);
  // The page that shows at start: nothing is left to build later.
  EnsureBuilt();
}

void DashboardPage::ShowRows(const std::vector<DashboardRow>& rows) {
  TextGrid& table = dashboardgrid->Table();
  ClearGridRows(table);
  bool any_here = false;
  for (const DashboardRow& row : rows) {
    table.AppendRow({row.name, row.location, row.updated_on});
    any_here = any_here || row.location.rfind("Profile", 0) == 0;
  }
  dashboardgrid->Refresh();
  // An empty page should say what to do next.
  HintLabel->setText(any_here ? QString()
                              : "No price lists in your data folder yet: press \"Fetch\" on the "
                                "ribbon to download them.");
}

void DashboardPage::SetPriceChangesAvailable(bool available) {
  PriceChangesButton->setEnabled(available);
}

}  // namespace pricora
