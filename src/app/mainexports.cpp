// The main window's part in taking figures out: which grids get the export,
// print and PDF actions, under which page name, with which inputs in words.
#include <QRadioButton>
#include <QTabWidget>

#include "app/exportactions.h"
#include "app/pricoraunit.h"
#include "pages/dashboardpage.h"
#include "pages/dealerdeskpage.h"
#include "pages/mailshiftpage.h"
#include "pages/planpage.h"
#include "pages/stravopage.h"
#include "widgets/stringgrid.h"

namespace pricora {

void TpricoraForm::WhenBuilt(Page* page, std::function<void()> then) {
  if (page->IsBuilt()) {
    then();
  } else {
    connect(page, &Page::Built, this, std::move(then), Qt::SingleShotConnection);
  }
}

void TpricoraForm::WireExports() {
  Exports = new GridExports(this, dialogs_);
  connect(Exports, &GridExports::Written, this, [this](const QString& what) { UpdateStatus(what, 1); });
  auto caption = [this](Page* page) { return PageCaption(PageControl1->indexOf(page)); };
  auto words = [](Page* page) { return [page] { return page->InputsInWords(); }; };

  auto amounts = [](Page* page) { return [page] { return page->ShownAmounts(); }; };
  Exports->Attach({DashboardSheet->dashboardgrid, caption(DashboardSheet), nullptr, false, nullptr});
  // The other pages get theirs when they are built, before anyone can reach
  // their grids.
  WhenBuilt(DealerDeskSheet, [this, caption, amounts] {
    // The Dealerdesk figures also depend on which price list is in use.
    Exports->Attach({DealerDeskSheet->CalculationStringGrid, caption(DealerDeskSheet),
                     [this] {
                       std::vector<std::string> lines = DealerDeskSheet->InputsInWords();
                       lines.push_back(session_.CustomPricing()
                                           ? "Prices: Custom Pricing"
                                           : "Prices: Standard Pricing");
                       return lines;
                     },
                     false, amounts(DealerDeskSheet)});
  });
  WhenBuilt(StravoSheet, [this, caption, words, amounts] {
    Exports->Attach({StravoSheet->StravoCalculationStringGrid, caption(StravoSheet),
                     words(StravoSheet), true, amounts(StravoSheet)});
  });
  WhenBuilt(MailShiftSheet, [this, caption, words, amounts] {
    Exports->Attach({MailShiftSheet->mailshiftgrid, caption(MailShiftSheet),
                     words(MailShiftSheet), true, amounts(MailShiftSheet)});
  });
  for (PlanPage* page : {WebNestSheet, NodeFarmSheet}) {
    WhenBuilt(page, [this, page, caption, words, amounts] {
      Exports->Attach({page->grid, caption(page), words(page), true, amounts(page)});
    });
  }
}

}  // namespace pricora
